// The system zeroes each fresh page of memory on its first touch, and for a
// decoded picture of hundreds of MiB that is about a fifth of the work, all
// of it on the decoding thread. A PageWarmer has those pages backed on a
// second thread, ahead of the one that fills them, so the two overlap. It
// never changes a byte, and where the system cannot be asked (or the block
// is too small to be worth a thread) it does nothing but keep the account.
//
// The warmer keeps at most kWarmLeadBytes ahead of what the filler says it
// has written, so a file that declares a large picture but holds few rows
// costs the memory of those rows, not of the picture. What is backed so far
// is counted in the host's memory account (host/picture/memory_account.h).
#ifndef TGAHOST_PAGE_WARMER_H
#define TGAHOST_PAGE_WARMER_H

#include <atomic>
#include <cstddef>
#include <memory>

namespace tgahost {

// How far the warmer may run ahead of the filler.
constexpr std::size_t kWarmLeadBytes = std::size_t{32} << 20;

// Backs the whole pages within [bytes, bytes + count) with memory, first
// page first, without changing their contents; stops early when stop turns
// true or the system refuses. Returns whether every page was backed.
bool WarmPages(void* bytes, std::size_t count, const std::atomic<bool>& stop);

// Which end of the block the filler starts at: a bottom-up decoder fills a
// top-down picture from its last row.
enum class FillOrder { FromStart, FromEnd };

// Whether the pages are backed ahead of the filler on a thread of their own.
// Where several threads fill parts of one picture at once, each takes its own
// page faults alongside the others and a warming thread apiece would only
// compete with them for cores: their warmers just keep the account.
enum class Warming { Ahead, AccountOnly };

// Warms the block on its own thread for the life of the object: make it
// after the block is allocated and let it go before the block is freed.
class PageWarmer {
public:
    PageWarmer(void* bytes, std::size_t count, FillOrder order = FillOrder::FromStart,
               Warming warming = Warming::Ahead);
    // Asks the thread to stop and waits for it.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

    // The filler has written filled bytes of the block, counted from its
    // starting end. Called from the filling thread, as often as it likes.
    void Filled(std::size_t filled);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::size_t wakeAt_ = 0;  // the filler's next report that may let the warmer on
};

}  // namespace tgahost

#endif  // TGAHOST_PAGE_WARMER_H
