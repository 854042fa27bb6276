#include "host/tga/tga_file_kind.h"

#include <tgafilter/tga_format.h>

namespace {

int32_t depthOf(const TgaHeader& source) {
    const uint8_t depth = source.PixelDepth;
    if (TgaIsColorMappedType(source.ImageType)) return depth == 8 ? 8 : kDepthByAlpha;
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

TgaOrigin TgaOriginOfDescriptor(uint8_t imageDescriptor) {
    switch (TgaViewOfDescriptor(imageDescriptor)) {
        case VIEW_TOP_LEFT: return TgaOrigin::TopLeft;
        case VIEW_TOP_RIGHT: return TgaOrigin::TopRight;
        case VIEW_BOTTOM_RIGHT: return TgaOrigin::BottomRight;
        default: return TgaOrigin::BottomLeft;
    }
}

void SaveAsKindOf(const TgaHeader& source, TgaSaveOptions& save) {
    save.bitsPerPixel = depthOf(source);
    save.grey = TgaIsGreyType(source.ImageType) && save.bitsPerPixel != kDepthByAlpha;
    save.runLength = TgaIsRunLengthType(source.ImageType);
    save.origin = TgaOriginOfDescriptor(source.ImageDescriptor);
}
