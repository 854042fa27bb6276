/*
 * Places and converts stored pixels without keeping any state between calls. PictureRowOf settles
 * the vertical position from the view; FileRowToRgba settles the horizontal one and picks a pixel
 * converter by depth. Both must be given the same view, or rows and pixels end up in different
 * orientations.
 */
#include "host/tga_row_decoding.h"

#include "host/five_bit_channels.h"
#include "host/rgba_image.h"

namespace {

constexpr uint8_t kOpaque = 255;

// Views other than the two top ones count as bottom-first; likewise below, views other than the
// two right ones count as left to right.
bool isTopFirst(int32_t view) { return view == VIEW_TOP_LEFT || view == VIEW_TOP_RIGHT; }
bool isRightToLeft(int32_t view) { return view == VIEW_TOP_RIGHT || view == VIEW_BOTTOM_RIGHT; }

void put(uint8_t* rgba, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    rgba[0] = red;
    rgba[1] = green;
    rgba[2] = blue;
    rgba[3] = alpha;
}

// The index can be any byte value, so the palette needs all 256 entries.
void indexedPixel(const uint8_t* pixel, const PaletteEntry* palette, uint8_t* rgba) {
    const PaletteEntry& entry = palette[pixel[0]];
    put(rgba, entry.Red, entry.Green, entry.Blue, kOpaque);
}

// The attribute bit of 5-5-5 pixels is not taken as alpha: files that
// declare it use it for other things, and other readers show them opaque.
void fiveBitPixel(const uint8_t* pixel, uint8_t* rgba) {
    // The low byte comes first: bytes 0x00 0x7C make 0x7C00, which is red 31 with green and blue
    // 0.
    const uint32_t value = pixel[0] | uint32_t{pixel[1]} << 8;
    put(rgba, ExpandFiveBits(value >> 10 & kFiveBitMax), ExpandFiveBits(value >> 5 & kFiveBitMax),
        ExpandFiveBits(value & kFiveBitMax), kOpaque);
}

void greyAlphaPixel(const uint8_t* pixel, bool declaresAlpha, uint8_t* rgba) {
    put(rgba, pixel[0], pixel[0], pixel[0], declaresAlpha ? pixel[1] : kOpaque);
}

// The fourth byte is alpha only when the attribute bits say so.
void trueColorPixel(const uint8_t* pixel, bool hasFourthByte, bool declaresAlpha, uint8_t* rgba) {
    // Stored order is blue, green, red. Testing hasFourthByte first keeps a 24-bit pixel from
    // reading pixel[3], which belongs to the next pixel or lies past the row.
    put(rgba, pixel[2], pixel[1], pixel[0], hasFourthByte && declaresAlpha ? pixel[3] : kOpaque);
}

}  // namespace

int32_t PictureRowOf(int32_t storedRow, int32_t height, int32_t view) {
    // In a bottom-first file of height 10, stored row 0 is picture row 9 and stored row 9 is
    // picture row 0.
    return isTopFirst(view) ? storedRow : height - 1 - storedRow;
}

void FileRowToRgba(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                   const PaletteEntry* palette, uint8_t* rgbaRow) {
    const std::size_t pixelBytes = static_cast<std::size_t>(layout.bitsPerPixel / 8);
    const bool mirrored = isRightToLeft(layout.view);
    for (int32_t stored = 0; stored < width; ++stored) {
        const uint8_t* pixel = fileRow + static_cast<std::size_t>(stored) * pixelBytes;
        // With width 5, the first stored pixel of a mirrored row goes to x 4 and the last to x 0.
        const int32_t x = mirrored ? width - 1 - stored : stored;
        uint8_t* rgba = rgbaRow + static_cast<std::size_t>(x) * kRgbaBytes;
        switch (layout.bitsPerPixel) {
            case 8: indexedPixel(pixel, palette, rgba); break;
            case 16:
                if (layout.grey) {
                    greyAlphaPixel(pixel, layout.declaresAlpha, rgba);
                } else {
                    fiveBitPixel(pixel, rgba);
                }
                break;
            default: trueColorPixel(pixel, pixelBytes == 4, layout.declaresAlpha, rgba); break;
        }
    }
}
