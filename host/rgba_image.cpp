/*
 * Allocates zeroed RGBA pictures within a byte limit and looks for pixels that are not fully
 * opaque.
 */
#include "host/rgba_image.h"

#include <new>

bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes) {
    // Emptied first, so that a refused size or failed allocation leaves no old pixels behind.
    image = RgbaImage{};
    if (width < 0 || height < 0) return false;
    const uint64_t bytes = RgbaImageBytes(width, height);
    // Where size_t is 32 bits, the cast below would cut a larger count short.
    if (bytes > maxBytes || bytes > SIZE_MAX) return false;
    try {
        image.pixels.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = width;
    image.height = height;
    return true;
}

bool HasTransparency(const RgbaImage& image) {
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += kRgbaBytes) {
        if (image.pixels[alpha] != 255) return true;
    }
    return false;
}
