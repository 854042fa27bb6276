// Files plainly not TGA are recognised by their first bytes; TGA headers never are.
#include "host/files/foreign_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/bytes.h"

using namespace tgahost;

TEST(ForeignFormats, OtherFormatsAreToldByTheirFirstBytes) {
    const struct {
        Bytes start;
        std::string format;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, "PNG"},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "JPEG"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "GIF"},
        {{'B', 'M', 0x36, 0}, "BMP"},
        {{'P', 'K', 3, 4}, "ZIP"},
        {{'%', 'P', 'D', 'F', '-'}, "PDF"},
        // Cut before the signature ends, or one byte off.
        {{0x89, 'P', 'N', 'G'}, ""},
        {{'P', 'K', 3, 5}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForeignFormatOf(c.start.data(), c.start.size()), c.format) << c.format;
    }
    ASSERT_TRUE(NotTgaFailure("PNG"));
    EXPECT_EQ(NotTgaFailure("PNG")->result, RESULT_BAD_FORMAT);
    EXPECT_EQ(NotTgaFailure("PNG")->message, "a PNG file, not TGA");
    EXPECT_FALSE(NotTgaFailure(""));
    EXPECT_EQ(NotPngJpegOrTgaFailure("GIF")->message, "a GIF file, not PNG, JPEG or TGA");
    for (const char* read : {"PNG", "JPEG", ""}) EXPECT_FALSE(NotPngJpegOrTgaFailure(read)) << read;
}

TEST(ForeignFormats, NoTgaHeaderIsTakenForOne) {
    // A TGA header's second byte, its colour-map type, is 0 or 1; the rest of
    // the bytes may be anything.
    for (uint32_t idLength = 0; idLength <= 255; ++idLength) {
        for (const uint8_t colorMapType : {0, 1}) {
            const Bytes start = {
                static_cast<uint8_t>(idLength), colorMapType, 'N', 'G', '\r', '\n', 0x1A, '\n'};
            EXPECT_EQ(ForeignFormatOf(start.data(), start.size()), "") << idLength;
        }
    }
}
