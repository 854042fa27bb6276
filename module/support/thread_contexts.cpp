// The registry of per-thread contexts.
//
// Its records, all from the kernel's zeroed allocation:
//   slotList      a doubly linked list of ContextSlot; the module keeps one
//                 slot in it, contextSlot, while any context exists
//   FirstEntry    each slot's doubly linked list of ThreadEntry, one per
//                 thread, each holding that thread's ThreadContext (Data)
//   liveContexts  the number of ThreadContext records in existence
//
// Two spin locks:
//   contextLock   guards liveContexts, the making of a context and the copy
//                 a request makes of the host's record
//   listLock      guards slotList and every entry list
// contextSlot is written under both and read under either. The order is
// always contextLock, then listLock: a thread holding listLock takes no other
// lock, and SyncThreadContext drops contextLock before it makes a context.
//
// A context is made on its thread's first request (a slot when there is
// none, the record, the entry), brought up to date on every request, and
// released on thread detach (that thread's) or the last process detach
// (every thread's). Release unlinks entries and empty slots under both locks
// and only after dropping them runs the slot's release routine, which takes
// contextLock itself: release never deadlocks with creation or
// synchronisation, nor with itself. What hosts see of it is listed in the
// docs/host-guide.md, "Kept for hosts".
#include "module/support/thread_contexts.h"

#include <cstring>

#include <tgafilter/kernel.h>

#include "module/platform/platform.h"
#include "module/support/spin_lock.h"

