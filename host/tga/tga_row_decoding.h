// Turns the rows fltLoad delivers, as the file stores them, into a top-down
// RGBA picture.
#ifndef TGAHOST_TGA_ROW_DECODING_H
#define TGAHOST_TGA_ROW_DECODING_H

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

// Converts one file row of width pixels into width RGBA pixels, left to
// right, with the byte that may be alpha as it is stored (host/tga/tga_alpha.h
// decides what it is) and every other pixel opaque. palette holds 256
// entries and is used for Indexed rows only.
void FileRowToRgba(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                   const PaletteEntry* palette, uint8_t* rgbaRow);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ROW_DECODING_H
