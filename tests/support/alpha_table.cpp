#include "tests/support/alpha_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <tgafilter/tga_format.h>

#include "tests/support/tga_builder.h"

namespace {

// The crafted pixels are grey, so that 32-bit and 16-bit grey files show the
// same picture: these greys, under each row's alpha bytes.
constexpr uint8_t kGreys[4] = {200, 64, 32, 0};

struct AlphaBytes {
    uint8_t stored[4];
    uint8_t straightGreys[4];  // kGreys made straight by the stored alpha
};

const std::map<std::string, AlphaBytes> kAlphaBytes = {
    {"varying", {{255, 128, 64, 0}, {200, 128, 128, 0}}},
    {"zero", {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"opaque", {{255, 255, 255, 255}, {200, 64, 32, 0}}},
};

const std::map<std::string, AlphaShown> kShownWords = {
    {"stored", AlphaShown::Stored},
    {"opaque", AlphaShown::Opaque},
    {"straight", AlphaShown::Straight},
};

const char* const kChoices[] = {"auto", "declared", "keep", "opaque"};

std::set<std::string> codesOf(const std::string& column) {
    std::set<std::string> codes;
    if (column == "-") return codes;
    std::istringstream list(column);
    for (std::string code; std::getline(list, code, ',');) codes.insert(code);
    return codes;
}

AlphaTableRow rowOf(const std::string& line) {
    std::istringstream words(line);
    AlphaTableRow row;
    int bits = 0;
    std::string extension, check;
    words >> bits >> extension >> row.alpha;
    row.attributeBits = static_cast<uint8_t>(bits);
    if (extension != "none") row.attributesType = static_cast<uint8_t>(std::stoi(extension));
    for (const char* choice : kChoices) {
        std::string shown;
        words >> shown;
        row.shown[choice] = kShownWords.at(shown);
    }
    words >> check;
    row.checkCodes = codesOf(check);
    return row;
}

}  // namespace

Bytes AlphaTableRow::File(int bitsPerPixel) const {
    const AlphaBytes& alphas = kAlphaBytes.at(alpha);
    TgaFile file;
    file.imageType = bitsPerPixel == 32 ? TGA_TYPE_TRUE_COLOR : TGA_TYPE_GREY;
    file.pixelDepth = static_cast<uint8_t>(bitsPerPixel);
    file.width = 2;
    file.height = 2;
    file.imageDescriptor = TGA_DESCRIPTOR_TOP_FIRST | attributeBits;
    for (std::size_t i = 0; i < 4; ++i) {
        const uint8_t grey = kGreys[i];
        if (bitsPerPixel == 32) {
            file.pixels.insert(file.pixels.end(), {grey, grey, grey, alphas.stored[i]});
        } else {
            file.pixels.insert(file.pixels.end(), {grey, alphas.stored[i]});
        }
    }
    if (!attributesType) return file.Build();
    const uint32_t areaOffset = static_cast<uint32_t>(file.Build().size());
    file.trailer.assign(TGA_EXTENSION_AREA_BYTES, 0);
    Put16(file.trailer, TGA_EXTENSION_SIZE_OFFSET, TGA_EXTENSION_AREA_BYTES);
    file.trailer[TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET] = *attributesType;
    const Bytes footer = TgaFooterBytes(areaOffset, 0);
    file.trailer.insert(file.trailer.end(), footer.begin(), footer.end());
    return file.Build();
}

std::string AlphaTableRow::Name(int bitsPerPixel) const {
    return std::to_string(bitsPerPixel) + "_bits" + std::to_string(attributeBits) + "_" +
           (attributesType ? "type" + std::to_string(*attributesType) : "none") + "_" + alpha;
}

Bytes AlphaTableRow::Picture(const std::string& choice) const {
    const AlphaBytes& alphas = kAlphaBytes.at(alpha);
    const AlphaShown how = shown.at(choice);
    Bytes picture;
    for (std::size_t i = 0; i < 4; ++i) {
        const uint8_t grey = how == AlphaShown::Straight ? alphas.straightGreys[i] : kGreys[i];
        const uint8_t shownAlpha = how == AlphaShown::Opaque ? 255 : alphas.stored[i];
        picture.insert(picture.end(), {grey, grey, grey, shownAlpha});
    }
    return picture;
}

std::vector<AlphaTableRow> ReadAlphaTable() {
    std::vector<AlphaTableRow> rows;
    std::ifstream table(TGAFILTER_ALPHA_TABLE);
    EXPECT_TRUE(table.is_open()) << "cannot read " << TGAFILTER_ALPHA_TABLE;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        rows.push_back(rowOf(line));
    }
    EXPECT_EQ(rows.size(), 30u) << "rows of " << TGAFILTER_ALPHA_TABLE;
    return rows;
}
