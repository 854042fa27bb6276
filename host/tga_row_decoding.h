// Turns the rows fltLoad delivers, as the file stores them, into a top-down
// RGBA picture.
#ifndef TGAHOST_TGA_ROW_DECODING_H
#define TGAHOST_TGA_ROW_DECODING_H

#include <cstdint>

#include "filter/records.h"

// What the host knows of a file's pixels: depth and view from fltInfo, the
// rest from the header's ImageType and attribute bits.
struct TgaPixelLayout {
    int32_t bitsPerPixel;  // 8, 16, 24 or 32
    bool grey;             // image type 3 or 11: 16 bits are a grey byte and an alpha byte
    bool declaresAlpha;    // attribute bits 0-3 of ImageDescriptor are not all 0
    int32_t view;          // a VIEW_ value
};

// The picture row, counted from the top, of the file's stored row storedRow.
int32_t PictureRowOf(int32_t storedRow, int32_t height, int32_t view);

// Converts one file row of width pixels into width RGBA pixels, left to
// right. palette holds 256 entries and is used for 8-bit rows only.
void FileRowToRgba(const uint8_t* fileRow, int32_t width, const TgaPixelLayout& layout,
                   const PaletteEntry* palette, uint8_t* rgbaRow);

#endif  // TGAHOST_TGA_ROW_DECODING_H
