#include "host/check/header_checks.h"

#include <tgafilter/tga_format.h>

#include "host/tga/tga_description.h"

namespace {

using std::to_string;

// Bits 6 and 7 of the descriptor: the row interleaving of early files.
constexpr uint8_t kInterleavingBits = 0xC0;
constexpr uint32_t kColorMapIndices = 65536;
// What the module reads of a colour map: 256 entries in 1024 bytes.
constexpr uint32_t kReadMapEntries = 256;
constexpr uint32_t kReadMapBytes = 1024;

bool colourMapped(uint8_t imageType) {
    return imageType == TGA_TYPE_COLOR_MAPPED || imageType == TGA_TYPE_COLOR_MAPPED_RLE;
}

bool trueColour(uint8_t imageType) {
    return imageType == TGA_TYPE_TRUE_COLOR || imageType == TGA_TYPE_TRUE_COLOR_RLE;
}

bool readType(uint8_t imageType) {
    return colourMapped(imageType) || trueColour(imageType) || imageType == TGA_TYPE_GREY ||
           imageType == TGA_TYPE_GREY_RLE;
}

std::string typeWords(uint8_t imageType) {
    return "image type " + to_string(imageType) + " (" + TgaImageTypeName(imageType) + ")";
}

bool depthAllowed(uint8_t imageType, uint8_t depth) {
    if (colourMapped(imageType)) return depth == 8;
    if (trueColour(imageType)) return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return depth == 8 || depth == 16;
}

std::string allowedDepths(uint8_t imageType) {
    if (colourMapped(imageType)) return "8";
    if (trueColour(imageType)) return "15, 16, 24 or 32";
    return "8 or 16";
}

void checkType(const TgaFileHeader& header, TgaCheckReport& report) {
    if (!readType(header.imageType)) {
        report.Add(
            TgaSeverity::Error, "image-type-unsupported",
            typeWords(header.imageType) + ": the module reads types 1, 2, 3, 9, 10 and 11 only",
            TGA_IMAGE_TYPE_OFFSET);
    } else if (!depthAllowed(header.imageType, header.pixelDepth)) {
        report.Add(TgaSeverity::Error, "depth-not-allowed",
                   to_string(header.pixelDepth) + "-bit pixels in " + typeWords(header.imageType) +
                       ", which takes " + allowedDepths(header.imageType) + " bits",
                   TGA_PIXEL_DEPTH_OFFSET);
    }
}

bool entrySizeKnown(uint8_t bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The stored map itself: entry size, index range, and what the module reads.
void checkStoredMap(const TgaFileHeader& header, bool used, TgaCheckReport& report) {
    if (!entrySizeKnown(header.colorMapEntrySize)) {
        report.Add(used ? TgaSeverity::Error : TgaSeverity::Note, "color-map-entry-size",
                   "colour-map entries of " + to_string(header.colorMapEntrySize) +
                       " bits, not 15, 16, 24 or 32" + (used ? "" : "; the map is not used"),
                   TGA_COLOR_MAP_ENTRY_SIZE_OFFSET);
    }
    const uint32_t end = uint32_t{header.firstEntryIndex} + header.colorMapLength;
    if (end > kColorMapIndices) {
        report.Add(TgaSeverity::Error, "color-map-beyond-65536",
                   "colour-map entries " + to_string(header.firstEntryIndex) + " to " +
                       to_string(end - 1) + " reach beyond index 65535",
                   TGA_FIRST_ENTRY_INDEX_OFFSET);
    }
    const uint64_t bytes = uint64_t{header.colorMapLength} * ((header.colorMapEntrySize + 7u) / 8u);
    if (used && (header.colorMapLength > kReadMapEntries || bytes > kReadMapBytes)) {
        report.Add(TgaSeverity::Error, "color-map-too-large",
                   "a colour map of " + to_string(header.colorMapLength) + " entries in " +
                       to_string(bytes) +
                       " bytes: the module reads at most 256 entries in 1024 bytes",
                   TGA_COLOR_MAP_LENGTH_OFFSET);
    }
}

void checkColourMap(const TgaFileHeader& header, TgaCheckReport& report) {
    if (header.colorMapType > 1) {
        report.Add(TgaSeverity::Error, "color-map-type-invalid",
                   "colour-map type " + to_string(header.colorMapType) +
                       ": only 0 (none) and 1 (present) exist",
                   TGA_COLOR_MAP_TYPE_OFFSET);
        return;
    }
    const bool mapped = colourMapped(header.imageType);
    if (mapped && header.colorMapType == 0) {
        if (header.colorMapLength == 0) {
            report.Add(TgaSeverity::Error, "color-map-missing",
                       typeWords(header.imageType) + " without a colour map",
                       TGA_COLOR_MAP_TYPE_OFFSET);
            return;
        }
        report.Add(TgaSeverity::Warning, "color-map-missing",
                   "colour-map type 0 on " + typeWords(header.imageType) + " with " +
                       to_string(header.colorMapLength) +
                       " entries: tgatool reads the map; readers that follow the type find "
                       "none and refuse the file",
                   TGA_COLOR_MAP_TYPE_OFFSET);
    } else if (!mapped && readType(header.imageType) && header.colorMapType == 1) {
        report.Add(TgaSeverity::Note, "color-map-unused",
                   "a colour map of " + to_string(header.colorMapLength) + " entries on " +
                       typeWords(header.imageType) + ", which does not use it",
                   TGA_COLOR_MAP_TYPE_OFFSET);
    }
    const bool stored = header.colorMapType == 1 || (mapped && header.colorMapLength > 0);
    if (stored && header.colorMapLength > 0) {
        checkStoredMap(header, mapped && header.pixelDepth == 8, report);
    }
}

void checkPlacement(const TgaFileHeader& header, TgaCheckReport& report) {
    if (header.width == 0 || header.height == 0) {
        report.Add(TgaSeverity::Warning, "size-zero",
                   "a picture of " + to_string(header.width) + " x " + to_string(header.height) +
                       " pixels: tgatool reads no pixels; some readers refuse the file",
                   header.width == 0 ? TGA_WIDTH_OFFSET : TGA_HEIGHT_OFFSET);
    }
    if (header.imageDescriptor & kInterleavingBits) {
        report.Add(TgaSeverity::Warning, "interleaved",
                   "descriptor bits 6-7 are " + to_string(header.imageDescriptor >> 6) +
                       ", which asks for interleaved rows: tgatool and most readers ignore "
                       "them; readers that honour them reorder the rows",
                   TGA_IMAGE_DESCRIPTOR_OFFSET);
    }
    if (header.xOrigin != 0 || header.yOrigin != 0) {
        report.Add(TgaSeverity::Note, "origin-not-zero",
                   "the picture's origin is x " + to_string(header.xOrigin) + ", y " +
                       to_string(header.yOrigin) + ": every reader ignores it",
                   TGA_X_ORIGIN_OFFSET);
    }
}

}  // namespace

void CheckTgaHeader(const TgaFileHeader& header, TgaCheckReport& report) {
    checkType(header, report);
    checkColourMap(header, report);
    checkPlacement(header, report);
}
