#include "tga/header.h"

namespace {

uint16_t little16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void putLittle16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

TgaHeader ParseTgaHeader(const uint8_t (&bytes)[kTgaHeaderBytes]) {
    TgaHeader header;
    header.IdLength = bytes[0];
    header.ColorMapType = bytes[1];
    header.ImageType = bytes[2];
    header.FirstEntryIndex = little16(bytes + 3);
    header.ColorMapLength = little16(bytes + 5);
    header.ColorMapEntrySize = bytes[7];
    header.XOrigin = little16(bytes + 8);
    header.YOrigin = little16(bytes + 10);
    header.Width = little16(bytes + 12);
    header.Height = little16(bytes + 14);
    header.PixelDepth = bytes[16];
    header.ImageDescriptor = bytes[17];
    return header;
}

void SerializeTgaHeader(const TgaHeader& header, uint8_t (&bytes)[kTgaHeaderBytes]) {
    bytes[0] = header.IdLength;
    bytes[1] = header.ColorMapType;
    bytes[2] = header.ImageType;
    putLittle16(bytes + 3, header.FirstEntryIndex);
    putLittle16(bytes + 5, header.ColorMapLength);
    bytes[7] = header.ColorMapEntrySize;
    putLittle16(bytes + 8, header.XOrigin);
    putLittle16(bytes + 10, header.YOrigin);
    putLittle16(bytes + 12, header.Width);
    putLittle16(bytes + 14, header.Height);
    bytes[16] = header.PixelDepth;
    bytes[17] = header.ImageDescriptor;
}

int32_t ValidateTgaHeader(TgaHeader& header) {
    if (header.ColorMapType > 1) return RESULT_BAD_FORMAT;
    switch (header.ImageType) {
        case kTgaTrueColor:
        case kTgaGrey:
        case kTgaTrueColorRle:
        case kTgaGreyRle:
            return RESULT_SUCCESS;
        case kTgaColorMapped:
        case kTgaColorMappedRle:
            break;
        default:
            return RESULT_BAD_FORMAT;
    }
    if (header.PixelDepth != 8) return RESULT_BAD_FORMAT;
    if (header.ColorMapType == 0 && header.ColorMapLength != 0) header.ColorMapType = 1;
    return header.ColorMapType == 1 ? RESULT_SUCCESS : RESULT_BAD_FORMAT;
}

int32_t TgaViewPerspective(uint8_t imageDescriptor) {
    const bool topFirst = (imageDescriptor & kTgaTopFirst) != 0;
    const bool rightToLeft = (imageDescriptor & kTgaRightToLeft) != 0;
    if (topFirst) return rightToLeft ? VIEW_TOP_RIGHT : VIEW_TOP_LEFT;
    return rightToLeft ? VIEW_BOTTOM_RIGHT : VIEW_BOTTOM_LEFT;
}

int32_t TgaColorOrder(const TgaHeader& header) {
    const bool mapped = header.ColorMapType == 1 && header.ColorMapLength > 0;
    return mapped && header.PixelDepth <= 8 ? COLOR_ORDER_MAPPED : COLOR_ORDER_UNMAPPED;
}
