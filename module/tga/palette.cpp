#include "module/tga/palette.h"

#include <tgafilter/kernel.h>

#include "module/support/redirected_io.h"
#include "module/tga/bit_fields.h"

namespace tgafilter {

namespace {

static_assert(TGA_MOST_READ_MAP_BYTES == PALETTE_CAPACITY * sizeof(PaletteEntry),
              "a map that is read fits the bytes of a full palette");

// One stored entry, blue first, as a palette colour.
PaletteEntry convertEntry(const TgaHeader& header, const uint8_t* stored) {
    PaletteEntry entry{};
    const uint32_t bitsPerChannel = TgaColorMapChannelBits(header.ColorMapEntrySize);
    if (bitsPerChannel == 8) {
        entry.Blue = stored[0];
        entry.Green = stored[1];
        entry.Red = stored[2];
        // Only 4-byte entries carry the reserved byte; wider ones lose their rest.
        if (TgaBytesOfBits(header.ColorMapEntrySize) == 4) entry.Reserved = stored[3];
        return entry;
    }
    // Narrower entries fit 3 bytes: at most 23 bits.
    const uint32_t packed = PackedEntryValue(stored, TgaBytesOfBits(header.ColorMapEntrySize));
    entry.Blue = PackedChannel(packed, 0, bitsPerChannel);
    entry.Green = PackedChannel(packed, 1, bitsPerChannel);
    entry.Red = PackedChannel(packed, 2, bitsPerChannel);
    return entry;
}

// Reads the whole stored map with one read and converts it. Stored entry j is
// the colour of index FirstEntryIndex + j: the map's first entry need not be
// index 0. False when the map is too large or cut short.
bool readStoredMap(int32_t file, const TgaHeader& header, uint32_t mapBytes,
                   PaletteEntry (&palette)[PALETTE_CAPACITY], uint32_t& paletteCount) {
    if (!TgaColorMapFitsPalette(&header)) return false;
    uint8_t stored[TGA_MOST_READ_MAP_BYTES];
    if (IoRead(file, stored, mapBytes) != static_cast<int32_t>(mapBytes)) return false;
    const uint32_t entryBytes = TgaBytesOfBits(header.ColorMapEntrySize);
    for (uint32_t j = 0; j < header.ColorMapLength && header.FirstEntryIndex + j < PALETTE_CAPACITY;
         ++j) {
        palette[header.FirstEntryIndex + j] = convertEntry(header, stored + j * entryBytes);
    }
    paletteCount = header.FirstEntryIndex + static_cast<uint32_t>(header.ColorMapLength);
    return true;
}

// Grey images of any depth, and true-colour images of a byte per pixel, get a
// ramp; colour-mapped images never do.
bool takesGreyRamp(const TgaHeader& header) {
    return TgaIsGreyType(header.ImageType) ||
           (TgaIsTrueColorType(header.ImageType) && header.PixelDepth <= 8);
}

}  // namespace

int32_t LoadPalette(int32_t file, const TgaHeader& header, BitmapDescriptor& bitmap,
                    uint32_t& mapBytes) {
    PaletteEntry palette[PALETTE_CAPACITY] = {};
    uint32_t paletteCount = header.ColorMapLength;
    mapBytes = 0;
    if (TgaHasColorMap(&header) && header.ColorMapLength > 0) {
        mapBytes = TgaColorMapBytes(&header);
        if (header.PixelDepth > 8) {
            // Deeper images carry their colours in the pixels: the map is passed over.
            IoSeek(file, static_cast<int32_t>(mapBytes), SEEK_FROM_CURRENT);
        } else if (!readStoredMap(file, header, mapBytes, palette, paletteCount)) {
            return RESULT_BAD_FORMAT;
        }
    }
    if (takesGreyRamp(header)) {
        // The ramp keeps reserved bytes that a 4-byte map entry gave.
        for (uint32_t i = 0; i < PALETTE_CAPACITY; ++i) {
            palette[i].Blue = palette[i].Green = palette[i].Red = static_cast<uint8_t>(i);
        }
        paletteCount = PALETTE_CAPACITY;
    }
    if (paletteCount > PALETTE_CAPACITY) paletteCount = PALETTE_CAPACITY;
    bitmap.PaletteCount = static_cast<int32_t>(paletteCount);
    if (paletteCount > 0 && header.PixelDepth <= 8) {
        ImgSetPalette(&bitmap, palette, static_cast<int32_t>(paletteCount));
    }
    return RESULT_SUCCESS;
}

}  // namespace tgafilter
