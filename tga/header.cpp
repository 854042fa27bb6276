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
    header.IdLength = bytes[TGA_ID_LENGTH_OFFSET];
    header.ColorMapType = bytes[TGA_COLOR_MAP_TYPE_OFFSET];
    header.ImageType = bytes[TGA_IMAGE_TYPE_OFFSET];
    header.FirstEntryIndex = little16(bytes + TGA_FIRST_ENTRY_INDEX_OFFSET);
    header.ColorMapLength = little16(bytes + TGA_COLOR_MAP_LENGTH_OFFSET);
    header.ColorMapEntrySize = bytes[TGA_COLOR_MAP_ENTRY_SIZE_OFFSET];
    header.XOrigin = little16(bytes + TGA_X_ORIGIN_OFFSET);
    header.YOrigin = little16(bytes + TGA_Y_ORIGIN_OFFSET);
    header.Width = little16(bytes + TGA_WIDTH_OFFSET);
    header.Height = little16(bytes + TGA_HEIGHT_OFFSET);
    header.PixelDepth = bytes[TGA_PIXEL_DEPTH_OFFSET];
    header.ImageDescriptor = bytes[TGA_IMAGE_DESCRIPTOR_OFFSET];
    return header;
}

void SerializeTgaHeader(const TgaHeader& header, uint8_t (&bytes)[kTgaHeaderBytes]) {
    bytes[TGA_ID_LENGTH_OFFSET] = header.IdLength;
    bytes[TGA_COLOR_MAP_TYPE_OFFSET] = header.ColorMapType;
    bytes[TGA_IMAGE_TYPE_OFFSET] = header.ImageType;
    putLittle16(bytes + TGA_FIRST_ENTRY_INDEX_OFFSET, header.FirstEntryIndex);
    putLittle16(bytes + TGA_COLOR_MAP_LENGTH_OFFSET, header.ColorMapLength);
    bytes[TGA_COLOR_MAP_ENTRY_SIZE_OFFSET] = header.ColorMapEntrySize;
    putLittle16(bytes + TGA_X_ORIGIN_OFFSET, header.XOrigin);
    putLittle16(bytes + TGA_Y_ORIGIN_OFFSET, header.YOrigin);
    putLittle16(bytes + TGA_WIDTH_OFFSET, header.Width);
    putLittle16(bytes + TGA_HEIGHT_OFFSET, header.Height);
    bytes[TGA_PIXEL_DEPTH_OFFSET] = header.PixelDepth;
    bytes[TGA_IMAGE_DESCRIPTOR_OFFSET] = header.ImageDescriptor;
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
    // A map flagged 0 counts only after ValidateTgaHeader has set ColorMapType to 1.
    const bool mapped = header.ColorMapType == 1 && header.ColorMapLength > 0;
    return mapped && header.PixelDepth <= 8 ? COLOR_ORDER_MAPPED : COLOR_ORDER_UNMAPPED;
}
