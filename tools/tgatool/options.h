// What the command line asks of each command, checked and converted.
#ifndef TGATOOL_OPTIONS_H
#define TGATOOL_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/rgba_image.h"
#include "host/tga/tga_alpha.h"
#include "host/tga/tga_saver.h"

namespace tgatool {

// Exit statuses: everything converted, some file failed, a usage error.
constexpr int kExitSucceeded = 0;
constexpr int kExitSomeFailed = 1;
constexpr int kExitUsage = 2;

// The name that stands for standard input or standard output.
const std::string kStandardStream = "-";

// Files of a decode or an encode: IN [OUT], or any number of inputs with
// their outputs in outputDirectory or, with recursive, beside them.
struct FileArguments {
    std::vector<std::string> positional;
    std::string outputDirectory;  // "" without -o
    bool recursive = false;       // folders stand for the files below them
    unsigned threads = 0;         // 0: one per core
    uint64_t maxPictureBytes = tgahost::kMaxRgbaImageBytes;        // the largest RGBA picture read
    tgahost::Durability durability = tgahost::Durability::Synced;  // of each output file
    // An output that is there already: replaced, or with -n left alone.
    tgahost::ExistingFile existing = tgahost::ExistingFile::Replaced;
};

struct RowBand {
    int32_t first = 0;  // counted from the top of the picture
    int32_t count = 0;
};

struct DecodeOptions {
    FileArguments files;
    std::optional<RowBand> rows;
    std::optional<int> pngLevel;  // the host's default when absent
    tgahost::TgaAlphaChoice alpha = tgahost::TgaAlphaChoice::Auto;
    bool partial = false;  // a file cut short gives the rows it holds
};

// What is not given is a TGA input's own (host/tga/tga_file_kind.h); for
// PNG input, the depth by the picture's alpha, raw pixels, bottom-left.
struct EncodeOptions {
    FileArguments files;
    std::optional<int32_t> depth;
    std::optional<bool> runLength;
    std::optional<tgahost::TgaOrigin> origin;
    tgahost::TgaAlphaChoice alpha = tgahost::TgaAlphaChoice::Auto;  // of TGA inputs
    bool tga1 = false;                                              // no extension area and footer
    bool strip = false;                  // nothing carried from what the input says of its picture
    std::optional<std::string> author;   // --author, into the extension area
    std::optional<std::string> comment;  // --comment
};

struct CheckOptions {
    std::vector<std::string> files;  // files, and with recursive folders
    bool json = false;
    bool strict = false;  // warnings fail a file too
    bool recursive = false;
    unsigned threads = 0;  // 0: one per core
};

// How info shows each file: every field on lines of its own, one line as
// identify gives, or one JSON object per line.
enum class InfoForm { Text, Line, Json };

struct InfoOptions {
    std::vector<std::string> files;
    InfoForm form = InfoForm::Text;
};

}  // namespace tgatool

#endif  // TGATOOL_OPTIONS_H
