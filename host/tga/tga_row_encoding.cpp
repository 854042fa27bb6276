#include "host/tga/tga_row_encoding.h"

#include <cstring>

#include "host/picture/pixel_words.h"
#include "host/picture/rgba_image.h"
#include "host/tga/five_bit_channels.h"

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kHalfOpaque = 128;
constexpr uint32_t kAttributeBit = 0x8000;

void fiveBitPixel(const uint8_t* rgba, uint8_t* pixel) {
    const uint32_t value = ReduceToFiveBits(rgba[0]) << 10 | ReduceToFiveBits(rgba[1]) << 5 |
                           ReduceToFiveBits(rgba[2]) | (rgba[3] >= kHalfOpaque ? kAttributeBit : 0);
    pixel[0] = static_cast<uint8_t>(value);
    pixel[1] = static_cast<uint8_t>(value >> 8);
}

void threeBytePixel(const uint8_t* rgba, uint8_t* pixel) {
    pixel[0] = rgba[2];
    pixel[1] = rgba[1];
    pixel[2] = rgba[0];
}

// Two RGBA pixels read as one little-endian word become B, G, R, B, G, R in
// its low 6 bytes.
uint64_t twoThreeBytePixels(uint64_t rgbaPair) {
    constexpr uint64_t kGreenAndAlpha = 0xFF00FF00FF00FF00u;
    constexpr uint64_t kRed = 0x000000FF000000FFu;
    constexpr uint64_t kFirstPixel = 0x0000000000FFFFFFu;
    constexpr uint64_t kSecondPixel = 0x0000FFFFFF000000u;
    const uint64_t bgraPair =
        (rgbaPair & kGreenAndAlpha) | (rgbaPair >> 16 & kRed) | (rgbaPair & kRed) << 16;
    return (bgraPair & kFirstPixel) | (bgraPair >> 8 & kSecondPixel);
}

// Whole words are stored past the pixels they carry, and the next store
// overwrites the excess: two pixels a step while 8 bytes fit in the row,
// then a pixel a step, and the last pixel byte by byte.
bool threeByteRow(const uint8_t* rgbaRow, int32_t width, uint8_t* fileRow) {
    if (width <= 0) return true;
    constexpr uint64_t kBothAlphas = 0xFF000000FF000000u;
    uint64_t allPairs = kBothAlphas;  // the AND of every word: alphas stay 255 if all are
    int32_t x = 0;
    for (; x + 3 <= width; x += 2, rgbaRow += 2 * kRgbaBytes, fileRow += 6) {
        uint64_t pair;
        std::memcpy(&pair, rgbaRow, sizeof pair);
        allPairs &= pair;
        const uint64_t pixels = twoThreeBytePixels(pair);
        std::memcpy(fileRow, &pixels, sizeof pixels);
    }
    uint32_t allWords = static_cast<uint32_t>(allPairs) & static_cast<uint32_t>(allPairs >> 32);
    for (; x + 1 < width; ++x, rgbaRow += kRgbaBytes, fileRow += 3) {
        const uint32_t word = LoadPixelWord(rgbaRow);
        allWords &= word;
        StorePixelWord(fileRow, SwapRedAndBlue(word));
    }
    threeBytePixel(rgbaRow, fileRow);
    return (allWords & LoadPixelWord(rgbaRow) & kAlphaByteMask) == kAlphaByteMask;
}

bool fourByteRow(const uint8_t* rgbaRow, int32_t width, uint8_t* fileRow) {
    // The AND of every word: its alpha stays 255 if all are.
    return (SwapRedAndBlueWords(rgbaRow, width, fileRow) & kAlphaByteMask) == kAlphaByteMask;
}

bool fiveBitRow(const uint8_t* rgbaRow, int32_t width, uint8_t* fileRow) {
    uint8_t allAlphas = kOpaque;  // the AND of every alpha
    for (int32_t x = 0; x < width; ++x, rgbaRow += kRgbaBytes, fileRow += 2) {
        allAlphas &= rgbaRow[3];
        fiveBitPixel(rgbaRow, fileRow);
    }
    return allAlphas == kOpaque;
}

}  // namespace

bool RgbaToFileRow(const uint8_t* rgbaRow, int32_t width, int32_t bitsPerPixel, uint8_t* fileRow) {
    switch (bitsPerPixel) {
        case 16: return fiveBitRow(rgbaRow, width, fileRow);
        case 24: return threeByteRow(rgbaRow, width, fileRow);
        default: return fourByteRow(rgbaRow, width, fileRow);
    }
}

void RgbaToGreyAlphaRow(const uint8_t* rgbaRow, int32_t width, uint8_t* fileRow) {
    for (int32_t x = 0; x < width; ++x, rgbaRow += kRgbaBytes, fileRow += 2) {
        fileRow[0] = rgbaRow[0];
        fileRow[1] = rgbaRow[3];
    }
}

}  // namespace tgahost
