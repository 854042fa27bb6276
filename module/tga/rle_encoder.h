// Run-length encoding of one row into TGA packets, written with one write.
#ifndef TGAFILTER_TGA_RLE_ENCODER_H
#define TGAFILTER_TGA_RLE_ENCODER_H

#include <stdint.h>

namespace tgafilter {

// The longest encoding of a row of rowBytes bytes: every packet carries at
// least one pixel and adds one header byte.
inline uint32_t RleRowCapacity(uint32_t rowBytes, uint32_t bitsPerPixel) {
    return rowBytes / (bitsPerPixel / 8) + rowBytes;
}

// Encodes the rowBytes / (bitsPerPixel / 8) pixels of row into output, which
// holds at least RleRowCapacity bytes, and writes them to file in one write,
// also when there are none. bitsPerPixel is 8, 16, 24 or 32. Packets never
// reach beyond the row. Result: RESULT_SUCCESS, RESULT_NO_MEMORY (no scratch
// memory, nothing written) or RESULT_WRITE_FAILED.
int32_t EncodeRleRow(int32_t file, const uint8_t* row, uint8_t* output, uint32_t rowBytes,
                     uint32_t bitsPerPixel);

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_RLE_ENCODER_H
