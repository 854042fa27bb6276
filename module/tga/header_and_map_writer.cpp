/*
 * Builds the header in memory, writes it, then for 8-bit output writes the palette's colours
 * straight behind it. Both writes share one helper that turns an incomplete write into a failure,
 * so a failed header write ends the call before the map. Nothing here seeks: the bytes land
 * wherever the file stands.
 */
#include "module/tga/header_and_map_writer.h"

#include "module/support/redirected_io.h"
#include "module/tga/header.h"
#include "module/tga/save_orientation.h"

namespace tgafilter {

namespace {

constexpr uint16_t kWrittenMapEntries = PALETTE_CAPACITY;
constexpr uint8_t kWrittenMapEntryBits = 24;
constexpr uint32_t kWrittenMapBytes = kWrittenMapEntries * 3;

TgaHeader headerFor(const BitmapDescriptor& prepared, int32_t bitsPerPixel, bool runLength) {
    const bool colorMapped = bitsPerPixel == 8;
    TgaHeader header{};
    // Deeper output keeps the zeros of the initialiser in the map fields, matching the absence of
    // map bytes behind its header.
    if (colorMapped) {
        header.ColorMapType = 1;
        header.ImageType = runLength ? TGA_TYPE_COLOR_MAPPED_RLE : TGA_TYPE_COLOR_MAPPED;
        header.ColorMapLength = kWrittenMapEntries;
        header.ColorMapEntrySize = kWrittenMapEntryBits;
    } else {
        header.ImageType = runLength ? TGA_TYPE_TRUE_COLOR_RLE : TGA_TYPE_TRUE_COLOR;
    }
    // The casts rely on the caller's range: a width of 65536 would be stored as 0.
    header.Width = static_cast<uint16_t>(prepared.Width);
    header.Height = static_cast<uint16_t>(prepared.Height);
    header.PixelDepth = static_cast<uint8_t>(bitsPerPixel);
    // No attribute bits, not even the alpha bits of 32-bit output.
    header.ImageDescriptor = SaveOrientationOf(prepared.ViewPerspective).originBits;
    return header;
}

// A partial write counts as failure too, and the bytes already written stay in the file.
bool writeWhole(int32_t file, const uint8_t* bytes, uint32_t count) {
    return IoWrite(file, bytes, count) == static_cast<int32_t>(count);
}

}  // namespace

int32_t WriteHeaderAndColorMap(int32_t file, const BitmapDescriptor& prepared, int32_t bitsPerPixel,
                               const PaletteBlock* palette, bool runLength) {
    const TgaHeader fields = headerFor(prepared, bitsPerPixel, runLength);
    uint8_t header[TGA_HEADER_BYTES];
    TgaSerializeHeader(&fields, header);
    if (!writeWhole(file, header, TGA_HEADER_BYTES)) return RESULT_WRITE_FAILED;
    // The palette is first touched below, so deeper output may pass null.
    if (bitsPerPixel != 8) return RESULT_SUCCESS;

    // Blue, green, red of every entry; the reserved byte stays behind.
    uint8_t map[kWrittenMapBytes];
    for (uint32_t i = 0; i < kWrittenMapEntries; ++i) {
        const PaletteEntry& entry = palette->Entries[i];
        // Entry 2, for example, fills bytes 6 to 8.
        map[3 * i] = entry.Blue;
        map[3 * i + 1] = entry.Green;
        map[3 * i + 2] = entry.Red;
    }
    return writeWhole(file, map, kWrittenMapBytes) ? RESULT_SUCCESS : RESULT_WRITE_FAILED;
}

}  // namespace tgafilter
