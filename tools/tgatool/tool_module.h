// The filter module tgatool works with, and what --version says of it.
#ifndef TGATOOL_TOOL_MODULE_H
#define TGATOOL_TOOL_MODULE_H

#include <string>

#include "host/module/filter_module.h"
#include "tools/tgatool/console.h"

namespace tgatool {

// --module when given, else $TGAFILTER_MODULE when set, else the module
// beside the tool.
std::string ChosenModulePath(const std::string& moduleOption);

// Prints the tool's version and the module's on standard output;
// kExitSomeFailed when the module did not load.
int PrintVersions(const tgahost::FilterModule& module, Console& console);

}  // namespace tgatool

#endif  // TGATOOL_TOOL_MODULE_H
