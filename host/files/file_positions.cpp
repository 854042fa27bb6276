/*
 * Works out seek targets in 64 bits, so that a result out of range is refused, not wrapped.
 */
#include "host/files/file_positions.h"

#include <tgafilter/records.h>

namespace tgahost {

std::optional<uint64_t> SeekTarget(int32_t origin, int32_t offset, uint64_t current, int64_t size) {
    int64_t base = 0;
    switch (origin) {
        case SEEK_FROM_START: break;
        case SEEK_FROM_CURRENT: base = static_cast<int64_t>(current); break;
        case SEEK_FROM_END: base = size; break;
        default: return std::nullopt;
    }
    // An unknown size of -1 with offset 5 would otherwise pass as position 4.
    if (base < 0) return std::nullopt;
    const int64_t target = base + offset;
    if (target < 0 || static_cast<uint64_t>(target) > kLargestFilePosition) return std::nullopt;
    return static_cast<uint64_t>(target);
}

}  // namespace tgahost
