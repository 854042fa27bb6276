/*
 * Tallies one property of the pixels, chosen once in the constructor from the layout and the
 * header: alpha bytes, colour-map indices or the top bit of 16-bit pixels. Row then sends each row
 * to the matching counter, which adds to running totals, so no row is kept. Rows must come in
 * ascending order, as the first row noted for a condition is simply the first one added.
 */
#include "host/check/pixel_census.h"

#include <algorithm>

#include <tgafilter/tga_format.h>

namespace tgahost {

namespace {

constexpr uint8_t kFiveBitTopBit = 0x80;  // bit 15 of the little-endian word, in its second byte

}  // namespace

PixelCensus::PixelCensus(const TgaHeader& header, const TgaPixelLayout* shown)
    : width_(header.Width) {
    if (shown == nullptr) return;
    const TgaPixelLayout& layout = *shown;
    if (layout.kind == TgaPixelKind::TrueColor && layout.bitsPerPixel == 32) {
        counted_ = Counted::Alpha;
        pixelBytes_ = 4;
    } else if (layout.kind == TgaPixelKind::Grey) {
        counted_ = Counted::Alpha;
        pixelBytes_ = 2;
    } else if (layout.kind == TgaPixelKind::Indexed && TgaIsColorMappedType(header.ImageType)) {
        // An Indexed layout is not enough; the header's type must be colour-mapped as well for the
        // bytes to be held against the map.
        counted_ = Counted::Indices;
        firstIndex_ = header.FirstEntryIndex;
        // One past the last entry: first index 16 with 240 entries gives 256, so 16 to 255 are
        // inside. With no entries the end equals the start and each index counts as outside.
        endIndex_ = uint32_t{header.FirstEntryIndex} + header.ColorMapLength;
    } else if (layout.kind == TgaPixelKind::FiveBit && layout.bitsPerPixel == 16) {
        counted_ = Counted::TopBits;
    }
    alpha_.present = counted_ == Counted::Alpha;
}

void PixelCensus::Row(const uint8_t* row, int64_t storedRow) {
    switch (counted_) {
        case Counted::Alpha: countAlpha(row, storedRow); break;
        case Counted::Indices: countIndices(row, storedRow); break;
        case Counted::TopBits: countTopBits(row, storedRow); break;
        case Counted::Nothing: break;
    }
}

// The alpha byte is the last of the pixel, after its colour bytes.
void PixelCensus::countAlpha(const uint8_t* row, int64_t storedRow) {
    const uint32_t alphaAt = pixelBytes_ - 1;
    uint8_t least = alpha_.least;
    uint8_t most = alpha_.most;
    uint64_t above = 0;
    for (uint32_t x = 0; x < width_; ++x) {
        const uint8_t* pixel = row + uint64_t{x} * pixelBytes_;
        const uint8_t alpha = pixel[alphaAt];
        least = std::min(least, alpha);
        most = std::max(most, alpha);
        // A pixel counts once however many channels exceed its alpha: colour bytes 200, 90, 10
        // with alpha 128 add one. Premultiplied colour never exceeds its alpha, so such pixels
        // speak against premultiplication.
        if (*std::max_element(pixel, pixel + alphaAt) > alpha) ++above;
    }
    alpha_.least = least;
    alpha_.most = most;
    alpha_.pixels += width_;
    alpha_.colourAboveAlpha.Add(above, storedRow);
}

void PixelCensus::countIndices(const uint8_t* row, int64_t storedRow) {
    uint64_t outside = 0;
    for (uint32_t x = 0; x < width_; ++x) {
        if (row[x] < firstIndex_ || row[x] >= endIndex_) ++outside;
    }
    indicesOutside_.Add(outside, storedRow);
}

void PixelCensus::countTopBits(const uint8_t* row, int64_t storedRow) {
    uint64_t clear = 0;
    for (uint32_t x = 0; x < width_; ++x) {
        // Two bytes a pixel, high byte second: pixel 3 is tested in byte 7 of the row.
        if ((row[2 * x + 1] & kFiveBitTopBit) == 0) ++clear;
    }
    topBitClear_.Add(clear, storedRow);
}

}  // namespace tgahost
