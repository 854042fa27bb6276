#include "host/picture/page_warmer.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

#include "host/picture/picture_allocator.h"

namespace {

// Below this a thread's start costs about what it saves.
constexpr std::size_t kWarmedFrom = std::size_t{8} << 20;
// Pages are asked for a huge page's worth at a time, so that a stop request
// is seen within one such step.
constexpr std::size_t kStepBytes = kHugePageBytes;

}  // namespace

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

struct PageWarmer::Worker {
    std::atomic<bool> stop{false};
    std::thread thread;
};

PageWarmer::PageWarmer(void* bytes, std::size_t count) {
    if (count < kWarmedFrom) return;
    worker_ = std::make_unique<Worker>();
    Worker& worker = *worker_;
    try {
        worker.thread =
            std::thread([&worker, bytes, count] { WarmPages(bytes, count, worker.stop); });
    } catch (const std::system_error&) {
        // No thread to spare: the filling thread takes the faults itself.
        worker_.reset();
    }
}

PageWarmer::~PageWarmer() {
    if (!worker_) return;
    worker_->stop.store(true, std::memory_order_relaxed);
    worker_->thread.join();
}

#else

bool WarmPages(void*, std::size_t, const std::atomic<bool>&) {
    return false;
}

struct PageWarmer::Worker {};

PageWarmer::PageWarmer(void*, std::size_t) {}

PageWarmer::~PageWarmer() = default;

#endif
