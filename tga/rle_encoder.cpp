#include "tga/rle_encoder.h"

#include <cstring>

#include "support/kernel_block.h"
#include "support/redirected_io.h"
#include "tga/header.h"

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
            const uint32_t packet = count < kTgaMaxPacketPixels ? count : kTgaMaxPacketPixels;
            output_[length_++] = static_cast<uint8_t>(kTgaRunPacket | (packet - 1));
            append(pixel, PixelBytes);
            count -= packet;
        }
    }

    // count pixels stored one after the other, cut the same way.
    void Raw(const uint8_t* pixels, uint32_t count) {
        while (count > 0) {
            const uint32_t packet = count < kTgaMaxPacketPixels ? count : kTgaMaxPacketPixels;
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

// The encoding pass for one pixel size; a constant size lets every pixel copy
// and comparison compile to a plain load and store. Gives the output length.
template <uint32_t PixelBytes>
uint32_t encodePixels(const uint8_t* row, uint32_t pixelCount, uint8_t* current, uint8_t* previous,
                      uint8_t* raw, uint8_t* output) {
    PacketSink<PixelBytes> packets(output);
    uint32_t repeats = 0;  // pixels after `previous` equal to it
    uint32_t rawPixels = 0;
    for (uint32_t i = 0; i < pixelCount; ++i) {
        std::memcpy(current, row + i * PixelBytes, PixelBytes);
        const bool last = i + 1 == pixelCount;
        if (i == 0) {
            std::memcpy(previous, current, PixelBytes);
            if (last) packets.Raw(current, 1);
            continue;
        }
        if (std::memcmp(current, previous, PixelBytes) == 0) {
            ++repeats;
            if (last) {
                packets.Raw(raw, rawPixels);
                packets.Run(previous, repeats + 1);
            }
            continue;
        }
        if (repeats > 0) {
            // A run has just ended: the raw stretch before it goes out first.
            packets.Raw(raw, rawPixels);
            rawPixels = 0;
            packets.Run(previous, repeats + 1);
            repeats = 0;
        } else {
            std::memcpy(raw + rawPixels * PixelBytes, previous, PixelBytes);
            ++rawPixels;
            if (last) packets.Raw(raw, rawPixels);
        }
        // A last pixel unlike the one before it always gets a packet of its own.
        if (last) packets.Raw(current, 1);
        std::memcpy(previous, current, PixelBytes);
    }
    return packets.Length();
}

}  // namespace

int32_t EncodeRleRow(int32_t file, const uint8_t* row, uint8_t* output, uint32_t rowBytes,
                     uint32_t bitsPerPixel) {
    const uint32_t pixelBytes = bitsPerPixel / 8;
    const uint32_t pixelCount = rowBytes / pixelBytes;

    // Three blocks per row, taken and given back here: hosts see these allocations.
    KernelBlock current(pixelBytes);
    if (!current.IsHeld()) return RESULT_NO_MEMORY;
    // The first pixel of the pending run, or the candidate start of one.
    KernelBlock previous(pixelBytes);
    if (!previous.IsHeld()) return RESULT_NO_MEMORY;
    // The pending raw stretch: pixels unequal to both their neighbours.
    KernelBlock raw(rowBytes);
    if (!raw.IsHeld()) return RESULT_NO_MEMORY;

    // Depths 8, 16, 24 and 32: pixels of 1 to 4 bytes.
    using EncodePixels =
        uint32_t (*)(const uint8_t*, uint32_t, uint8_t*, uint8_t*, uint8_t*, uint8_t*);
    static constexpr EncodePixels kEncoders[] = {encodePixels<1>, encodePixels<2>, encodePixels<3>,
                                                 encodePixels<4>};
    const uint32_t length = kEncoders[pixelBytes - 1](row, pixelCount, current.Bytes(),
                                                      previous.Bytes(), raw.Bytes(), output);

    const int32_t written = IoWrite(file, output, length);
    return written >= 0 && static_cast<uint32_t>(written) == length ? RESULT_SUCCESS
                                                                    : RESULT_WRITE_FAILED;
}
