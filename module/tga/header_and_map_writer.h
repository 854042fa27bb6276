// The header and colour map at the start of every file the save writes.
#ifndef TGAFILTER_TGA_HEADER_AND_MAP_WRITER_H
#define TGAFILTER_TGA_HEADER_AND_MAP_WRITER_H

#include <tgafilter/records.h>

namespace tgafilter {

// Writes the 18 header bytes and, for 8-bit output, the 256-entry 24-bit
// colour map from palette, one write each. The prepared bitmap's Width and
// Height are within 0..kTgaMaxDimension. RESULT_SUCCESS or RESULT_WRITE_FAILED.
int32_t WriteHeaderAndColorMap(int32_t file, const BitmapDescriptor& prepared, int32_t bitsPerPixel,
                               const PaletteBlock* palette, bool runLength);

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_HEADER_AND_MAP_WRITER_H
