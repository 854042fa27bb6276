#include "host/picture/page_warmer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/picture/memory_account.h"
#include "host/picture/picture_allocator.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tgahost {

namespace {

// Below this a thread's start costs about what it saves.
constexpr std::size_t kWarmedFrom = std::size_t{8} << 20;
// Pages are asked for a huge page's worth at a time, on huge-page
// boundaries, so that a stop request is seen within one such step.
constexpr std::uintptr_t kStepBytes = kHugePageBytes;

}  // namespace

#ifdef __linux__

bool WarmPages(void* bytes, std::size_t count, const std::atomic<bool>& stop) {
    const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes);
    const std::uintptr_t first = (start + pageBytes - 1) / pageBytes * pageBytes;
    const std::uintptr_t end = (start + count) / pageBytes * pageBytes;
    for (std::uintptr_t step = first; step < end; step += kStepBytes) {
        if (stop.load(std::memory_order_relaxed)) return false;
        const std::size_t length = std::min<std::uintptr_t>(kStepBytes, end - step);
        // Populating for writing faults the pages in as a write would, but
        // leaves what they hold as it is.
        if (madvise(reinterpret_cast<void*>(step), length, MADV_POPULATE_WRITE) != 0) {
            return false;
        }
    }
    return true;
}

#else

bool WarmPages(void*, std::size_t, const std::atomic<bool>&) {
    return false;
}

#endif

struct PageWarmer::State {
    State(void* block, std::size_t bytes, FillOrder fillOrder)
        : start(reinterpret_cast<std::uintptr_t>(block)), count(bytes), order(fillOrder) {}

    // Counts the block's first `to` bytes in fill order as backed, once.
    void RaiseReach(std::size_t to) {
        std::size_t seen = reach.load(std::memory_order_relaxed);
        while (seen < to && !reach.compare_exchange_weak(seen, to, std::memory_order_relaxed)) {
        }
        if (seen < to) AccountBytesTaken(to - seen);
    }

    // The next huge-page step after done bytes in fill order, as [from, to).
    std::pair<std::uintptr_t, std::uintptr_t> StepAfter(std::size_t done) const {
        const std::uintptr_t end = start + count;
        if (order == FillOrder::FromStart) {
            const std::uintptr_t from = start + done;
            return {from, std::min(end, (from / kStepBytes + 1) * kStepBytes)};
        }
        const std::uintptr_t to = end - done;
        return {std::max(start, (to - 1) / kStepBytes * kStepBytes), to};
    }

    // Warms step by step, never more than kWarmLeadBytes beyond the filler.
    void Warm() {
        for (std::size_t warmed = 0; warmed < count;) {
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] {
                    return stop.load(std::memory_order_relaxed) ||
                           warmed < filled.load(std::memory_order_relaxed) + kWarmLeadBytes;
                });
            }
            if (stop.load(std::memory_order_relaxed)) return;
            const auto [from, to] = StepAfter(warmed);
            RaiseReach(warmed + (to - from));
            if (!WarmPages(reinterpret_cast<void*>(from), to - from, stop)) return;
            warmed += to - from;
        }
    }

    const std::uintptr_t start;
    const std::size_t count;
    const FillOrder order;
    std::atomic<std::size_t> filled{0};  // as the filler last reported
    std::atomic<std::size_t> reach{0};   // bytes counted in the memory account
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
};

PageWarmer::PageWarmer(void* bytes, std::size_t count, FillOrder order, Warming warming)
    : state_(std::make_unique<State>(bytes, count, order)) {
    if (warming == Warming::AccountOnly || count < kWarmedFrom) return;
#ifdef __linux__
    try {
        state_->thread = std::thread([state = state_.get()] { state->Warm(); });
    } catch (const std::system_error&) {
        // No thread to spare: the filling thread takes the faults itself.
    }
#endif
}

PageWarmer::~PageWarmer() {
    if (state_->thread.joinable()) {
        {
            const std::lock_guard<std::mutex> hold(state_->lock);
            state_->stop.store(true, std::memory_order_relaxed);
        }
        state_->wake.notify_one();
        state_->thread.join();
    }
    AccountBytesReleased(state_->reach.load(std::memory_order_relaxed));
}

void PageWarmer::Filled(std::size_t filled) {
    filled = std::min(filled, state_->count);
    state_->RaiseReach(filled);
    if (filled < wakeAt_ || !state_->thread.joinable()) return;
    // The warmer moves a step at a time: it need not hear of every row.
    wakeAt_ = filled + kStepBytes;
    {
        const std::lock_guard<std::mutex> hold(state_->lock);
        state_->filled.store(filled, std::memory_order_relaxed);
    }
    state_->wake.notify_one();
}

}  // namespace tgahost
