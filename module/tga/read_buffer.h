// File data read ahead into one block: every fill is one read call, so rows,
// packets and pixels never cost a call of their own.
#ifndef TGAFILTER_TGA_READ_BUFFER_H
#define TGAFILTER_TGA_READ_BUFFER_H

#include <stdint.h>

#include <tgafilter/records.h>

namespace tgafilter {

class ReadBuffer {
public:
    // The block belongs to the caller and must outlive the buffer. Fills go
    // to the read routine of the calling thread's context, which must be the
    // thread that uses the buffer.
    ReadBuffer(int32_t file, uint8_t* block, uint32_t capacity);

    // Copies count bytes to destination in blocks, refilling only when a byte
    // is wanted and none is left. False when the file gives no more bytes
    // (end of data or a failed read) before count bytes are copied.
    bool CopyTo(uint8_t* destination, uint32_t count);

    // The bytes read ahead and not handed out yet, for a caller that decodes
    // in place; they stay valid until the next CopyTo. Never refills.
    const uint8_t* Unread() const { return block_ + position_; }
    uint32_t UnreadBytes() const { return valid_ - position_; }
    // Hands out count bytes of Unread(), at most UnreadBytes(), uncopied.
    void Skip(uint32_t count) { position_ += count; }

private:
    bool refill();

    // Looked up once: finding it takes a lock and a system call, too much
    // for every fill. Null when the thread has none, and then no fill works.
    const ThreadContext* context_;
    int32_t file_;
    uint8_t* block_;
    uint32_t capacity_;
    // Bytes the last fill gave, and the next one to hand out: a short fill is
    // just a smaller one, and nothing past it is ever used.
    uint32_t valid_ = 0;
    uint32_t position_ = 0;
};

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_READ_BUFFER_H
