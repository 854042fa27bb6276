// Decodes run-length pixel data row by row. A packet may reach across the end
// of a row, so the packet being decoded carries over into the next row.
#ifndef TGAFILTER_TGA_RLE_DECODER_H
#define TGAFILTER_TGA_RLE_DECODER_H

#include <stdint.h>

#include "module/tga/header.h"
#include "module/tga/read_buffer.h"

namespace tgafilter {

class RleDecoder {
public:
    // bytesPerPixel is at most kTgaMaxPixelBytes, the widest pixel a header describes.
    RleDecoder(ReadBuffer& source, uint32_t bytesPerPixel)
        : source_(source), bytesPerPixel_(bytesPerPixel) {}

    // Writes width pixels into row. False when the pixel data ends first.
    bool DecodeRow(uint8_t* row, uint32_t width);

private:
    uint8_t* decodeBufferedPackets(uint8_t* row, const uint8_t* rowEnd);
    bool startPacket();

    ReadBuffer& source_;
    uint32_t bytesPerPixel_;
    uint32_t packetPixelsLeft_ = 0;  // 0: the next byte is a packet header
    bool runPacket_ = false;
    uint8_t runValue_[kTgaMaxPixelBytes] = {};
};

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_RLE_DECODER_H
