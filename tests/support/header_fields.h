// The header fields that decide what the module makes of a file, for tables
// of cases that differ in nothing else.
#ifndef TGAFILTER_TESTS_HEADER_FIELDS_H
#define TGAFILTER_TESTS_HEADER_FIELDS_H

#include <cstdint>

#include "tests/support/tga_builder.h"

struct HeaderFields {
    uint8_t imageType;
    uint8_t colorMapType;
    uint16_t colorMapLength;
    uint8_t pixelDepth;
    uint16_t width;
    uint16_t height;
    uint8_t imageDescriptor;
};

// A file that ends right after its 18 header bytes.
inline Bytes HeaderOnlyFile(const HeaderFields& fields) {
    TgaFile file;
    file.imageType = fields.imageType;
    file.colorMapType = fields.colorMapType;
    file.colorMapLength = fields.colorMapLength;
    file.colorMapEntrySize = fields.colorMapLength != 0 ? 24 : 0;
    file.pixelDepth = fields.pixelDepth;
    file.width = fields.width;
    file.height = fields.height;
    file.imageDescriptor = fields.imageDescriptor;
    return file.Build();
}

#endif  // TGAFILTER_TESTS_HEADER_FIELDS_H
