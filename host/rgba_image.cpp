#include "host/rgba_image.h"

#include <new>

bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height) {
    image = RgbaImage{};
    if (width < 0 || height < 0) return false;
    // Both factors are below 2^31, so the product of three fits 64 bits.
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) *
                           kRgbaBytes;
    if (bytes > kMaxRgbaImageBytes) return false;
    try {
        image.pixels.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = width;
    image.height = height;
    return true;
}
