#include "host/check/header_checks.h"

#include <tgafilter/tga_format.h>

#include "host/module/plain_words.h"
#include "host/tga/tga_description.h"

namespace tgahost {

namespace {

using std::to_string;

// Bits 6 and 7 of the descriptor: the row interleaving of early files.
constexpr uint8_t kInterleavingBits = 0xC0;
constexpr uint32_t kColorMapIndices = 65536;
std::string typeWords(uint8_t imageType) {
    return "image type " + to_string(imageType) + " (" + TgaImageTypeName(imageType) + ")";
}

bool depthAllowed(uint8_t imageType, uint8_t depth) {
    if (TgaIsColorMappedType(imageType)) return depth == 8;
    if (TgaIsTrueColorType(imageType))
        return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return depth == 8 || depth == 16;
}

std::string allowedDepths(uint8_t imageType) {
    if (TgaIsColorMappedType(imageType)) return "8";
    if (TgaIsTrueColorType(imageType)) return "15, 16, 24 or 32";
    return "8 or 16";
}

void checkType(const TgaHeader& header, TgaCheckReport& report) {
    if (!TgaIsReadImageType(header.ImageType)) {
        report.Add(
            TgaSeverity::Error, "image-type-unsupported",
            typeWords(header.ImageType) + ": the module reads types 1, 2, 3, 9, 10 and 11 only",
            TGA_IMAGE_TYPE_OFFSET);
    } else if (!depthAllowed(header.ImageType, header.PixelDepth)) {
        report.Add(TgaSeverity::Error, "depth-not-allowed",
                   to_string(header.PixelDepth) + "-bit pixels in " + typeWords(header.ImageType) +
                       ", which takes " + allowedDepths(header.ImageType) + " bits",
                   TGA_PIXEL_DEPTH_OFFSET);
    }
}

bool entrySizeKnown(uint8_t bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The stored map itself: entry size, index range, and what the module reads.
void checkStoredMap(const TgaHeader& header, bool used, TgaCheckReport& report) {
    if (!entrySizeKnown(header.ColorMapEntrySize)) {
        report.Add(used ? TgaSeverity::Error : TgaSeverity::Note, "color-map-entry-size",
                   "colour-map entries of " + Counted(header.ColorMapEntrySize, "bit") +
                       ", not 15, 16, 24 or 32" + (used ? "" : "; the map is not used"),
                   TGA_COLOR_MAP_ENTRY_SIZE_OFFSET);
    }
    const uint32_t end = uint32_t{header.FirstEntryIndex} + header.ColorMapLength;
    if (end > kColorMapIndices) {
        report.Add(TgaSeverity::Error, "color-map-beyond-65536",
                   "colour-map entries " + to_string(header.FirstEntryIndex) + " to " +
                       to_string(end - 1) + " reach beyond index 65535",
                   TGA_FIRST_ENTRY_INDEX_OFFSET);
    }
    if (used && !TgaColorMapFitsPalette(&header)) {
        report.Add(TgaSeverity::Error, "color-map-too-large",
                   "a colour map of " + to_string(header.ColorMapLength) + " entries in " +
                       to_string(TgaColorMapBytes(&header)) + " bytes: the module reads at most " +
                       to_string(PALETTE_CAPACITY) + " entries in " +
                       to_string(TGA_MOST_READ_MAP_BYTES) + " bytes",
                   TGA_COLOR_MAP_LENGTH_OFFSET);
    }
}

void checkColourMap(const TgaHeader& header, TgaCheckReport& report) {
    if (header.ColorMapType > 1) {
        report.Add(TgaSeverity::Error, "color-map-type-invalid",
                   "colour-map type " + to_string(header.ColorMapType) +
                       ": only 0 (none) and 1 (present) exist",
                   TGA_COLOR_MAP_TYPE_OFFSET);
        return;
    }
    const bool mapped = TgaIsColorMappedType(header.ImageType);
    if (mapped && header.ColorMapType == 0) {
        if (header.ColorMapLength == 0) {
            report.Add(TgaSeverity::Error, "color-map-missing",
                       typeWords(header.ImageType) + " without a colour map",
                       TGA_COLOR_MAP_TYPE_OFFSET);
            return;
        }
        report.Add(TgaSeverity::Warning, "color-map-missing",
                   "colour-map type 0 on " + typeWords(header.ImageType) + " with " +
                       to_string(header.ColorMapLength) +
                       " entries: tgatool reads the map; readers that follow the type find "
                       "none and refuse the file",
                   TGA_COLOR_MAP_TYPE_OFFSET);
    } else if (!mapped && TgaIsReadImageType(header.ImageType) && header.ColorMapType == 1) {
        report.Add(TgaSeverity::Note, "color-map-unused",
                   "a colour map of " + to_string(header.ColorMapLength) + " entries on " +
                       typeWords(header.ImageType) + ", which does not use it",
                   TGA_COLOR_MAP_TYPE_OFFSET);
    }
    if (TgaHasColorMap(&header) && header.ColorMapLength > 0) {
        checkStoredMap(header, mapped && header.PixelDepth == 8, report);
    }
}

void checkPlacement(const TgaHeader& header, TgaCheckReport& report) {
    if (header.Width == 0 || header.Height == 0) {
        report.Add(TgaSeverity::Warning, "size-zero",
                   "a picture of " + to_string(header.Width) + " x " + to_string(header.Height) +
                       " pixels: tgatool reads no pixels; some readers refuse the file",
                   header.Width == 0 ? TGA_WIDTH_OFFSET : TGA_HEIGHT_OFFSET);
    }
    if (header.ImageDescriptor & kInterleavingBits) {
        report.Add(TgaSeverity::Warning, "interleaved",
                   "descriptor bits 6-7 are " + to_string(header.ImageDescriptor >> 6) +
                       ", which asks for interleaved rows: tgatool and most readers ignore "
                       "them; readers that honour them reorder the rows",
                   TGA_IMAGE_DESCRIPTOR_OFFSET);
    }
    if (header.XOrigin != 0 || header.YOrigin != 0) {
        report.Add(TgaSeverity::Note, "origin-not-zero",
                   "the picture's origin is x " + to_string(header.XOrigin) + ", y " +
                       to_string(header.YOrigin) + ": every reader ignores it",
                   TGA_X_ORIGIN_OFFSET);
    }
}

}  // namespace

void CheckTgaHeader(const TgaHeader& header, TgaCheckReport& report) {
    checkType(header, report);
    checkColourMap(header, report);
    checkPlacement(header, report);
}

}  // namespace tgahost
