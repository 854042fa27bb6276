/*
 * Checks a header and derives its colour order; validation comes first, because it may set the
 * ColorMapType that the colour order tests.
 */
#include "module/tga/header.h"

namespace tgafilter {

int32_t ValidateTgaHeader(TgaHeader& header) {
    if (TgaFindHeaderFault(&header) != TGA_HEADER_SOUND) return RESULT_BAD_FORMAT;
    if (TgaIsColorMappedType(header.ImageType)) header.ColorMapType = 1;
    return RESULT_SUCCESS;
}

int32_t TgaColorOrder(const TgaHeader& header) {
    const bool mapped = header.ColorMapType == 1 && header.ColorMapLength > 0;
    // A 16-bit image counts as unmapped even with a 256-entry map.
    return mapped && header.PixelDepth <= 8 ? COLOR_ORDER_MAPPED : COLOR_ORDER_UNMAPPED;
}

}  // namespace tgafilter
