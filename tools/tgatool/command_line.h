// tgatool's command line, read with CLI11. A usage error is reported as one
// line, "tgatool: --depth: 12 is not one of 8, 16, 24, 32", in place of
// CLI11's own message.
#ifndef TGATOOL_COMMAND_LINE_H
#define TGATOOL_COMMAND_LINE_H

#include <string>

#include "tools/tgatool/console.h"
#include "tools/tgatool/options.h"

namespace tgatool {

enum class Command { Version, Info, Decode, Encode, Check };

struct CommandLine {
    Command command = Command::Version;
    std::string modulePath;  // "" when --module is not given
    bool quiet = false;      // errors only on standard error
    InfoOptions info;
    DecodeOptions decode;
    EncodeOptions encode;
    CheckOptions check;
};

// Reads argv into line. False when the tool is to stop at once with
// exitStatus: help was printed, or a usage error was reported.
bool ParseCommandLine(int argc, char** argv, Console& console, CommandLine& line, int& exitStatus);

}  // namespace tgatool

#endif  // TGATOOL_COMMAND_LINE_H
