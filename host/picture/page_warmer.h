// The system zeroes each fresh page of memory on its first touch, and for a
// decoded picture of hundreds of MiB that is about a fifth of the work, all
// of it on the decoding thread. A PageWarmer has those pages backed on a
// second thread, ahead of the one that fills them, so the two overlap. It
// never changes a byte, and where the system cannot be asked (or the block
// is too small to be worth a thread) it does nothing.
#ifndef TGAHOST_PAGE_WARMER_H
#define TGAHOST_PAGE_WARMER_H

#include <atomic>
#include <cstddef>
#include <memory>

// Backs the whole pages within [bytes, bytes + count) with memory, first
// page first, without changing their contents; stops early when stop turns
// true or the system refuses. Returns whether every page was backed.
bool WarmPages(void* bytes, std::size_t count, const std::atomic<bool>& stop);

// Runs WarmPages on its own thread for the life of the object: make it
// after the block is allocated and let it go before the block is freed.
class PageWarmer {
public:
    PageWarmer(void* bytes, std::size_t count);
    // Asks the thread to stop and waits for it.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;  // null where nothing is warmed
};

#endif  // TGAHOST_PAGE_WARMER_H
