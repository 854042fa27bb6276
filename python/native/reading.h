// Describing, checking and loading TGA files through the module, as tgatool
// info, check and decode do. Failures throw TgaFailure with tgatool's message.
#ifndef TGAFILTER_PYTHON_READING_H
#define TGAFILTER_PYTHON_READING_H

#include <string>

#include "host/tga/tga_alpha.h"
#include "host/tga/tga_description.h"
#include "host/tga/tga_loader.h"
#include "python/native/source_files.h"

namespace tgapy {

// What the pixels of a file are, as Python tells pictures apart.
enum class PictureKind {
    Grey,          // 8- or 16-bit grey, or indices into the grey ramp
    ColourMapped,  // indices into a colour map
    Colour,        // true colour
};

struct DescribedFile {
    tgahost::TgaDescription description;
    // The header describes a picture the host can show: the module takes
    // it, the host knows the layout of its pixels, and it has some. What
    // may still keep a load is the file's data: its image ID, its colour
    // map or its pixels.
    bool pictured = false;
    PictureKind kind = PictureKind::Colour;
};

// Throws when the file cannot be read at all or is plainly another format.
// A file the host cannot decode is described, not refused; alpha is the
// picture's under the choice. With followPackets, a run-length file's packet
// headers are followed to the end of its data (the whole file is read), so
// that the description says whether every row is there.
DescribedFile DescribeFile(SourceFiles& source, tgahost::TgaAlphaChoice alpha, bool followPackets);

// Loads a described file into target; throws when the load fails.
tgahost::TgaLoadOutcome LoadDescribedFile(SourceFiles& source, const DescribedFile& described,
                                          const tgahost::TgaLoadTarget& target,
                                          const tgahost::TgaLoadOptions& options);

// tgatool check --json's object for the file. Never throws for the file:
// what keeps it from being read is a finding.
std::string CheckFileJson(SourceFiles& source);

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_READING_H
