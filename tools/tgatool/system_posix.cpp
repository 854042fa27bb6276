/*
 * POSIX arguments and streams carry plain bytes, so arguments are copied unchanged and streams
 * need no preparation; isatty tells a terminal.
 */
#include <unistd.h>

#include "tools/tgatool/system.h"

namespace tgatool {

std::vector<std::string> CommandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void PrepareStandardStreams() {}

bool StandardErrorIsConsole() {
    return isatty(STDERR_FILENO) == 1;
}

bool StandardOutputIsConsole() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace tgatool
