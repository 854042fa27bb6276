#include "tga/rle_encoder.h"

#include <cstring>

#include "support/kernel_block.h"
#include "support/redirected_io.h"
#include "tga/header.h"

namespace {

// Packets placed one after the other in the caller's output buffer, which is
// sized for the worst case, so no bound is tested here. Counts are 32 bits
// wide: a row of up to 65535 pixels is cut into packets correctly.
class PacketSink {
public:
    PacketSink(uint8_t* output, uint32_t pixelBytes) : output_(output), pixelBytes_(pixelBytes) {}

    // count equal pixels: packets of 128, then one for the rest.
    void Run(const uint8_t* pixel, uint32_t count) {
        while (count > 0) {
            const uint32_t packet = count < kTgaMaxPacketPixels ? count : kTgaMaxPacketPixels;
            output_[length_++] = static_cast<uint8_t>(kTgaRunPacket | (packet - 1));
            append(pixel, pixelBytes_);
            count -= packet;
        }
    }

    // count pixels stored one after the other, cut the same way.
    void Raw(const uint8_t* pixels, uint32_t count) {
        while (count > 0) {
            const uint32_t packet = count < kTgaMaxPacketPixels ? count : kTgaMaxPacketPixels;
            output_[length_++] = static_cast<uint8_t>(packet - 1);
            append(pixels, packet * pixelBytes_);
            pixels += packet * pixelBytes_;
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
    uint32_t pixelBytes_;
    uint32_t length_ = 0;
};

}  // namespace

int32_t EncodeRleRow(int32_t file, const uint8_t* row, uint8_t* output, uint32_t rowBytes,
                     uint32_t bitsPerPixel) {
    const uint32_t pixelBytes = bitsPerPixel / 8;
    const uint32_t pixelCount = rowBytes / pixelBytes;

    KernelBlock current(pixelBytes);
    if (!current.IsHeld()) return RESULT_NO_MEMORY;
    // The first pixel of the pending run, or the candidate start of one.
    KernelBlock previous(pixelBytes);
    if (!previous.IsHeld()) return RESULT_NO_MEMORY;
    // The pending raw stretch: pixels unequal to both their neighbours.
    KernelBlock raw(rowBytes);
    if (!raw.IsHeld()) return RESULT_NO_MEMORY;

    PacketSink packets(output, pixelBytes);
    uint32_t repeats = 0;  // pixels after `previous` equal to it
    uint32_t rawPixels = 0;
    for (uint32_t i = 0; i < pixelCount; ++i) {
        std::memcpy(current.Bytes(), row + i * pixelBytes, pixelBytes);
        const bool last = i + 1 == pixelCount;
        if (i == 0) {
            std::memcpy(previous.Bytes(), current.Bytes(), pixelBytes);
            if (last) packets.Raw(current.Bytes(), 1);
            continue;
        }
        if (std::memcmp(current.Bytes(), previous.Bytes(), pixelBytes) == 0) {
            ++repeats;
            if (last) {
                packets.Raw(raw.Bytes(), rawPixels);
                packets.Run(previous.Bytes(), repeats + 1);
            }
            continue;
        }
        if (repeats > 0) {
            // A run has just ended: the raw stretch before it goes out first.
            packets.Raw(raw.Bytes(), rawPixels);
            rawPixels = 0;
            packets.Run(previous.Bytes(), repeats + 1);
            repeats = 0;
        } else {
            std::memcpy(raw.Bytes() + rawPixels * pixelBytes, previous.Bytes(), pixelBytes);
            ++rawPixels;
            if (last) packets.Raw(raw.Bytes(), rawPixels);
        }
        // A last pixel unlike the one before it always gets a packet of its own.
        if (last) packets.Raw(current.Bytes(), 1);
        std::memcpy(previous.Bytes(), current.Bytes(), pixelBytes);
    }

    const int32_t written = IoWrite(file, output, packets.Length());
    return written >= 0 && static_cast<uint32_t>(written) == packets.Length() ? RESULT_SUCCESS
                                                                               : RESULT_WRITE_FAILED;
}
