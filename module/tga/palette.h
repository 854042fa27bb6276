// The palette step of a load: reads the stored colour map, or makes a grey
// ramp, and sets it as the target bitmap's palette.
#ifndef TGAFILTER_TGA_PALETTE_H
#define TGAFILTER_TGA_PALETTE_H

#include <stdint.h>

#include <tgafilter/records.h>

#include "module/tga/header.h"

namespace tgafilter {

// Runs with the file positioned right behind the image ID and the header as
// validation left it. Writes the bitmap's PaletteCount and, for images of at
// most 8 bits per pixel, hands the palette to the imaging kernel. Gives
// RESULT_SUCCESS with mapBytes set to the colour-map bytes that lie in front
// of the pixel data, or RESULT_BAD_FORMAT for a map that is too large or cut
// short, in which case the bitmap is left alone.
int32_t LoadPalette(int32_t file, const TgaHeader& header, BitmapDescriptor& bitmap,
                    uint32_t& mapBytes);

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_PALETTE_H
