/*
 * Sizes RGBA images by way of a PackedPicture and answers questions about their size and alpha.
 * Both public resizes share one helper and differ only in whether it zeroes the pixels.
 */
#include "host/picture/rgba_image.h"

#include <algorithm>
#include <utility>

#include "host/picture/packed_picture.h"
#include "host/status/host_status.h"

namespace tgahost {

namespace {

bool resize(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes, bool zeroed) {
    PackedPicture picture;
    const bool sized = ResizePackedPictureUnset(picture, width, height, kRgbaBytes, maxBytes);
    // Assigned even when the sizing failed, so the image's former pixels do not outlive a refused
    // size.
    image = RgbaImageOf(std::move(picture));
    if (sized && zeroed) std::fill(image.pixels.begin(), image.pixels.end(), 0);
    return sized;
}

}  // namespace

bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes) {
    return resize(image, width, height, maxBytes, true);
}

bool ResizeRgbaImageUnset(RgbaImage& image, int32_t width, int32_t height, uint64_t maxBytes) {
    return resize(image, width, height, maxBytes, false);
}

std::optional<HostStatus> NoPixelsFailure(int32_t width, int32_t height) {
    if (width > 0 && height > 0) return std::nullopt;
    return HostStatus{RESULT_BAD_PARAMETER, "a " + std::to_string(width) + " x " +
                                                std::to_string(height) + " picture has no pixels"};
}

bool HasTransparency(const RgbaImage& image) {
    // Alpha is the last of each four bytes, at 3, 7, 11 and so on; an image without pixels gives
    // false.
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += kRgbaBytes) {
        if (image.pixels[alpha] != 255) return true;
    }
    return false;
}

}  // namespace tgahost
