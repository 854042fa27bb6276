#include "tga/rle_packets.h"

#include <cstring>

#include <tgafilter/tga_format.h>

namespace {

// Packets placed one after the other in the caller's output buffer, which is
// sized for the worst case, so no bound is tested here. Counts are 32 bits
// wide: a row of up to 65535 pixels is cut into packets correctly.
template <uint32_t PixelBytes>
class PacketSink {
public:
    explicit PacketSink(uint8_t* output) : output_(output) {}

    // count equal pixels: packets of 128, then one for the rest.
    void Run(const uint8_t* pixel, uint32_t count) {
        while (count > 0) {
            const uint32_t packet = count < TGA_MAX_PACKET_PIXELS ? count : TGA_MAX_PACKET_PIXELS;
            output_[length_++] = static_cast<uint8_t>(TGA_RUN_PACKET | (packet - 1));
            append(pixel, PixelBytes);
            count -= packet;
        }
    }

    // count pixels stored one after the other, cut the same way.
    void Raw(const uint8_t* pixels, uint32_t count) {
        while (count > 0) {
            const uint32_t packet = count < TGA_MAX_PACKET_PIXELS ? count : TGA_MAX_PACKET_PIXELS;
            output_[length_++] = static_cast<uint8_t>(packet - 1);
            append(pixels, packet * PixelBytes);
            pixels += packet * PixelBytes;
            count -= packet;
        }
    }

    uint32_t Length() const { return length_; }

private:
    void append(const uint8_t* bytes, uint32_t count) {
        std::memcpy(output_ + length_, bytes, count);
        length_ += count;
    }

    uint8_t* output_;
    uint32_t length_ = 0;
};

// Whether the pixels at a and b are equal; a constant size compiles to a
// plain load and compare.
template <uint32_t PixelBytes>
bool samePixel(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, PixelBytes) == 0;
}

// The first pixel from `from` on that is unlike the one before it, or
// pixelCount. A pixel equals the one before it when each of its bytes equals
// the byte PixelBytes back, so the row is compared with itself shifted by one
// pixel: 8 bytes at a time while whole words remain, then byte by byte up to
// the first difference.
template <uint32_t PixelBytes>
uint32_t runEnd(const uint8_t* row, uint32_t from, uint32_t pixelCount) {
    constexpr uint32_t kWordBytes = 8;
    const uint32_t rowBytes = pixelCount * PixelBytes;
    uint32_t byte = from * PixelBytes;
    while (byte + kWordBytes <= rowBytes &&
           std::memcmp(row + byte, row + byte - PixelBytes, kWordBytes) == 0) {
        byte += kWordBytes;
    }
    while (byte < rowBytes && row[byte] == row[byte - PixelBytes]) ++byte;
    return byte / PixelBytes;
}

// The encoding pass for one pixel size, reading the row in place and copying
// raw stretches straight from it. Pixels equal to their neighbour form runs;
// the pixels between runs form raw stretches, except that a last pixel unlike
// the one before it always gets a packet of its own. Gives the output length.
template <uint32_t PixelBytes>
uint32_t encodePixels(const uint8_t* row, uint32_t pixelCount, uint8_t* output) {
    PacketSink<PixelBytes> packets(output);
    uint32_t rawStart = 0;  // first pixel of the pending raw stretch
    uint32_t i = 0;
    while (i + 1 < pixelCount) {
        const uint8_t* pixel = row + i * PixelBytes;
        if (!samePixel<PixelBytes>(pixel, pixel + PixelBytes)) {
            ++i;
            continue;
        }
        const uint32_t end = runEnd<PixelBytes>(row, i + 2, pixelCount);
        packets.Raw(row + rawStart * PixelBytes, i - rawStart);
        packets.Run(pixel, end - i);
        rawStart = i = end;
    }
    if (rawStart < pixelCount) {
        const uint32_t last = pixelCount - 1;
        packets.Raw(row + rawStart * PixelBytes, last - rawStart);
        packets.Raw(row + last * PixelBytes, 1);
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
