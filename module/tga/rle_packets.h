// The packets of one run-length row, built in memory: the encoding pass alone,
// free of kernel blocks and I/O, so that it can also be measured on its own.
#ifndef TGAFILTER_TGA_RLE_PACKETS_H
#define TGAFILTER_TGA_RLE_PACKETS_H

#include <stdint.h>

namespace tgafilter {

// Encodes the pixelCount pixels of pixelBytes bytes (1 to 4) at row into
// output, which holds at least pixelCount * (pixelBytes + 1) bytes. Pixels
// equal to their neighbour form run packets; the pixels between runs form raw
// packets, except that a last pixel unlike the one before it always gets a
// packet of its own. Packets hold at most 128 pixels. Gives the bytes written.
uint32_t EncodeRlePackets(const uint8_t* row, uint32_t pixelCount, uint32_t pixelBytes,
                          uint8_t* output);

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_RLE_PACKETS_H
