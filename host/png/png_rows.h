// The rows of a PNG before they are deflated: packed to the channels the
// colour type stores, then filtered. Built for speed (see CMakeLists.txt):
// these loops see every byte of the picture.
#ifndef TGAHOST_PNG_ROWS_H
#define TGAHOST_PNG_ROWS_H

#include <cstddef>
#include <cstdint>

namespace tgahost {

// Which channels of each RGBA pixel a colour type keeps: 1 grey (the red
// channel), 2 grey and alpha, 3 RGB, 4 RGBA.
using PngChannels = int;

// Packs an RGBA row to the channels kept, into out.
void PackPngRow(const uint8_t* rgba, int32_t width, PngChannels channels, uint8_t* out);

// Writes the Paeth filter of row (bytes long, bytesPerPixel apart) against
// above, the packed row before it (all zero for the first row), into out.
void PaethFilterRow(const uint8_t* row, const uint8_t* above, std::size_t bytes,
                    std::size_t bytesPerPixel, uint8_t* out);

}  // namespace tgahost

#endif  // TGAHOST_PNG_ROWS_H
