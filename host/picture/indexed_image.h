// A picture as 8-bit TGA output needs it: 256 palette colours and one index
// per pixel.
#ifndef TGAHOST_INDEXED_IMAGE_H
#define TGAHOST_INDEXED_IMAGE_H

#include <cstdint>
#include <vector>

#include <tgafilter/records.h>

#include "host/picture/rgba_image.h"

namespace tgahost {

struct IndexedImage {
    PaletteEntry palette[PALETTE_CAPACITY]{};  // unused entries stay black
    std::vector<uint8_t> indices;              // width * height, top-down
};

// Makes an indexed picture of an RGBA one, alpha left aside (the colour map
// written is 24-bit); false when it cannot. It may let std::bad_alloc out:
// the saver that calls it turns that into RESULT_NO_MEMORY.
using Quantizer = bool (*)(const RgbaImage& image, IndexedImage& indexed);

}  // namespace tgahost

#endif  // TGAHOST_INDEXED_IMAGE_H
