// Which headers the module accepts, seen through fltInfo: the colour-map and
// image types, the depth rule of colour-mapped images, the one repair that
// validation makes, and the origin bits.
#include <gtest/gtest.h>

#include <tgafilter/tga_format.h>

#include "tests/support/header_fields.h"
#include "tests/support/info_query.h"

namespace {

struct ValidationCase {
    const char* what;
    HeaderFields fields;
    int32_t result;
    int32_t colorOrder;  // checked when the header is accepted
};

void ExpectOutcome(const char* what, const HeaderFields& fields, int32_t result,
                   int32_t colorOrder) {
    SCOPED_TRACE(what);
    const InfoAnswer answer = AskInfo(HeaderOnlyFile(fields));
    ASSERT_EQ(answer.result, result);
    if (result == RESULT_SUCCESS) {
        EXPECT_EQ(answer.info.ColorOrder, colorOrder);
    } else {
        EXPECT_TRUE(SameFileInfo(answer.info, PatternedFileInfo()));
    }
}

bool IsReadableImageType(int imageType) {
    switch (imageType) {
        case 1:
        case 2:
        case 3:
        case 9:
        case 10:
        case 11: return true;
        default: return false;
    }
}

}  // namespace

TEST(HeaderValidation, OnlyTheSixReadableImageTypesPass) {
    // Every ImageType value, with a header that each readable type accepts.
    for (int imageType = 0; imageType <= 255; ++imageType) {
        const HeaderFields fields{static_cast<uint8_t>(imageType), 1, 256, 8, 4, 4, 0};
        const std::string what = "ImageType " + std::to_string(imageType);
        ExpectOutcome(what.c_str(), fields,
                      IsReadableImageType(imageType) ? RESULT_SUCCESS : RESULT_BAD_FORMAT, 0);
    }
}

TEST(HeaderValidation, ColorMapTypeAboveOneIsRefusedForEveryImageType) {
    for (uint8_t imageType : {1, 2, 3, 9, 10, 11}) {
        for (uint8_t colorMapType : {2, 3, 255}) {
            const HeaderFields fields{imageType, colorMapType, 256, 8, 4, 4, 0};
            const std::string what = "ImageType " + std::to_string(imageType) + ", ColorMapType " +
                                     std::to_string(colorMapType);
            ExpectOutcome(what.c_str(), fields, RESULT_BAD_FORMAT, 0);
        }
    }
}

TEST(HeaderValidation, ColorMapAndDepthRules) {
    // Columns of fields: type, map type, map length, depth, width, height, descriptor.
    const ValidationCase cases[] = {
        {"colour-mapped with a map", {1, 1, 256, 8, 4, 4, 0}, RESULT_SUCCESS, 0},
        {"run-length colour-mapped with a map", {9, 1, 256, 8, 4, 4, 0}, RESULT_SUCCESS, 0},
        {"map type 0 with entries counts as a map", {1, 0, 256, 8, 4, 4, 0}, RESULT_SUCCESS, 0},
        {"run-length, map type 0 with entries", {9, 0, 1, 8, 4, 4, 0}, RESULT_SUCCESS, 0},
        {"colour-mapped without any map", {1, 0, 0, 8, 4, 4, 0}, RESULT_BAD_FORMAT, 0},
        {"run-length colour-mapped without any map", {9, 0, 0, 8, 4, 4, 0}, RESULT_BAD_FORMAT, 0},
        {"map type 1 with no entries passes", {1, 1, 0, 8, 4, 4, 0}, RESULT_SUCCESS, 1},
        {"colour-mapped at 16 bits", {1, 1, 256, 16, 4, 4, 0}, RESULT_BAD_FORMAT, 0},
        {"run-length colour-mapped at 16 bits", {9, 1, 256, 16, 4, 4, 0}, RESULT_BAD_FORMAT, 0},
        {"colour-mapped at 4 bits", {1, 1, 16, 4, 4, 4, 0}, RESULT_BAD_FORMAT, 0},
        {"colour-mapped at 16 bits, map type 0", {1, 0, 256, 16, 4, 4, 0}, RESULT_BAD_FORMAT, 0},
        // The repair is for colour-mapped images only: others keep map type 0.
        {"true colour, map type 0 with entries", {2, 0, 256, 8, 4, 4, 0}, RESULT_SUCCESS, 1},
        {"grey, map type 0 with entries", {3, 0, 256, 8, 4, 4, 0}, RESULT_SUCCESS, 1},
        {"grey with a map", {3, 1, 256, 8, 4, 4, 0}, RESULT_SUCCESS, 0},
        {"true colour with a map", {2, 1, 256, 24, 4, 4, 0}, RESULT_SUCCESS, 1},
        // Validation takes any depth for these types; the depth limit refuses later.
        {"run-length true colour at 15 bits", {10, 0, 0, 15, 4, 4, 0}, RESULT_FAILURE, 0},
        {"grey at 7 bits", {3, 0, 0, 7, 4, 4, 0}, RESULT_FAILURE, 0},
        // fltLoad refuses depth 0 with RESULT_BAD_FORMAT; the query keeps its plain refusal.
        {"true colour at 0 bits", {2, 0, 0, 0, 4, 4, 0}, RESULT_FAILURE, 0},
    };
    for (const ValidationCase& c : cases) ExpectOutcome(c.what, c.fields, c.result, c.colorOrder);
}

TEST(HeaderValidation, FieldsItDoesNotExamineDoNotMatter) {
    TgaFile file;
    file.imageType = TGA_TYPE_COLOR_MAPPED;
    file.colorMapType = 1;
    file.colorMapLength = 256;
    file.pixelDepth = 8;
    file.imageId = std::string(255, 'i');
    file.firstEntryIndex = 0xFFFF;
    file.colorMapEntrySize = 0;
    file.xOrigin = 0xFFFF;
    file.yOrigin = 0xFFFF;
    file.imageDescriptor = 0xCF;
    EXPECT_EQ(AskInfo(file.Build()).result, RESULT_SUCCESS);
}

TEST(HeaderValidation, EveryDescriptorByteMapsItsOriginBits) {
    // Indexed by bit 5 and bit 4; the other six bits are ignored.
    const int32_t viewOfOrigin[4] = {VIEW_BOTTOM_LEFT, VIEW_BOTTOM_RIGHT, VIEW_TOP_LEFT,
                                     VIEW_TOP_RIGHT};
    for (int descriptor = 0; descriptor <= 255; ++descriptor) {
        SCOPED_TRACE("ImageDescriptor " + std::to_string(descriptor));
        const HeaderFields fields{2, 0, 0, 24, 4, 4, static_cast<uint8_t>(descriptor)};
        const InfoAnswer answer = AskInfo(HeaderOnlyFile(fields));
        ASSERT_EQ(answer.result, RESULT_SUCCESS);
        const bool topFirst = (descriptor & 0x20) != 0;
        const bool rightToLeft = (descriptor & 0x10) != 0;
        EXPECT_EQ(answer.info.ViewPerspective, viewOfOrigin[topFirst * 2 + rightToLeft]);
    }
}
