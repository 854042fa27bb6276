// The exported entry points and the module entry.
#include <tgafilter/records.h>

#include "module/filter/module_entry.h"
#include "module/support/thread_contexts.h"
#include "module/tga/operations.h"

#if defined(_WIN32)
#define FLT_EXPORT
#else
// Keeps the entry points exported even when the module is built with hidden default visibility.
#define FLT_EXPORT __attribute__((visibility("default")))
#endif

namespace {
// The loader serialises attach and detach, so a plain counter serves.
uint32_t processAttachments = 0;
}  // namespace

extern "C" {

FLT_EXPORT int32_t FLTAPI fltInfo(InfoRequest* request) {
    if (request == nullptr) return RESULT_BAD_PARAMETER;
    // Must precede the operation, so that file access through IoOpen and its companions reaches
    // this host's routines. A null HostContext leaves the thread's context as it was.
    tgafilter::SyncThreadContext(request->HostContext);
    return tgafilter::QueryTgaInfo(*request);
}

FLT_EXPORT int32_t FLTAPI fltLoad(LoadRequest* request) {
    if (request == nullptr) return RESULT_BAD_PARAMETER;
    tgafilter::SyncThreadContext(request->HostContext);
    return tgafilter::LoadTgaImage(*request);
}

FLT_EXPORT int32_t FLTAPI fltSave(SaveRequest* request) {
    if (request == nullptr) return RESULT_BAD_PARAMETER;
    tgafilter::SyncThreadContext(request->HostContext);
    return tgafilter::SaveTgaImage(*request);
}

FLT_EXPORT int32_t FLTAPI DllMain(void* /*module*/, uint32_t reason, void* /*reserved*/) {
    switch (reason) {
        case MODULE_PROCESS_ATTACH: ++processAttachments; break;
        case MODULE_PROCESS_DETACH:
            // After two attaches the first detach only lowers the count to 1; the second reaches 0
            // and releases every thread's contexts. The test for 0 keeps an unmatched detach from
            // wrapping the unsigned counter.
            if (processAttachments > 0 && --processAttachments == 0)
                tgafilter::ReleaseContexts(true);
            break;
        // Releases by the calling thread's id, so this notification has to arrive on the ending
        // thread itself.
        case MODULE_THREAD_DETACH: tgafilter::ReleaseContexts(false); break;
        default: break;
    }
    return 1;
}

}  // extern "C"
