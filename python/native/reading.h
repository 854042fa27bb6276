// Describing, checking and loading TGA files through the module, as tgatool
// info, check and decode do. Failures throw TgaFailure with tgatool's message.
#ifndef TGAFILTER_PYTHON_READING_H
#define TGAFILTER_PYTHON_READING_H

#include <string>
#include <vector>

#include "host/picture/rgba_image.h"
#include "host/tga/tga_alpha.h"
#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_loader.h"
#include "python/native/source_files.h"

namespace tgapy {

struct DescribedFile {
    std::string json;        // tgatool info --json's object for the file
    bool decodable = false;  // nothing keeps the host from decoding it
    bool alpha = false;      // the host's picture of it has an alpha channel
};

// Throws when the file cannot be read at all or is plainly another format.
// A file the host cannot decode is described, not refused; alpha is the
// picture's under the choice.
DescribedFile DescribeFile(SourceFiles& source, tgahost::TgaAlphaChoice alpha);

struct LoadedPicture {
    tgahost::RgbaImage image;
    std::vector<std::string> warnings;  // one line each, named as tgatool names them
    tgahost::TgaFileFacts facts;        // what the file says about itself
};

LoadedPicture LoadPicture(SourceFiles& source, const tgahost::TgaLoadOptions& options);

// tgatool check --json's object for the file. Never throws for the file:
// what keeps it from being read is a finding.
std::string CheckFileJson(SourceFiles& source);

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_READING_H
