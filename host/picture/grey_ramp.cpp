#include "host/picture/grey_ramp.h"

namespace tgahost {

bool IsGrey(const RgbaImage& image) {
    const RgbaPixels& pixels = image.pixels;
    for (std::size_t i = 0; i < pixels.size(); i += kRgbaBytes) {
        if (pixels[i] != pixels[i + 1] || pixels[i] != pixels[i + 2]) return false;
    }
    return true;
}

bool QuantizeToGreyRamp(const RgbaImage& image, IndexedImage& indexed) {
    if (!IsGrey(image)) return false;
    for (uint32_t grey = 0; grey < PALETTE_CAPACITY; ++grey) {
        const uint8_t level = static_cast<uint8_t>(grey);
        indexed.palette[grey] = PaletteEntry{level, level, level, 0};
    }
    indexed.indices.resize(image.pixels.size() / kRgbaBytes);
    for (std::size_t pixel = 0; pixel < indexed.indices.size(); ++pixel) {
        indexed.indices[pixel] = image.pixels[pixel * kRgbaBytes];
    }
    return true;
}

}  // namespace tgahost
