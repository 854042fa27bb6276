// What decode and encode share: pairing inputs with outputs, converting them
// as a batch, and the summary and exit status at the end.
#ifndef TGATOOL_CONVERSIONS_H
#define TGATOOL_CONVERSIONS_H

#include <string>

#include "tools/tgatool/batch.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/conversion_plan.h"
#include "tools/tgatool/options.h"
#include "tools/tgatool/standard_streams.h"

namespace tgatool {

// How the conversion of one file ended: with -n an output that is there
// already is kept, which is no failure.
enum class FileOutcome { Converted, Kept, Failed };

// Converts one file whose input is ready in input; reports what went wrong on
// the console and returns how the file ended.
using ConvertInput = std::function<FileOutcome(const Conversion& conversion, InputFiles& input)>;

// Reports on the console why output, named as messages name it, was not
// written: a note for a file kept as it was (one made there meanwhile, with
// -n), else a failure.
FileOutcome OutputNotWritten(const std::string& name, const tgahost::HostStatus& status,
                             Console& console);

// Converts every file that files names (with -r, the files below the
// folders it names), each output named with the format's extension;
// standard input and pipes are read whole before convert sees them, and an
// output whose folder is missing fails before its input is read (with -r
// and -o, the folder is made). With -n an output that is there already is
// left alone, which is no failure: seen before its input is read, and
// again by the writer's last step. kExitUsage when the files do not pair up,
// kExitSomeFailed when any file failed (the others are still converted),
// else kExitSucceeded. Several files end with a summary line.
int RunConversions(const FileArguments& files, const OutputFormat& format, Console& console,
                   const ConvertInput& convert);

}  // namespace tgatool

#endif  // TGATOOL_CONVERSIONS_H
