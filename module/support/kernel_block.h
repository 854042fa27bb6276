// A block of imaging kernel memory, released on every way out of its scope.
#ifndef TGAFILTER_SUPPORT_KERNEL_BLOCK_H
#define TGAFILTER_SUPPORT_KERNEL_BLOCK_H

#include <tgafilter/kernel.h>

namespace tgafilter {

class KernelBlock {
public:
    KernelBlock() = default;
    explicit KernelBlock(uint32_t size) : block_(static_cast<uint8_t*>(ImgAllocate(size))) {}
    ~KernelBlock() { ImgRelease(block_); }
    KernelBlock(const KernelBlock&) = delete;
    KernelBlock& operator=(const KernelBlock&) = delete;

    // Tries to take a block of size into an empty holder.
    bool Take(uint32_t size) {
        block_ = static_cast<uint8_t*>(ImgAllocate(size));
        return block_ != nullptr;
    }

    // Releases what is held and tries to take a block of the new size.
    bool Reset(uint32_t size) {
        ImgRelease(block_);
        return Take(size);
    }

    bool IsHeld() const { return block_ != nullptr; }
    uint8_t* Bytes() const { return block_; }

private:
    uint8_t* block_ = nullptr;
};

}  // namespace tgafilter

#endif  // TGAFILTER_SUPPORT_KERNEL_BLOCK_H
