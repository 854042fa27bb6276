// The module entry and the loader's notification codes.
#ifndef TGAFILTER_MODULE_ENTRY_H
#define TGAFILTER_MODULE_ENTRY_H

#include <tgafilter/records.h>

#define MODULE_PROCESS_DETACH 0
#define MODULE_PROCESS_ATTACH 1
#define MODULE_THREAD_ATTACH 2
#define MODULE_THREAD_DETACH 3

extern "C" int32_t FLTAPI DllMain(void* module, uint32_t reason, void* reserved);

#endif  // TGAFILTER_MODULE_ENTRY_H
