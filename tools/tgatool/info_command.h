// tgatool info: describes TGA files, as text or as JSON lines.
#ifndef TGATOOL_INFO_COMMAND_H
#define TGATOOL_INFO_COMMAND_H

#include "host/module/filter_module.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/options.h"

namespace tgatool {

// Prints each file's description on standard output; a file that cannot be
// read, or that is no TGA picture the host can show, is also reported on the
// console. kExitSomeFailed when any file was.
int RunInfo(const tgahost::FilterModule& module, const InfoOptions& options, Console& console);

}  // namespace tgatool

#endif  // TGATOOL_INFO_COMMAND_H
