// Builds TGA files for tests, field by field, so that each test shows only
// the fields it is about.
#ifndef TGAFILTER_TESTS_TGA_BUILDER_H
#define TGAFILTER_TESTS_TGA_BUILDER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

struct TgaFile {
    uint8_t colorMapType = 0;
    uint8_t imageType = 2;
    uint16_t firstEntryIndex = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 24;
    uint8_t imageDescriptor = 0;
    std::string imageId;  // its length is IdLength
    Bytes colorMap;       // stored colour-map bytes, written as they are
    Bytes pixels;         // pixel data, raw rows or packets, written as they are
    Bytes trailer;        // anything behind the pixel data

    // The 18 header bytes.
    Bytes Header() const;
    // The whole file: header, image ID, colour map, pixels, trailer.
    Bytes Build() const;
};

// Little-endian words written into bytes at offset.
void Put16(Bytes& bytes, std::size_t offset, uint16_t value);
void Put32(Bytes& bytes, std::size_t offset, uint32_t value);

// The 26-byte TGA 2.0 footer with its signature.
Bytes TgaFooterBytes(uint32_t extensionOffset, uint32_t developerOffset);

#endif  // TGAFILTER_TESTS_TGA_BUILDER_H
