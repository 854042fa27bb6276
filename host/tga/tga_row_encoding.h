// Lays out RGBA rows as the true-colour and grey rows fltSave writes.
#ifndef TGAHOST_TGA_ROW_ENCODING_H
#define TGAHOST_TGA_ROW_ENCODING_H

#include <cstdint>

namespace tgahost {

// Writes width pixels at bitsPerPixel: 16 is 5-5-5 little-endian with the top
// bit set for alpha of 128 and more, 24 is B, G, R and 32 is B, G, R, A.
// Gives whether every pixel was fully opaque, so that a save learns of alpha
// it drops without reading the picture a second time.
bool RgbaToFileRow(const uint8_t* rgbaRow, int32_t width, int32_t bitsPerPixel, uint8_t* fileRow);

// Writes width pixels of a grey picture as 16-bit grey: the grey byte (red,
// which green and blue equal), then alpha.
void RgbaToGreyAlphaRow(const uint8_t* rgbaRow, int32_t width, uint8_t* fileRow);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ROW_ENCODING_H
