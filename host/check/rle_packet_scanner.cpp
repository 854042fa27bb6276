/*
 * Walks a run-length stream that arrives in chunks of any size. Take resumes at next_ and
 * alternates between stepping over body bytes and handing a header byte to startPacket, which sets
 * how many bytes to step over. Once dataEnd_ is set, Take ignores further bytes.
 */
#include "host/check/rle_packet_scanner.h"

#include <algorithm>

#include <tgafilter/tga_format.h>

namespace tgahost {

RlePacketScanner::RlePacketScanner(uint64_t dataOffset, uint32_t bytesPerPixel, uint32_t width,
                                   uint32_t height)
    : bytesPerPixel_(bytesPerPixel),
      width_(width),
      pixels_(uint64_t{width} * height),
      next_(dataOffset) {
    // Also keeps a zero width out of startPacket, which divides by width_.
    if (pixels_ == 0) dataEnd_ = dataOffset;
}

void RlePacketScanner::Take(uint64_t offset, const uint8_t* bytes, uint32_t count) {
    // A gap would lose the packets in it; the module reads its data in order.
    if (dataEnd_ || offset > next_ || offset + count <= next_) return;
    uint64_t at = next_ - offset;
    while (at < count && !dataEnd_) {
        if (bodyBytesLeft_ > 0) {
            const uint64_t stepped = std::min<uint64_t>(bodyBytesLeft_, count - at);
            bodyBytesLeft_ -= stepped;
            at += stepped;
        } else {
            startPacket(offset + at, bytes[at]);
            ++at;
        }
        // pixelsCovered_ already counts the packet under way, so its body must be passed too.
        if (bodyBytesLeft_ == 0 && pixelsCovered_ >= pixels_) dataEnd_ = offset + at;
    }
    next_ = offset + at;
}

void RlePacketScanner::startPacket(uint64_t offset, uint8_t header) {
    const uint32_t pixels = (header & TGA_PACKET_COUNT_MASK) + 1u;
    // With width 10 and 28 pixels covered the column is 8: a packet of 5 reaches 13 and crosses
    // out of row 2, one of 2 ends exactly with the row.
    const uint64_t column = pixelsCovered_ % width_;
    // TGA 2.0 has every packet end within its row; the module reads on.
    if (column + pixels > width_) {
        if (crossings_.count++ == 0) {
            crossings_.firstRow = static_cast<uint32_t>(pixelsCovered_ / width_);
            crossings_.firstOffset = offset;
        }
    }
    pixelsCovered_ += pixels;
    // A run stores one pixel: for 3 pixels of 3 bytes, a run leaves 3 bytes to step over, a raw
    // packet 9.
    bodyBytesLeft_ = uint64_t{bytesPerPixel_} * ((header & TGA_RUN_PACKET) ? 1 : pixels);
}

}  // namespace tgahost
