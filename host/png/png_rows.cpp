#include "host/png/png_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/picture/rgba_image.h"

namespace tgahost {

void PackPngRow(const uint8_t* rgba, int32_t width, PngChannels channels, uint8_t* out) {
    switch (channels) {
        case 1:
            for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) *out++ = rgba[0];
            break;
        case 2:
            for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) {
                *out++ = rgba[0];
                *out++ = rgba[3];
            }
            break;
        case 3:
            for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes, out += 3) {
                std::memcpy(out, rgba, 3);
            }
            break;
        default: std::memcpy(out, rgba, static_cast<std::size_t>(width) * kRgbaBytes); break;
    }
}

void PaethFilterRow(const uint8_t* row, const uint8_t* above, std::size_t bytes,
                    std::size_t bytesPerPixel, uint8_t* out) {
    const std::size_t first = std::min(bytes, bytesPerPixel);
    // With nothing to the left the predictor is the byte above.
    for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
    for (std::size_t i = first; i < bytes; ++i) {
        const int left = row[i - bytesPerPixel], up = above[i], upLeft = above[i - bytesPerPixel];
        // How far left + up - upLeft lies from each neighbour; the nearest predicts.
        const int fromLeft = std::abs(up - upLeft), fromUp = std::abs(left - upLeft),
                  fromUpLeft = std::abs(left + up - 2 * upLeft);
        const int predictor = fromLeft <= fromUp && fromLeft <= fromUpLeft ? left
                              : fromUp <= fromUpLeft                       ? up
                                                                           : upLeft;
        out[i] = static_cast<uint8_t>(row[i] - predictor);
    }
}

}  // namespace tgahost
