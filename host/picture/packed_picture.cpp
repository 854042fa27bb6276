/*
 * Sizes packed pictures within a limit, and moves pixels between the packed and RGBA types without
 * copying them.
 */
#include "host/picture/packed_picture.h"

#include <utility>

#include "host/status/host_status.h"

namespace tgahost {

bool ResizePackedPictureUnset(PackedPicture& picture, int32_t width, int32_t height,
                              std::size_t pixelBytes, uint64_t maxRgbaBytes) {
    // Emptied first, so that every refusal below leaves an empty picture.
    picture = PackedPicture{};
    if (width < 0 || height < 0 || RgbaImageBytes(width, height) > maxRgbaBytes) return false;
    // Dividing the RGBA size gives the pixel count: 100 x 10 is 4000 bytes, so 1000 pixels, or
    // 3000 bytes as RGB.
    const uint64_t bytes = RgbaImageBytes(width, height) / kRgbaBytes * pixelBytes;
    if (bytes > SIZE_MAX) return false;
    const HostStatus sized =
        CatchNoMemory([&] { picture.pixels.resize(static_cast<std::size_t>(bytes)); });
    if (!sized.Ok()) return false;
    picture.width = width;
    picture.height = height;
    picture.pixelBytes = pixelBytes;
    return true;
}

PackedPicture PackedPictureOf(RgbaImage&& image) {
    PackedPicture picture;
    // Zeroing the source's sides keeps them in step with its moved-out pixels.
    picture.width = std::exchange(image.width, 0);
    picture.height = std::exchange(image.height, 0);
    picture.pixels = std::move(image.pixels);
    return picture;
}

// The pixel size is not checked or carried over, so the picture must hold RGBA.
RgbaImage RgbaImageOf(PackedPicture&& picture) {
    RgbaImage image;
    image.width = std::exchange(picture.width, 0);
    image.height = std::exchange(picture.height, 0);
    image.pixels = std::move(picture.pixels);
    return image;
}

}  // namespace tgahost
