// A picture as 8-bit TGA output needs it: 256 palette colours and one index
// per pixel.
#ifndef TGAHOST_INDEXED_IMAGE_H
#define TGAHOST_INDEXED_IMAGE_H

#include <cstdint>
#include <vector>

#include <tgafilter/records.h>

#include "host/picture/picture_rows.h"

namespace tgahost {

struct IndexedImage {
    PaletteEntry palette[PALETTE_CAPACITY]{};  // unused entries stay black
    std::vector<uint8_t> indices;              // width * height, top-down
};

// Makes an indexed picture of RGBA or RGB rows, alpha left aside (the colour
// map written is 24-bit); false when it cannot. It may let std::bad_alloc
// out: the saver that calls it turns that into RESULT_NO_MEMORY.
using Quantizer = bool (*)(const ConstPictureRows& rows, IndexedImage& indexed);

// The rows back to back as RGBA with every alpha 255, as a quantizer that
// takes whole RGBA pictures is given them.
std::vector<uint8_t> OpaqueRgbaOf(const ConstPictureRows& rows);

}  // namespace tgahost

#endif  // TGAHOST_INDEXED_IMAGE_H
