// PNG files of any colour type and bit depth, interlaced or not, written as
// the PNG format lays them out (each row unfiltered, one zlib stream), so that
// both builds' readers are tested on the same bytes.
#ifndef TGAFILTER_TESTS_PNG_FIXTURE_H
#define TGAFILTER_TESTS_PNG_FIXTURE_H

#include <cstdint>
#include <vector>

#include "tests/support/bytes.h"

// PNG colour types.
constexpr uint8_t kPngGrey = 0;
constexpr uint8_t kPngRgb = 2;
constexpr uint8_t kPngPalette = 3;
constexpr uint8_t kPngGreyAlpha = 4;
constexpr uint8_t kPngRgba = 6;

// A width x height PNG of the given bit depth and colour type: rows holds
// the packed samples of each row, 16-bit ones big-endian; palette is PLTE's
// R, G, B entries and transparency the tRNS chunk, each left out when empty.
Bytes PngFixture(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                 const Bytes& rows, const Bytes& palette = {}, const Bytes& transparency = {});

// The same, Adam7-interlaced, of 8-bit samples.
Bytes InterlacedPngFixture(uint32_t width, uint32_t height, uint8_t colorType, const Bytes& rows);

// Appends a chunk of the given type and data, with its length and CRC.
void AppendPngChunk(Bytes& png, const char* type, const Bytes& data);

// png with the width and height of its IHDR chunk changed (and its CRC made
// again), whatever its data holds.
Bytes WithDeclaredSize(Bytes png, uint32_t width, uint32_t height);

// 16-bit samples as a PNG stores them, high byte first.
Bytes BigEndianSamples(const std::vector<uint16_t>& samples);

#endif  // TGAFILTER_TESTS_PNG_FIXTURE_H
