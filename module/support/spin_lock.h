// A busy-wait lock on an interlocked counter. It never sleeps or yields and
// does not count re-entry: a thread that takes a lock it holds spins for ever.
#ifndef TGAFILTER_SUPPORT_SPIN_LOCK_H
#define TGAFILTER_SUPPORT_SPIN_LOCK_H

#include <stdint.h>

#include <atomic>

namespace tgafilter {

class SpinLock {
public:
    void Acquire() {
        // Whoever brings the counter from 0 to 1 owns the lock; everybody
        // else takes their increment back and tries again. They retry only
        // once the counter reads 0: retrying at once keeps the counter above 0
        // among the waiters themselves, and the lock then changes hands only
        // by chance, after a long spin of every waiting thread.
        while (counter_.fetch_add(1, std::memory_order_acquire) + 1 != 1) {
            counter_.fetch_sub(1, std::memory_order_relaxed);
            while (counter_.load(std::memory_order_relaxed) != 0) {
            }
        }
    }
    void Release() { counter_.fetch_sub(1, std::memory_order_release); }

private:
    std::atomic<int32_t> counter_{0};
};

class SpinLockGuard {
public:
    explicit SpinLockGuard(SpinLock& lock) : lock_(lock) { lock_.Acquire(); }
    ~SpinLockGuard() { lock_.Release(); }
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

private:
    SpinLock& lock_;
};

}  // namespace tgafilter

#endif  // TGAFILTER_SUPPORT_SPIN_LOCK_H
