/*
 * Copies rows of any stride into one tightly packed RGBA block, replacing whatever alpha they had
 * with 255.
 */
#include "host/picture/indexed_image.h"

#include <cstring>

#include "host/picture/rgba_image.h"

namespace tgahost {

std::vector<uint8_t> OpaqueRgbaOf(const ConstPictureRows& rows) {
    const auto width = static_cast<std::size_t>(rows.Width());
    std::vector<uint8_t> rgba(width * static_cast<std::size_t>(rows.Height()) * kRgbaBytes);
    uint8_t* to = rgba.data();
    for (int32_t y = 0; y < rows.Height(); ++y) {
        const uint8_t* from = rows.Row(y);
        for (std::size_t x = 0; x < width; ++x, from += rows.PixelBytes(), to += kRgbaBytes) {
            // Three bytes are read whatever the pixel size, so RGB rows are not overrun at their
            // last pixel.
            std::memcpy(to, from, 3);
            to[3] = 255;
        }
    }
    return rgba;
}

}  // namespace tgahost
