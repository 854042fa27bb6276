/*
 * Forwards file operations to the I/O routines held in the calling thread's context. Each function
 * looks the context up anew through CurrentThreadContext, which creates one with the imaging
 * kernel's default routines if the thread has none. A handle goes to whichever routines the
 * context holds at that moment, so a file should be opened, used and closed on one thread, with no
 * change of routines in between.
 */
#include "module/support/redirected_io.h"

#include "module/support/thread_contexts.h"

namespace tgafilter {

// The routines run without any lock held: a context is used only by its own
// thread, apart from its release.

int32_t IoOpen(const char* name, int32_t openFlags, int32_t permissionFlags) {
    ThreadContext* context = CurrentThreadContext();
    if (context == nullptr) return -1;
    return context->Io.Open(name, openFlags, permissionFlags, context->Io.OpenUser);
}

int32_t IoRead(int32_t handle, void* buffer, uint32_t count) {
    ThreadContext* context = CurrentThreadContext();
    if (context == nullptr) return -1;
    return context->Io.Read(handle, buffer, count, context->Io.ReadUser);
}

int32_t IoWrite(int32_t handle, const void* buffer, uint32_t count) {
    ThreadContext* context = CurrentThreadContext();
    if (context == nullptr) return -1;
    return context->Io.Write(handle, buffer, count, context->Io.WriteUser);
}

// Nothing is returned, so a caller cannot tell a seek skipped for want of a context from one
// passed on.
void IoSeek(int32_t handle, int32_t offset, int32_t origin) {
    ThreadContext* context = CurrentThreadContext();
    if (context != nullptr) context->Io.Seek(handle, offset, origin, context->Io.SeekUser);
}

void IoClose(int32_t handle) {
    ThreadContext* context = CurrentThreadContext();
    if (context != nullptr) context->Io.Close(handle, context->Io.CloseUser);
}

}  // namespace tgafilter
