#include "host/tga/tga_row_decoding.h"

#include <tgafilter/tga_format.h>

#include "host/picture/pixel_words.h"
#include "host/picture/rgba_image.h"
#include "host/tga/five_bit_channels.h"

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;

void put(uint8_t* rgba, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    rgba[0] = red;
    rgba[1] = green;
    rgba[2] = blue;
    rgba[3] = alpha;
}

void indexedPixel(const uint8_t* pixel, const PaletteEntry* palette, uint8_t* rgba) {
    // A byte index cannot pass the palette's 256 entries, so it needs no check.
    const PaletteEntry& entry = palette[pixel[0]];
    put(rgba, entry.Red, entry.Green, entry.Blue, kOpaque);
}

// The attribute bit of 5-5-5 pixels is not taken as alpha: files that
// declare it use it for other things, and other readers show them opaque.
void fiveBitPixel(const uint8_t* pixel, uint8_t* rgba) {
    // Bytes 00 7C make 0x7C00: red 31, green and blue 0. Bytes 00 FC give the same colour, as the
    // masks leave out the top bit.
    const uint32_t value = pixel[0] | uint32_t{pixel[1]} << 8;
    put(rgba, ExpandFiveBits(value >> 10 & kFiveBitMax), ExpandFiveBits(value >> 5 & kFiveBitMax),
        ExpandFiveBits(value & kFiveBitMax), kOpaque);
}

void greyAlphaPixel(const uint8_t* pixel, uint8_t* rgba) {
    put(rgba, pixel[0], pixel[0], pixel[0], pixel[1]);
}

void bgrPixel(const uint8_t* pixel, uint8_t* rgba) {
    put(rgba, pixel[2], pixel[1], pixel[0], kOpaque);
}

// A 32-bit pixel as one word.
void trueColorWord(const uint8_t* pixel, uint8_t* rgba) {
    StorePixelWord(rgba, SwapRedAndBlue(LoadPixelWord(pixel)));
}

}  // namespace

// One loop per kind of pixel, so that the choice is made once a row and the
// conversion of each pixel compiles to straight-line code.
template <std::size_t PixelBytes, typename Convert>
void convertRow(const uint8_t* fileRow, int32_t width, bool mirrored, uint8_t* rgbaRow,
                Convert convert) {
    // kRgbaBytes is made signed before it is negated, so that the step backward is a true negative
    // offset.
    const std::ptrdiff_t step = mirrored ? -static_cast<std::ptrdiff_t>(kRgbaBytes) : kRgbaBytes;
    // A mirrored row of 3 pixels starts at byte 8 and steps to 4, then 0. With width 0 the start
    // stays at rgbaRow rather than before it.
    uint8_t* rgba = mirrored && width > 0 ? rgbaRow + (width - 1) * kRgbaBytes : rgbaRow;
    for (int32_t stored = 0; stored < width; ++stored, fileRow += PixelBytes, rgba += step) {
        convert(fileRow, rgba);
    }
}

void FileRowToRgba(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                   const PaletteEntry* palette, uint8_t* rgbaRow) {
    const bool mirrored = TgaViewIsRightToLeft(layout.view);
    switch (layout.kind) {
        case TgaPixelKind::Indexed:
            convertRow<1>(fileRow, width, mirrored, rgbaRow,
                          [palette](const uint8_t* pixel, uint8_t* rgba) {
                              indexedPixel(pixel, palette, rgba);
                          });
            break;
        case TgaPixelKind::Grey:
            convertRow<2>(fileRow, width, mirrored, rgbaRow, greyAlphaPixel);
            break;
        case TgaPixelKind::FiveBit:
            convertRow<2>(fileRow, width, mirrored, rgbaRow, fiveBitPixel);
            break;
        case TgaPixelKind::TrueColor:
            if (layout.bitsPerPixel == 24) {
                convertRow<3>(fileRow, width, mirrored, rgbaRow, bgrPixel);
            } else if (mirrored) {
                convertRow<4>(fileRow, width, mirrored, rgbaRow, trueColorWord);
            } else {
                SwapRedAndBlueWords(fileRow, width, rgbaRow);
            }
            break;
    }
}

}  // namespace tgahost
