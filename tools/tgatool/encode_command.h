// tgatool encode: PNG, JPEG or TGA files written as TGA through fltSave.
#ifndef TGATOOL_ENCODE_COMMAND_H
#define TGATOOL_ENCODE_COMMAND_H

#include "host/module/filter_module.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/options.h"

namespace tgatool {

int RunEncode(const tgahost::FilterModule& module, const EncodeOptions& options, Console& console);

}  // namespace tgatool

#endif  // TGATOOL_ENCODE_COMMAND_H
