// Turns the rows fltLoad delivers, as the file stores them, into a top-down
// picture: RGBA, RGB, or one byte a pixel.
#ifndef TGAHOST_TGA_ROW_DECODING_H
#define TGAHOST_TGA_ROW_DECODING_H

#include <cstddef>
#include <cstdint>

#include <tgafilter/records.h>

namespace tgahost {

// What the stored pixel bytes stand for.
enum class TgaPixelKind {
    Indexed,    // 8-bit indices into the bitmap's palette (colour map or grey ramp)
    Grey,       // 16 bits: a grey byte, then the byte that may be alpha
    FiveBit,    // 15 or 16 bits: 5-5-5 little-endian; the top bit is never alpha
    TrueColor,  // 24 bits B, G, R; 32 bits B, G, R and the byte that may be alpha
};

// What the host knows of a file's pixels, from its header.
struct TgaPixelLayout {
    TgaPixelKind kind;
    int32_t bitsPerPixel;  // the file's pixel depth
    int32_t view;          // a VIEW_ value
};

// What a load makes of each pixel.
enum class TgaPixelFormat {
    Rgba,    // R, G, B and the byte that may be alpha as it is stored, else 255
    Rgb,     // R, G, B, the alpha left aside
    Single,  // one byte: the stored index of Indexed pixels, the grey of Grey ones
};

constexpr std::size_t TgaPixelFormatBytes(TgaPixelFormat format) {
    return format == TgaPixelFormat::Rgba ? 4 : format == TgaPixelFormat::Rgb ? 3 : 1;
}

// Whether pixels of layout can be given in format: one byte a pixel only
// for indices and grey.
bool TgaPixelFormatFits(TgaPixelFormat format, const TgaPixelLayout& layout);

// Converts one file row of width pixels into width pixels of format, left
// to right; in RGBA the byte that may be alpha as it is stored
// (host/tga/tga_alpha.h decides what it is) and every other pixel opaque.
// palette holds 256 entries and is used for Indexed rows only.
void FileRowToPixels(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                     const PaletteEntry* palette, TgaPixelFormat format, uint8_t* pixels);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ROW_DECODING_H
