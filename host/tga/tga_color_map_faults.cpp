/*
 * Checks the colour map a header declares against what can be read, and words each problem found.
 * It uses header fields alone, so no map entry has to be read first. The checks do not exclude one
 * another: one map can give several faults, each with the offset of the field it concerns.
 */
#include "host/tga/tga_color_map_faults.h"

#include "host/module/plain_words.h"

namespace tgahost {

namespace {

using std::to_string;

constexpr uint32_t kColorMapIndices = 65536;

bool entrySizeKnown(uint8_t bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool TgaReadsColorMap(const TgaHeader& header) {
    return TgaIsColorMappedType(header.ImageType) && header.PixelDepth == 8;
}

std::vector<TgaColorMapFault> TgaColorMapFaults(const TgaHeader& header) {
    std::vector<TgaColorMapFault> faults;
    // A map declared with no entries has nothing to read, so its other fields are not judged.
    if (!TgaHasColorMap(&header) || header.ColorMapLength == 0) return faults;
    if (!entrySizeKnown(header.ColorMapEntrySize)) {
        faults.push_back({"color-map-entry-size",
                          "colour-map entries of " + Counted(header.ColorMapEntrySize, "bit") +
                              ", not 15, 16, 24 or 32",
                          TGA_COLOR_MAP_ENTRY_SIZE_OFFSET});
    }
    // One past the last index, summed in 32 bits so that it can exceed 65535. First entry 65000
    // with 1000 entries gives 66000, reported as 65000 to 65999; an end of exactly 65536 is still
    // accepted.
    const uint32_t end = uint32_t{header.FirstEntryIndex} + header.ColorMapLength;
    if (end > kColorMapIndices) {
        faults.push_back({"color-map-beyond-65536",
                          "colour-map entries " + to_string(header.FirstEntryIndex) + " to " +
                              to_string(end - 1) + " reach beyond index 65535",
                          TGA_FIRST_ENTRY_INDEX_OFFSET});
    }
    // Covers two limits, entries and bytes, so the words name both the map's figures and the most
    // the module reads.
    if (!TgaColorMapFitsPalette(&header)) {
        faults.push_back({"color-map-too-large",
                          "a colour map of " + to_string(header.ColorMapLength) + " entries in " +
                              to_string(TgaColorMapBytes(&header)) +
                              " bytes: the module reads at most " + to_string(PALETTE_CAPACITY) +
                              " entries in " + to_string(TGA_MOST_READ_MAP_BYTES) + " bytes",
                          TGA_COLOR_MAP_LENGTH_OFFSET});
    }
    return faults;
}

}  // namespace tgahost
