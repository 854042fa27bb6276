// tgatool check: what is wrong or ambiguous in TGA files, and where other
// readers will show them differently; one verdict per file.
#ifndef TGATOOL_CHECK_COMMAND_H
#define TGATOOL_CHECK_COMMAND_H

#include "host/module/filter_module.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/options.h"

namespace tgatool {

int RunCheck(const tgahost::FilterModule& module, const CheckOptions& options, Console& console);

}  // namespace tgatool

#endif  // TGATOOL_CHECK_COMMAND_H
