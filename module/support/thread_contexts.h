// The registry of per-thread contexts: each calling thread's own copy of the
// host's context record, so that requests on different threads each use their
// own I/O routines.
#ifndef TGAFILTER_SUPPORT_THREAD_CONTEXTS_H
#define TGAFILTER_SUPPORT_THREAD_CONTEXTS_H

#include <tgafilter/records.h>

namespace tgafilter {

// Brings the calling thread's context up to date from the host's record,
// creating it first when the thread has none. A null record does nothing.
void SyncThreadContext(const ThreadContext* host);

// The calling thread's context, created when there is none; null when it
// cannot be created.
ThreadContext* CurrentThreadContext();

// Thread detach (releaseAll false) releases the calling thread's contexts;
// the last process detach (true) releases every context of every thread.
void ReleaseContexts(bool releaseAll);

}  // namespace tgafilter

#endif  // TGAFILTER_SUPPORT_THREAD_CONTEXTS_H
