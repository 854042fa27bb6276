/*
 * Sums up a described file in one line, taking the stored form from the header and the alpha from
 * the description. A run-length type is split into its plain type and the word "run-length", and a
 * footer is what makes a file TGA 2.0.
 */
#include "host/report/info_line.h"

#include <tgafilter/tga_format.h>

#include "host/report/printable_text.h"
#include "host/report/tga_words.h"

namespace tgahost {

namespace {

constexpr uint8_t kRunLengthTypeStep = TGA_TYPE_COLOR_MAPPED_RLE - TGA_TYPE_COLOR_MAPPED;

// "348,144": a count of bytes as people read long numbers.
std::string withThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so positions still to come do not shift: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string alphaWords(TgaAlpha alpha) {
    switch (alpha) {
        case TgaAlpha::Straight: return "alpha";
        case TgaAlpha::Premultiplied: return "premultiplied alpha";
        case TgaAlpha::None: break;
    }
    return "no alpha";
}

}  // namespace

std::string InfoLine(const std::string& file, const TgaDescription& description) {
    const TgaFileFacts& facts = description.facts;
    const TgaHeader& header = facts.header;
    const bool runLength =
        TgaIsReadImageType(header.ImageType) && TgaIsRunLengthType(header.ImageType);
    // Run-length true colour, type 10, less the step of 8 is named as type 2. Types the host does
    // not read keep their number.
    const uint8_t storedType =
        runLength ? static_cast<uint8_t>(header.ImageType - kRunLengthTypeStep) : header.ImageType;
    return PrintableFileName(file) + ": " + std::to_string(description.width) + "x" +
           std::to_string(description.height) + ", " + std::to_string(header.PixelDepth) + "-bit " +
           TgaImageTypeName(storedType) + ", " + (runLength ? "run-length" : "uncompressed") +
           ", " + ViewName(TgaViewOfDescriptor(header.ImageDescriptor)) + ", " +
           alphaWords(description.alpha) + ", " + (facts.footer ? "TGA 2.0" : "TGA 1.0") + ", " +
           withThousands(facts.fileSize) + " bytes\n";
}

}  // namespace tgahost
