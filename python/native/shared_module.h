// The filter module the extension works with: the libtgafilter.so that lies
// beside the extension's own file, loaded once for the process.
#ifndef TGAFILTER_PYTHON_SHARED_MODULE_H
#define TGAFILTER_PYTHON_SHARED_MODULE_H

#include "host/module/filter_module.h"

namespace tgapy {

// Throws TgaFailure when the module cannot be loaded.
const tgahost::FilterModule& SharedModule();

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_SHARED_MODULE_H
