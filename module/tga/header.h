// The header rules that are the module's alone: the validation that the
// information query and the load share, and the colour order they report.
// The header itself, and the rules hosts apply as well, are in
// <tgafilter/tga_format.h>.
#ifndef TGAFILTER_TGA_HEADER_H
#define TGAFILTER_TGA_HEADER_H

#include <stdint.h>

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

namespace tgafilter {

// The largest Width and Height a header can hold.
constexpr int32_t kTgaMaxDimension = 65535;

// The widest pixel a header can describe (PixelDepth 255) in bytes.
constexpr uint32_t kTgaMaxPixelBytes = 32;

// RESULT_SUCCESS, or RESULT_BAD_FORMAT for a header TgaFindHeaderFault
// faults. A colour-mapped image that carries its map with ColorMapType 0
// (TgaHasColorMap) gets ColorMapType 1: the one change made to the caller's
// copy, and only on acceptance.
int32_t ValidateTgaHeader(TgaHeader& header);

// COLOR_ORDER_MAPPED for an image of at most 8 bits whose colour map has
// entries, else COLOR_ORDER_UNMAPPED.
int32_t TgaColorOrder(const TgaHeader& header);

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_HEADER_H
