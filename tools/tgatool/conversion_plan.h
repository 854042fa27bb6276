// Which file each decode or encode reads and which it writes.
#ifndef TGATOOL_CONVERSION_PLAN_H
#define TGATOOL_CONVERSION_PLAN_H

#include <optional>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/status/host_status.h"
#include "tools/tgatool/files_below.h"
#include "tools/tgatool/options.h"

namespace tgatool {

// The command and the extension its outputs are named with: "decode",
// ".png", whether it reads PNG and JPEG files beside TGA ones, and the
// extensions of the files -r takes from folders.
struct OutputFormat {
    std::string command;
    std::string extension;
    bool readsPngAndJpeg = false;
    std::vector<std::string> foundInFolders;
};

struct Conversion {
    std::string input;     // kStandardStream for standard input
    std::string output;    // kStandardStream for standard output
    unsigned threads = 1;  // threads the conversion may use on its own
};

// Pairs inputs with outputs: IN [OUT], where OUT defaults to IN with the
// format's extension (standard output for standard input) and an OUT that
// is an existing directory takes IN's name with that extension; or with -o
// every input to DIR/its stem + extension. False, with problem in plain
// words, when the arguments do not make such pairs, when a named OUT does not
// end in the extension (in any case) or is not "-", or when an output would
// overwrite an input or another output. An input that is plainly of a format
// the command does not read (ForeignInputFailure) may have its own name as
// output: its conversion fails before anything is written.
bool PlanConversions(const FileArguments& files, const OutputFormat& format,
                     std::vector<Conversion>& plan, std::string& problem);

// The extensions of the files -r takes from folders: the format's, less the
// output's own without -o, since such a file's output would be itself.
std::vector<std::string> ExtensionsFoundInFolders(const FileArguments& files,
                                                  const OutputFormat& format);

// With -r, pairs found, the files below the folders of files.positional,
// with outputs: with -o, each to DIR/its folder below/its stem + extension,
// mirroring the tree below each named folder; without, each beside its
// input. False, with problem, when standard input is named or an output
// would overwrite an input or another output.
bool PlanTreeConversions(const FileArguments& files, const std::vector<FoundFile>& found,
                         const OutputFormat& format, std::vector<Conversion>& plan,
                         std::string& problem);

// RESULT_BAD_FORMAT for an input, read through context, that is plainly of
// a format the command does not read: "a PNG file, not TGA", "a GIF file,
// not PNG, JPEG or TGA"; nothing for any other input.
std::optional<tgahost::HostStatus> ForeignInputFailure(const OutputFormat& format,
                                                       const ThreadContext& context,
                                                       const std::string& input);

}  // namespace tgatool

#endif  // TGATOOL_CONVERSION_PLAN_H
