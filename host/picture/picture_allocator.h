// Storage for picture bytes. A decoded picture is written in full before
// anyone reads it, so zeroing it first would only cost a pass over memory
// (and, for a fresh mapping, every page fault before the decoder's own):
// this allocator leaves new bytes unset, and large pictures ask the system
// for huge pages, which take a few hundred faults where 4 KiB pages take
// tens of thousands. Whoever sizes a picture with it writes every byte or
// fills it.
#ifndef TGAHOST_PICTURE_ALLOCATOR_H
#define TGAHOST_PICTURE_ALLOCATOR_H

#include <cstddef>
#include <new>
#include <utility>

namespace tgahost {

// The system's huge page: large pictures are aligned to it and ask for it.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Allocate and release count bytes; AllocatePictureBytes throws
// std::bad_alloc when memory runs out.
void* AllocatePictureBytes(std::size_t count);
void FreePictureBytes(void* bytes, std::size_t count) noexcept;

template <typename T>
struct PictureAllocator {
    using value_type = T;

    PictureAllocator() = default;
    template <typename U>
    PictureAllocator(const PictureAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(AllocatePictureBytes(count * sizeof(T)));
    }
    void deallocate(T* values, std::size_t count) noexcept {
        FreePictureBytes(values, count * sizeof(T));
    }

    // Elements made without a value are left unset instead of zeroed.
    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const PictureAllocator<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const PictureAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace tgahost

#endif  // TGAHOST_PICTURE_ALLOCATOR_H
