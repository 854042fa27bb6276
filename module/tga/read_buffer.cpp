/*
 * Serves byte runs of any length from a fixed block, refilling it from the host's read callback
 * when it runs dry.
 */
#include "module/tga/read_buffer.h"

#include <cstring>

#include "module/support/thread_contexts.h"

namespace tgafilter {

ReadBuffer::ReadBuffer(int32_t file, uint8_t* block, uint32_t capacity)
    : context_(CurrentThreadContext()), file_(file), block_(block), capacity_(capacity) {}

bool ReadBuffer::CopyTo(uint8_t* destination, uint32_t count) {
    // A request may span refills: with 100 bytes unread, a count of 300 takes 100, refills, then
    // takes the rest. On failure the destination may be partly filled.
    while (count > 0) {
        if (position_ == valid_ && !refill()) return false;
        const uint32_t unread = valid_ - position_;
        const uint32_t taken = unread < count ? unread : count;
        std::memcpy(destination, block_ + position_, taken);
        position_ += taken;
        destination += taken;
        count -= taken;
    }
    return true;
}

bool ReadBuffer::refill() {
    if (context_ == nullptr) return false;
    const int32_t got = context_->Io.Read(file_, block_, capacity_, context_->Io.ReadUser);
    if (got <= 0) return false;
    // A host that claims more than it was asked for gets no more than that.
    valid_ = static_cast<uint32_t>(got) < capacity_ ? static_cast<uint32_t>(got) : capacity_;
    position_ = 0;
    // With a capacity of 0 nothing becomes valid, and true would make CopyTo loop forever.
    return valid_ > 0;
}

}  // namespace tgafilter