namespace tgafilter {

namespace {

struct ThreadEntry {
    ThreadEntry* Previous;
    ThreadEntry* Next;
    ThreadContext* Data;
    uint32_t ThreadId;
};

typedef void (*ContextRelease)(ThreadContext* context);

struct ContextSlot {
    ContextSlot* Previous;
    ContextSlot* Next;
    ThreadEntry* FirstEntry;
    ContextRelease Release;
};

// A new context's setting words, never read by the module (docs/host-guide.md, "Kept for hosts").
const int32_t kInitialHostSettings[HOST_SETTING_WORDS] = {7, 150, 150, 1};
const int32_t kInitialModuleSettings[MODULE_SETTING_WORDS] = {2147483647, 0, 0, -100, 1};

// The module uses one slot; null plays the part of the handle -1.
ContextSlot* slotList = nullptr;
ContextSlot* contextSlot = nullptr;
int32_t liveContexts = 0;
SpinLock contextLock;
SpinLock listLock;

template <typename Record>
Record* allocateZeroed() {
    return static_cast<Record*>(ImgAllocateZeroed(sizeof(Record), 1));
}

void pushSlot(ContextSlot* slot) {
    slot->Next = slotList;
    if (slotList != nullptr) slotList->Previous = slot;
    slotList = slot;
}

void unlinkSlot(ContextSlot* slot) {
    if (slot->Previous != nullptr)
        slot->Previous->Next = slot->Next;
    else
        slotList = slot->Next;
    if (slot->Next != nullptr) slot->Next->Previous = slot->Previous;
    slot->Previous = slot->Next = nullptr;
}

void unlinkEntry(ContextSlot* slot, ThreadEntry* entry) {
    if (entry->Previous != nullptr)
        entry->Previous->Next = entry->Next;
    else
        slot->FirstEntry = entry->Next;
    if (entry->Next != nullptr) entry->Next->Previous = entry->Previous;
    entry->Previous = entry->Next = nullptr;
}

bool slotIsListed(const ContextSlot* slot) {
    for (const ContextSlot* s = slotList; s != nullptr; s = s->Next) {
        if (s == slot) return true;
    }
    return false;
}

ThreadEntry* findEntry(ContextSlot* slot, uint32_t threadId) {
    for (ThreadEntry* e = slot->FirstEntry; e != nullptr; e = e->Next) {
        if (e->ThreadId == threadId) return e;
    }
    return nullptr;
}

ThreadContext* lookUp(uint32_t threadId) {
    SpinLockGuard list(listLock);
    if (contextSlot == nullptr || !slotIsListed(contextSlot)) return nullptr;
    ThreadEntry* entry = findEntry(contextSlot, threadId);
    return entry != nullptr ? entry->Data : nullptr;
}

// Under the context lock: drops the slot again when it holds no entries.
void discardEmptySlot() {
    SpinLockGuard list(listLock);
    if (contextSlot != nullptr && contextSlot->FirstEntry == nullptr) {
        unlinkSlot(contextSlot);
        ImgRelease(contextSlot);
        contextSlot = nullptr;
    }
}

// The slot's release routine, run with no lock held by the caller.
void ReleaseThreadContext(ThreadContext* context) {
    SpinLockGuard guard(contextLock);
    if (context != nullptr) ImgRelease(context);
    if (--liveContexts == 0) {
        {
            SpinLockGuard list(listLock);
            contextSlot = nullptr;
        }
        PlatformUnregisterWindowClass();
    }
}

void fillInitialValues(ThreadContext* context) {
    context->Io.Open = ImgDefaultOpen;
    context->Io.Read = ImgDefaultRead;
    context->Io.Write = ImgDefaultWrite;
    context->Io.Seek = ImgDefaultSeek;
    context->Io.Close = ImgDefaultClose;
    std::memcpy(context->HostSettings, kInitialHostSettings, sizeof kInitialHostSettings);
    std::memcpy(context->ModuleSettings, kInitialModuleSettings, sizeof kInitialModuleSettings);
    PlatformTempDirectory(context->TempDirectory, TEMP_DIRECTORY_CAPACITY);
    context->KernelToken = ImgGetStateToken();
}

// Attaches the context to the calling thread's entry; false when no entry
// can be had.
bool attach(ThreadContext* context, uint32_t threadId) {
    SpinLockGuard list(listLock);
    ThreadEntry* entry = findEntry(contextSlot, threadId);
    if (entry == nullptr) {
        entry = allocateZeroed<ThreadEntry>();
        if (entry == nullptr) return false;
        entry->Next = contextSlot->FirstEntry;
        if (entry->Next != nullptr) entry->Next->Previous = entry;
        contextSlot->FirstEntry = entry;
        entry->ThreadId = threadId;
    }
    entry->Data = context;
    return true;
}

bool CreateThreadContext() {
    SpinLockGuard guard(contextLock);
    if (liveContexts == 0) ImgNotifyFirstContext();
    if (contextSlot == nullptr) {
        ContextSlot* slot = allocateZeroed<ContextSlot>();
        if (slot == nullptr) return false;
        slot->Release = ReleaseThreadContext;
        SpinLockGuard list(listLock);
        pushSlot(slot);
        contextSlot = slot;
    }
    ThreadContext* context = allocateZeroed<ThreadContext>();
    if (context == nullptr) {
        discardEmptySlot();
        return false;
    }
    if (!attach(context, PlatformThreadId())) {
        ImgRelease(context);
        discardEmptySlot();
        return false;
    }
    fillInitialValues(context);
    // The window class (docs/host-guide.md, "Kept for hosts") is not registered until the first
    // context really exists, so that a failed creation cannot leave it behind with no
    // context to unregister it.
    if (liveContexts++ == 0) PlatformRegisterWindowClass();
    PlatformWatchThreadExit();
    return true;
}

// Entries and slots taken out of the registry, to be released once the
// locks are dropped.
struct Unlinked {
    ThreadEntry* entries = nullptr;  // chained through Next
    ContextSlot* slots = nullptr;    // chained through Next
    ContextRelease release = nullptr;
};

void takeEntry(Unlinked& out, ContextSlot* slot, ThreadEntry* entry) {
    unlinkEntry(slot, entry);
    entry->Next = out.entries;
    out.entries = entry;
    out.release = slot->Release;
}

void takeSlotIfEmpty(Unlinked& out, ContextSlot* slot) {
    if (slot->FirstEntry != nullptr) return;
    unlinkSlot(slot);
    if (slot == contextSlot) contextSlot = nullptr;
    slot->Next = out.slots;
    out.slots = slot;
}

Unlinked unlinkContexts(bool releaseAll) {
    Unlinked out;
    const uint32_t threadId = PlatformThreadId();
    SpinLockGuard guard(contextLock);
    SpinLockGuard list(listLock);
    ContextSlot* slot = slotList;
    while (slot != nullptr) {
        ContextSlot* nextSlot = slot->Next;
        ThreadEntry* entry = slot->FirstEntry;
        while (entry != nullptr) {
            ThreadEntry* nextEntry = entry->Next;
            if (releaseAll || entry->ThreadId == threadId) takeEntry(out, slot, entry);
            entry = nextEntry;
        }
        takeSlotIfEmpty(out, slot);
        slot = nextSlot;
    }
    return out;
}

}  // namespace

void SyncThreadContext(const ThreadContext* host) {
    if (host == nullptr) return;
    const uint32_t threadId = PlatformThreadId();
    contextLock.Acquire();
    ThreadContext* own = lookUp(threadId);
    if (own == nullptr) {
        contextLock.Release();
        if (!CreateThreadContext()) return;
        contextLock.Acquire();
        own = lookUp(threadId);
    }
    // A host that hands the thread's own context back changes nothing.
    if (own != nullptr && own != host) {
        own->Io = host->Io;
        std::memcpy(own->HostSettings, host->HostSettings, sizeof own->HostSettings);
        ImgApplyStateToken(host->KernelToken);
    }
    contextLock.Release();
}

ThreadContext* CurrentThreadContext() {
    const uint32_t threadId = PlatformThreadId();
    ThreadContext* context = lookUp(threadId);
    if (context != nullptr) return context;
    if (!CreateThreadContext()) return nullptr;
    return lookUp(threadId);
}

void ReleaseContexts(bool releaseAll) {
    Unlinked out = unlinkContexts(releaseAll);
    while (out.entries != nullptr) {
        ThreadEntry* entry = out.entries;
        out.entries = entry->Next;
        out.release(entry->Data);
        ImgRelease(entry);
    }
    while (out.slots != nullptr) {
        ContextSlot* slot = out.slots;
        out.slots = slot->Next;
        ImgRelease(slot);
    }
}

}  // namespace tgafilter
