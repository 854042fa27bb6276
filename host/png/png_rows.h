// The rows of a PNG before they are deflated: packed to the channels the
// colour type stores, then filtered. Built for speed (see CMakeLists.txt):
// these loops see every byte of the picture.
#ifndef TGAHOST_PNG_ROWS_H
#define TGAHOST_PNG_ROWS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tgahost {

// Which channels of each RGBA pixel a colour type keeps: 1 grey (the red
// channel), 2 grey and alpha, 3 RGB, 4 RGBA.
using PngChannels = int;

// Packs an RGBA row to the channels kept, into out.
void PackPngRow(const uint8_t* rgba, int32_t width, PngChannels channels, uint8_t* out);

// Filters each row by the one of None, Sub, Up and Paeth whose bytes, taken
// as signed, lie nearest zero in sum: libpng's and Pillow's rule, which on
// smooth pictures leaves deflate much more to match than any one filter.
class AdaptiveRowFilter {
public:
    AdaptiveRowFilter(std::size_t rowBytes, std::size_t bytesPerPixel);

    // Writes the filter type and the filtered row (packed, rowBytes long,
    // pixels bytesPerPixel apart) into out, rowBytes + 1 bytes; above is the
    // packed row before it, all zero for the first row.
    void FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out);

private:
    std::size_t rowBytes_;
    std::size_t bytesPerPixel_;
    std::vector<uint8_t> trial_;
};

}  // namespace tgahost

#endif  // TGAHOST_PNG_ROWS_H
