#include "module/tga/rle_packets.h"

#include <cstring>

#include <tgafilter/tga_format.h>

#include "module/tga/neighbour_scan.h"

namespace tgafilter {

namespace {

// Packets of the row's pixels placed one after the other in the caller's
// output buffer, which is sized for the worst case, so no bound is tested
// here. Counts are 32 bits wide: a row of up to 65535 pixels is cut into
// packets correctly.
template <uint32_t PixelBytes>
class PacketSink {
public:
    PacketSink(const uint8_t* row, uint32_t pixelCount, uint8_t* output)
        : row_(row), rowBytes_(pixelCount * PixelBytes), output_(output) {}

    // count pixels equal to the one at first: packets of 128, then one for the rest.
    void Run(uint32_t first, uint32_t count) {
        const uint8_t* pixel = row_ + first * PixelBytes;
        while (count > 0) {
            const uint32_t packet = count < TGA_MAX_PACKET_PIXELS ? count : TGA_MAX_PACKET_PIXELS;
            output_[length_++] = static_cast<uint8_t>(TGA_RUN_PACKET | (packet - 1));
            std::memcpy(output_ + length_, pixel, PixelBytes);
            length_ += PixelBytes;
            count -= packet;
        }
    }

    // count pixels from first on, stored one after the other, cut the same way.
    void Raw(uint32_t first, uint32_t count) {
        uint32_t byte = first * PixelBytes;
        if (count <= kShortPixels && byte + kPieceBytes <= rowBytes_) {
            shortRaw(byte, count);
            return;
        }
        while (count > 0) {
            const uint32_t packet = count < TGA_MAX_PACKET_PIXELS ? count : TGA_MAX_PACKET_PIXELS;
            output_[length_++] = static_cast<uint8_t>(packet - 1);
            copyFromRow(byte, packet * PixelBytes);
            byte += packet * PixelBytes;
            count -= packet;
        }
    }

    uint32_t Length() const { return length_; }

private:
    static constexpr uint32_t kPieceBytes = 32;
    static constexpr uint32_t kShortPixels = kPieceBytes / PixelBytes;

    // The common packet between two short runs, written without a branch on
    // its length: a header and 32 bytes of the row, of which count pixels
    // are kept. Of no pixels nothing is kept, and the next packet, which
    // always follows, overwrites the header. The row holds the 32 bytes; the
    // output's room for them is as in copyFromRow.
    void shortRaw(uint32_t byte, uint32_t count) {
        output_[length_] = static_cast<uint8_t>(count - 1);
        std::memcpy(output_ + length_ + 1, row_ + byte, kPieceBytes);
        length_ += count != 0 ? 1 + count * PixelBytes : 0;
    }

    // Copies count bytes of the row from byte on, in whole pieces of 32 bytes
    // while the row holds the last piece's overhang: the compiler's copy of a
    // varying length of up to 512 bytes costs several times as much. The
    // overhang in the output is overwritten by the next packet or lies past
    // the encoding, inside the buffer: the pixels before byte took at most
    // PixelBytes + 1 bytes each, and the row's bytes from byte on, which
    // reach past the overhang, are fewer than the buffer's room for them.
    void copyFromRow(uint32_t byte, uint32_t count) {
        if (byte + count + (kPieceBytes - 1) <= rowBytes_) {
            for (uint32_t done = 0; done < count; done += kPieceBytes) {
                std::memcpy(output_ + length_ + done, row_ + byte + done, kPieceBytes);
            }
        } else {
            std::memcpy(output_ + length_, row_ + byte, count);
        }
        length_ += count;
    }

    const uint8_t* row_;
    uint32_t rowBytes_;
    uint8_t* output_;
    uint32_t length_ = 0;
};

// The encoding pass for one pixel size, reading the row in place and copying
// raw stretches straight from it. Pixels equal to their neighbour form runs;
// the pixels between runs form raw stretches, except that a last pixel unlike
// the one before it always gets a packet of its own. Gives the output length.
template <uint32_t PixelBytes>
uint32_t encodePixels(const uint8_t* row, uint32_t pixelCount, uint8_t* output) {
    PacketSink<PixelBytes> packets(row, pixelCount, output);
    neighbour_scan::EqualPixels<PixelBytes> equalPixels(row, pixelCount);
    uint32_t rawStart = 0;  // first pixel of the pending raw stretch
    for (;;) {
        // A run starts at the pixel before the first one equal to its neighbour.
        const uint32_t equal = equalPixels.NextEqual(rawStart + 1);
        if (equal >= pixelCount) break;
        const uint32_t runStart = equal - 1;
        const uint32_t runEnd = equalPixels.NextUnequal(equal + 1);
        packets.Raw(rawStart, runStart - rawStart);
        packets.Run(runStart, runEnd - runStart);
        rawStart = runEnd;
    }
    if (rawStart < pixelCount) {
        const uint32_t last = pixelCount - 1;
        packets.Raw(rawStart, last - rawStart);
        packets.Raw(last, 1);
    }
    return packets.Length();
}

}  // namespace

uint32_t EncodeRlePackets(const uint8_t* row, uint32_t pixelCount, uint32_t pixelBytes,
                          uint8_t* output) {
    using EncodePixels = uint32_t (*)(const uint8_t*, uint32_t, uint8_t*);
    static constexpr EncodePixels kEncoders[] = {encodePixels<1>, encodePixels<2>, encodePixels<3>,
                                                 encodePixels<4>};
    return kEncoders[pixelBytes - 1](row, pixelCount, output);
}

}  // namespace tgafilter
