// What the pixels of a TGA file hold, counted row by row as fltLoad delivers
// them in the file's own layout, in constant memory: the byte that may be
// alpha, colour-map indices, and the top bit of 5-5-5 pixels.
#ifndef TGAHOST_PIXEL_CENSUS_H
#define TGAHOST_PIXEL_CENSUS_H

#include <cstdint>
#include <optional>

#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_row_decoding.h"

namespace tgahost {

// Pixels that meet a condition: how many, and the stored row of the first.
struct PixelCount {
    uint64_t pixels = 0;
    std::optional<int64_t> firstRow;

    void Add(uint64_t more, int64_t row) {
        if (more > 0 && pixels == 0) firstRow = row;
        pixels += more;
    }
};

struct AlphaBytes {
    bool present = false;  // the pixels carry a byte that may be alpha
    uint64_t pixels = 0;   // counted so far
    uint8_t least = 255;
    uint8_t most = 0;
    PixelCount colourAboveAlpha;  // a colour channel above the pixel's alpha byte

    bool Varies() const { return present && least != most; }
};

class PixelCensus {
public:
    // layout is the host's reading of header's pixels; without one (pixels
    // the host cannot interpret) nothing is counted.
    PixelCensus(const TgaHeader& header, const TgaPixelLayout* layout);

    // One stored row of the file's width.
    void Row(const uint8_t* row, int64_t storedRow);

    const AlphaBytes& Alpha() const { return alpha_; }
    // Colour-map indices outside the stored entries.
    const PixelCount& IndicesOutsideMap() const { return indicesOutside_; }
    // 16-bit 5-5-5 pixels whose top bit is 0.
    const PixelCount& FiveBitTopBitClear() const { return topBitClear_; }

private:
    void countAlpha(const uint8_t* row, int64_t storedRow);
    void countIndices(const uint8_t* row, int64_t storedRow);
    void countTopBits(const uint8_t* row, int64_t storedRow);

    const uint32_t width_;
    enum class Counted { Nothing, Alpha, Indices, TopBits } counted_ = Counted::Nothing;
    uint32_t pixelBytes_ = 0;
    uint32_t firstIndex_ = 0;  // the stored entries' indices, first to end - 1
    uint32_t endIndex_ = 0;
    AlphaBytes alpha_;
    PixelCount indicesOutside_;
    PixelCount topBitClear_;
};

}  // namespace tgahost

#endif  // TGAHOST_PIXEL_CENSUS_H
