/*
 * Packs RGBA pixels into 16, 24 or 32-bit file pixels, left to right and without padding. It
 * neither mirrors nor flips, and 8-bit output does not pass through here, as its rows come from
 * the quantizer.
 */
#include "host/tga_row_encoding.h"

#include "host/five_bit_channels.h"
#include "host/rgba_image.h"

namespace {

constexpr uint8_t kHalfOpaque = 128;
constexpr uint32_t kAttributeBit = 0x8000;

// Opaque pure red becomes 0xFC00, stored as 0x00 0xFC. Alpha 127 leaves the top bit clear and 128
// sets it.
void fiveBitPixel(const uint8_t* rgba, uint8_t* pixel) {
    const uint32_t value = ReduceToFiveBits(rgba[0]) << 10 | ReduceToFiveBits(rgba[1]) << 5 |
                           ReduceToFiveBits(rgba[2]) | (rgba[3] >= kHalfOpaque ? kAttributeBit : 0);
    pixel[0] = static_cast<uint8_t>(value);
    pixel[1] = static_cast<uint8_t>(value >> 8);
}

void trueColorPixel(const uint8_t* rgba, bool withAlpha, uint8_t* pixel) {
    pixel[0] = rgba[2];
    pixel[1] = rgba[1];
    pixel[2] = rgba[0];
    // A 24-bit pixel has no fourth byte; writing one would run into the next pixel or past the
    // row's end.
    if (withAlpha) pixel[3] = rgba[3];
}

}  // namespace

void RgbaToFileRow(const uint8_t* rgbaRow, int32_t width, int32_t bitsPerPixel, uint8_t* fileRow) {
    const std::size_t pixelBytes = static_cast<std::size_t>(bitsPerPixel / 8);
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* rgba = rgbaRow + static_cast<std::size_t>(x) * kRgbaBytes;
        uint8_t* pixel = fileRow + static_cast<std::size_t>(x) * pixelBytes;
        if (bitsPerPixel == 16) {
            fiveBitPixel(rgba, pixel);
        } else {
            trueColorPixel(rgba, pixelBytes == 4, pixel);
        }
    }
}
