#include "host/picture/picture_allocator.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tgahost {

namespace {

#ifdef __linux__
// Blocks from this size on are aligned to the huge page and advised to use
// it; below it the rounding would waste more than the faults cost.
constexpr std::size_t kHugePagesFrom = 4 * kHugePageBytes;

bool takesHugePages(std::size_t count) {
    return count >= kHugePagesFrom;
}
#endif

}  // namespace

void* AllocatePictureBytes(std::size_t count) {
#ifdef __linux__
    if (takesHugePages(count)) {
        void* bytes = ::operator new (count, std::align_val_t{kHugePageBytes});
        // Only advice: without huge pages the block works as any other.
        madvise(bytes, count, MADV_HUGEPAGE);
        return bytes;
    }
#endif
    return ::operator new(count);
}

void FreePictureBytes(void* bytes, [[maybe_unused]] std::size_t count) noexcept {
#ifdef __linux__
    if (takesHugePages(count)) {
        ::operator delete (bytes, std::align_val_t{kHugePageBytes});
        return;
    }
#endif
    ::operator delete(bytes);
}

}  // namespace tgahost
