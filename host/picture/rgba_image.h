// A picture as the host works with it: top-down rows of R, G, B, A bytes.
#ifndef TGAHOST_RGBA_IMAGE_H
#define TGAHOST_RGBA_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/picture_allocator.h"
#include "host/picture/picture_rows.h"
#include "host/status/host_status.h"

namespace tgahost {

constexpr std::size_t kRgbaBytes = 4;

// The largest picture the host takes on unless the caller sets another: 1 GiB of
// pixels. A TGA header can ask for 16 GiB in 18 bytes.
constexpr uint64_t kMaxRgbaImageBytes = uint64_t{1} << 30;

// Picture bytes: a resize leaves new bytes unset (see picture_allocator.h).
using RgbaPixels = std::vector<uint8_t, PictureAllocator<uint8_t>>;

struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    RgbaPixels pixels;  // width * height * 4 bytes, row 0 at the top

    uint8_t* Row(int32_t y) { return pixels.data() + RowOffset(y); }
    const uint8_t* Row(int32_t y) const { return pixels.data() + RowOffset(y); }
    std::size_t RowBytes() const { return static_cast<std::size_t>(width) * kRgbaBytes; }

private:
    std::size_t RowOffset(int32_t y) const { return static_cast<std::size_t>(y) * RowBytes(); }
};

// The bytes of a width x height RGBA picture; both are below 2^31, so the
// product fits 64 bits.
constexpr uint64_t RgbaImageBytes(int32_t width, int32_t height) {
    return uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * kRgbaBytes;
}

// Sizes the pixels for width x height, all 0; false, leaving the image empty,
// when either is negative, the pixels exceed maxBytes or memory runs out.
bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height,
                     uint64_t maxBytes = kMaxRgbaImageBytes);
// The same with the pixels left unset, for a decoder that writes every one
// of them (or fills what it did not write) before the picture is seen.
bool ResizeRgbaImageUnset(RgbaImage& image, int32_t width, int32_t height,
                          uint64_t maxBytes = kMaxRgbaImageBytes);

// RESULT_BAD_PARAMETER, "a 0 x 1 picture has no pixels", for a picture
// without pixels, which no file format takes; nothing for any other.
std::optional<HostStatus> NoPixelsFailure(int32_t width, int32_t height);

// The picture's rows, for loading into and saving from.
inline PictureRows RowsOf(RgbaImage& image) {
    return PictureRows::Strided(image.pixels.data(), image.width, image.height, kRgbaBytes,
                                image.RowBytes());
}
inline ConstPictureRows RowsOf(const RgbaImage& image) {
    return ConstPictureRows::Strided(image.pixels.data(), image.width, image.height, kRgbaBytes,
                                     image.RowBytes());
}

// Whether any pixel's alpha is below 255.
bool HasTransparency(const RgbaImage& image);

}  // namespace tgahost

#endif  // TGAHOST_RGBA_IMAGE_H
