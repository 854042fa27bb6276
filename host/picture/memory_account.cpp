/*
 * Keeps a running byte count and its highest value in two atomics that all threads share. Each
 * release must match an earlier taking, or the unsigned count wraps.
 */
#include "host/picture/memory_account.h"

#include <atomic>

namespace tgahost {

namespace {

std::atomic<uint64_t> held{0};
std::atomic<uint64_t> peak{0};

void raisePeakTo(uint64_t value) {
    uint64_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once another thread has stored a higher
    // peak.
    while (seen < value && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

void AccountBytesTaken(std::size_t count) {
    raisePeakTo(held.fetch_add(count, std::memory_order_relaxed) + count);
}

void AccountBytesReleased(std::size_t count) {
    held.fetch_sub(count, std::memory_order_relaxed);
}

uint64_t HeldAccountedBytes() {
    return held.load(std::memory_order_relaxed);
}

uint64_t PeakAccountedBytes() {
    return peak.load(std::memory_order_relaxed);
}

void ResetPeakAccountedBytes() {
    peak.store(held.load(std::memory_order_relaxed));
}

}  // namespace tgahost
