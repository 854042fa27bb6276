#include "host/tga/tga_row_decoding.h"

#include <tgafilter/tga_format.h>

#include "host/picture/pixel_words.h"
#include "host/tga/five_bit_channels.h"

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;

// A pixel of OutBytes: R, G, B and, for 4, A.
template <std::size_t OutBytes>
void put(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    out[0] = red;
    out[1] = green;
    out[2] = blue;
    if constexpr (OutBytes == 4) out[3] = alpha;
}

template <std::size_t OutBytes>
void indexedPixel(const uint8_t* pixel, const PaletteEntry* palette, uint8_t* out) {
    const PaletteEntry& entry = palette[pixel[0]];
    put<OutBytes>(out, entry.Red, entry.Green, entry.Blue, kOpaque);
}

// The attribute bit of 5-5-5 pixels is not taken as alpha: files that
// declare it use it for other things, and other readers show them opaque.
template <std::size_t OutBytes>
void fiveBitPixel(const uint8_t* pixel, uint8_t* out) {
    const uint32_t value = pixel[0] | uint32_t{pixel[1]} << 8;
    put<OutBytes>(out, ExpandFiveBits(value >> 10 & kFiveBitMax),
                  ExpandFiveBits(value >> 5 & kFiveBitMax), ExpandFiveBits(value & kFiveBitMax),
                  kOpaque);
}

template <std::size_t OutBytes>
void greyAlphaPixel(const uint8_t* pixel, uint8_t* out) {
    put<OutBytes>(out, pixel[0], pixel[0], pixel[0], pixel[1]);
}

// B, G, R of 24-bit pixels, and of 32-bit ones where alpha is left aside.
template <std::size_t OutBytes>
void bgrPixel(const uint8_t* pixel, uint8_t* out) {
    put<OutBytes>(out, pixel[2], pixel[1], pixel[0], kOpaque);
}

// A 32-bit pixel as one word.
void trueColorWord(const uint8_t* pixel, uint8_t* rgba) {
    StorePixelWord(rgba, SwapRedAndBlue(LoadPixelWord(pixel)));
}

// One loop per kind of pixel, so that the choice is made once a row and the
// conversion of each pixel compiles to straight-line code.
template <std::size_t PixelBytes, std::size_t OutBytes, typename Convert>
void convertRow(const uint8_t* fileRow, int32_t width, bool mirrored, uint8_t* outRow,
                Convert convert) {
    constexpr auto kOutStep = static_cast<std::ptrdiff_t>(OutBytes);
    const std::ptrdiff_t step = mirrored ? -kOutStep : kOutStep;
    uint8_t* out = mirrored && width > 0 ? outRow + (width - 1) * kOutStep : outRow;
    for (int32_t stored = 0; stored < width; ++stored, fileRow += PixelBytes, out += step) {
        convert(fileRow, out);
    }
}

// Rows of colour pixels, R, G, B and for 4 bytes A.
template <std::size_t OutBytes>
void colorRow(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
              const PaletteEntry* palette, uint8_t* outRow) {
    const bool mirrored = TgaViewIsRightToLeft(layout.view);
    switch (layout.kind) {
        case TgaPixelKind::Indexed:
            convertRow<1, OutBytes>(fileRow, width, mirrored, outRow,
                                    [palette](const uint8_t* pixel, uint8_t* out) {
                                        indexedPixel<OutBytes>(pixel, palette, out);
                                    });
            break;
        case TgaPixelKind::Grey:
            convertRow<2, OutBytes>(fileRow, width, mirrored, outRow, greyAlphaPixel<OutBytes>);
            break;
        case TgaPixelKind::FiveBit:
            convertRow<2, OutBytes>(fileRow, width, mirrored, outRow, fiveBitPixel<OutBytes>);
            break;
        case TgaPixelKind::TrueColor:
            if (layout.bitsPerPixel == 24) {
                convertRow<3, OutBytes>(fileRow, width, mirrored, outRow, bgrPixel<OutBytes>);
            } else if (OutBytes == 3) {
                convertRow<4, OutBytes>(fileRow, width, mirrored, outRow, bgrPixel<OutBytes>);
            } else if (mirrored) {
                convertRow<4, 4>(fileRow, width, mirrored, outRow, trueColorWord);
            } else {
                SwapRedAndBlueWords(fileRow, width, outRow);
            }
            break;
    }
}

// Indices as they are stored, or the grey byte of 16-bit grey pixels.
void singleByteRow(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                   uint8_t* outRow) {
    const bool mirrored = TgaViewIsRightToLeft(layout.view);
    const auto copy = [](const uint8_t* pixel, uint8_t* out) { *out = pixel[0]; };
    if (layout.kind == TgaPixelKind::Grey) {
        convertRow<2, 1>(fileRow, width, mirrored, outRow, copy);
    } else {
        convertRow<1, 1>(fileRow, width, mirrored, outRow, copy);
    }
}

}  // namespace

bool TgaPixelFormatFits(TgaPixelFormat format, const TgaPixelLayout& layout) {
    return format != TgaPixelFormat::Single || layout.kind == TgaPixelKind::Indexed ||
           layout.kind == TgaPixelKind::Grey;
}

void FileRowToPixels(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                     const PaletteEntry* palette, TgaPixelFormat format, uint8_t* pixels) {
    switch (format) {
        case TgaPixelFormat::Rgba: colorRow<4>(fileRow, width, layout, palette, pixels); break;
        case TgaPixelFormat::Rgb: colorRow<3>(fileRow, width, layout, palette, pixels); break;
        case TgaPixelFormat::Single: singleByteRow(fileRow, width, layout, pixels); break;
    }
}

}  // namespace tgahost
