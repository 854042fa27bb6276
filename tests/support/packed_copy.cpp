/*
 * Copies the first pixelBytes bytes of each pixel and leaves no gaps: with 3, the pixel 10, 20,
 * 30, 255 becomes 10, 20, 30. pixelBytes must not exceed kRgbaBytes.
 */
#include "tests/support/packed_copy.h"

using namespace tgahost;

PackedPicture PackedCopy(const RgbaImage& image, std::size_t pixelBytes) {
    PackedPicture packed;
    packed.width = image.width;
    packed.height = image.height;
    packed.pixelBytes = pixelBytes;
    for (std::size_t pixel = 0; pixel < image.pixels.size(); pixel += kRgbaBytes) {
        packed.pixels.insert(packed.pixels.end(), image.pixels.begin() + pixel,
                             image.pixels.begin() + pixel + pixelBytes);
    }
    return packed;
}
