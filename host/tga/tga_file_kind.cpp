/*
 * Turns a source file's header into save options, falling back to kDepthByAlpha for depths that
 * have no direct counterpart for the image type.
 */
#include "host/tga/tga_file_kind.h"

#include <tgafilter/tga_format.h>

#include "host/tga/tga_origin.h"

namespace tgahost {

namespace {

int32_t depthOf(const TgaHeader& source) {
    const uint8_t depth = source.PixelDepth;
    if (TgaIsColorMappedType(source.ImageType)) return depth == 8 ? 8 : kDepthByAlpha;
    // Grey of any other depth falls back, and SaveAsKindOf then does not ask for a grey file
    // either.
    if (TgaIsGreyType(source.ImageType)) return depth == 8 || depth == 16 ? depth : kDepthByAlpha;
    switch (depth) {
        case 15:
        case 16: return 16;
        case 24:
        case 32: return depth;
        default: return kDepthByAlpha;
    }
}

}  // namespace

void SaveAsKindOf(const TgaHeader& source, TgaSaveOptions& save) {
    save.bitsPerPixel = depthOf(source);
    // Reads the depth set just above, so the two lines must stay in this order.
    save.grey = TgaIsGreyType(source.ImageType) && save.bitsPerPixel != kDepthByAlpha;
    save.runLength = TgaIsRunLengthType(source.ImageType);
    // A view that matches no TgaOrigin is saved bottom-left.
    save.origin = TgaOriginOfView(TgaViewOfDescriptor(source.ImageDescriptor))
                      .value_or(TgaOrigin::BottomLeft);
}

}  // namespace tgahost
