// POSIX stand-in for the Windows loader's notifications: an ELF constructor
// and destructor deliver process attach and detach to the module entry, and
// every thread that got a context delivers thread detach when it ends.
#include "module/filter/module_entry.h"
#include "module/platform/platform.h"

namespace tgafilter {

namespace {

void deliverThreadDetach() {
    DllMain(nullptr, MODULE_THREAD_DETACH, nullptr);
}

__attribute__((constructor)) void deliverProcessAttach() {
    PlatformStartThreadExitWatch(deliverThreadDetach);
    DllMain(nullptr, MODULE_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void deliverProcessDetach() {
    DllMain(nullptr, MODULE_PROCESS_DETACH, nullptr);
    // No watch may outlive the module's code.
    PlatformStopThreadExitWatch();
}

}  // namespace

}  // namespace tgafilter
