#include "host/picture/rgba_image.h"

#include "host/status/host_status.h"

namespace tgahost {

namespace {

bool resize(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes, bool zeroed) {
    image = RgbaImage{};
    if (width < 0 || height < 0) return false;
    const uint64_t bytes = RgbaImageBytes(width, height);
    if (bytes > maxBytes || bytes > SIZE_MAX) return false;
    const auto size = static_cast<std::size_t>(bytes);
    const HostStatus sized = CatchNoMemory([&] {
        if (zeroed) {
            image.pixels.assign(size, 0);
        } else {
            image.pixels.resize(size);
        }
    });
    if (!sized.Ok()) return false;
    image.width = width;
    image.height = height;
    return true;
}

}  // namespace

bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes) {
    return resize(image, width, height, maxBytes, true);
}

bool ResizeRgbaImageUnset(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes) {
    return resize(image, width, height, maxBytes, false);
}

std::string NoPixelsReason(int32_t width, int32_t height) {
    if (width > 0 && height > 0) return "";
    return "a " + std::to_string(width) + " x " + std::to_string(height) + " picture has no pixels";
}

bool HasTransparency(const RgbaImage& image) {
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += kRgbaBytes) {
        if (image.pixels[alpha] != 255) return true;
    }
    return false;
}

}  // namespace tgahost
