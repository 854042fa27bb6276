// tgatool decode: TGA files read through fltLoad and written as PNG.
#ifndef TGATOOL_DECODE_COMMAND_H
#define TGATOOL_DECODE_COMMAND_H

#include "host/module/filter_module.h"
#include "tools/tgatool/console.h"
#include "tools/tgatool/options.h"

namespace tgatool {

int RunDecode(const tgahost::FilterModule& module, const DecodeOptions& options, Console& console);

}  // namespace tgatool

#endif  // TGATOOL_DECODE_COMMAND_H
