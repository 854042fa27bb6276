/*
 * Judges the fixed TGA header on its own, comparing field values and adding findings to the
 * caller's report, without touching pixel data. The image type comes first, since the depths
 * allowed and the need for a colour map both follow from it. The colour-map fields are then
 * checked against that type before the stored map's own faults are listed, and last come size, row
 * interleaving and origin. Each finding carries the byte offset of the header field it concerns.
 * The checks share nothing but the header and the report, so one finding does not stop the next
 * check.
 */
#include "host/check/header_checks.h"

#include <tgafilter/tga_format.h>

#include "host/module/plain_words.h"
#include "host/tga/tga_color_map_faults.h"
#include "host/tga/tga_description.h"

namespace tgahost {

namespace {

using std::to_string;

// Bits 6 and 7 of the descriptor: the row interleaving of early files.
constexpr uint8_t kInterleavingBits = 0xC0;

std::string typeWords(uint8_t imageType) {
    return "image type " + to_string(imageType) + " (" + TgaImageTypeName(imageType) + ")";
}

// The last return stands for the grey types: checkType asks only after TgaIsReadImageType has
// accepted the type, so an unsupported type never gets here. Keep the allowed values in step with
// allowedDepths, which words the same sets for the message.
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
    // An unsupported type gets no depth finding, because there is no set of allowed depths to hold
    // it against. A type 2 header with 8-bit pixels takes the second branch and is told that 15,
    // 16, 24 or 32 bits are allowed.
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

// The stored map itself: entry size, index range, and what the module reads.
// Each keeps a picture drawn through the map from being decoded; a picture
// that skips the map is not harmed by it.
void checkStoredMap(const TgaHeader& header, TgaCheckReport& report) {
    const bool used = TgaReadsColorMap(header);
    for (const TgaColorMapFault& fault : TgaColorMapFaults(header)) {
        // The fault's code stays the same at either severity, so whoever looks at findings by code
        // must read the severity too.
        report.Add(used ? TgaSeverity::Error : TgaSeverity::Note, fault.code,
                   fault.words + (used ? "" : "; the map is not used"), fault.offset);
    }
}

void checkColourMap(const TgaHeader& header, TgaCheckReport& report) {
    if (header.ColorMapType > 1) {
        report.Add(TgaSeverity::Error, "color-map-type-invalid",
                   "colour-map type " + to_string(header.ColorMapType) +
                       ": only 0 (none) and 1 (present) exist",
                   TGA_COLOR_MAP_TYPE_OFFSET);
        // With a type above 1 it is unknown whether a map is stored, so neither the comparison
        // with the image type nor the map's own faults are looked at.
        return;
    }
    const bool mapped = TgaIsColorMappedType(header.ImageType);
    if (mapped && header.ColorMapType == 0) {
        // The length decides between error and warning. Type 0 with length 0 leaves no map to draw
        // through, and there are no entries to check further. Type 0 with, say, 256 entries still
        // describes a map, so it gets a warning and goes on to checkStoredMap.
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
    checkStoredMap(header, report);
}

void checkPlacement(const TgaHeader& header, TgaCheckReport& report) {
    // When both sides are zero the finding points at the width; the height's offset is given only
    // when the width is not zero.
    if (header.Width == 0 || header.Height == 0) {
        report.Add(TgaSeverity::Error, "size-zero",
                   "a picture of " + to_string(header.Width) + " x " + to_string(header.Height) +
                       " pixels has no pixels to show: tgatool refuses the file, as most "
                       "readers do",
                   header.Width == 0 ? TGA_WIDTH_OFFSET : TGA_HEIGHT_OFFSET);
    }
    // The shift leaves the two bits as a number from 1 to 3: a descriptor of 0x60 is reported as
    // 1, since bit 5 is masked out of the test and shifted away.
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

// Must run before CheckTgaPixelData on the same report: that function leaves out its general load
// failure when errors found here already give the verdict.
void CheckTgaHeader(const TgaHeader& header, TgaCheckReport& report) {
    checkType(header, report);
    checkColourMap(header, report);
    checkPlacement(header, report);
}

}  // namespace tgahost
