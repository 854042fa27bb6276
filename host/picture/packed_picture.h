// A picture in as few bytes a pixel as its colours take: grey levels (1
// byte), R, G, B (3) or R, G, B, A (4), in top-down rows. A decoder whose
// file can hold no alpha fills one in a quarter less memory than RGBA (three
// quarters less for grey), and the saver takes its rows as they are.
#ifndef TGAHOST_PACKED_PICTURE_H
#define TGAHOST_PACKED_PICTURE_H

#include <cstddef>
#include <cstdint>

#include "host/picture/picture_rows.h"
#include "host/picture/rgba_image.h"

namespace tgahost {

constexpr std::size_t kGreyBytes = 1;
constexpr std::size_t kRgbBytes = 3;

struct PackedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::size_t pixelBytes = kRgbaBytes;  // kGreyBytes, kRgbBytes or kRgbaBytes
    RgbaPixels pixels;                    // width * height * pixelBytes, row 0 at the top

    uint8_t* Row(int32_t y) { return pixels.data() + RowOffset(y); }
    const uint8_t* Row(int32_t y) const { return pixels.data() + RowOffset(y); }
    std::size_t RowBytes() const { return static_cast<std::size_t>(width) * pixelBytes; }

private:
    std::size_t RowOffset(int32_t y) const { return static_cast<std::size_t>(y) * RowBytes(); }
};

// Sizes the pixels, left unset, for width x height pixels of pixelBytes;
// false, leaving the picture empty, when either side is negative, the RGBA
// picture of that size would exceed maxRgbaBytes, or memory runs out. The
// limit is of RGBA whatever the layout, so that every layout refuses the
// same pictures.
bool ResizePackedPictureUnset(PackedPicture& picture, int32_t width, int32_t height,
                              std::size_t pixelBytes, uint64_t maxRgbaBytes = kMaxRgbaImageBytes);

// The same pixels, moved: an RGBA picture as a packed one, and a packed
// picture of RGBA pixels as an RgbaImage.
PackedPicture PackedPictureOf(RgbaImage&& image);
RgbaImage RgbaImageOf(PackedPicture&& picture);

inline ConstPictureRows RowsOf(const PackedPicture& picture) {
    return ConstPictureRows::Strided(picture.pixels.data(), picture.width, picture.height,
                                     picture.pixelBytes, picture.RowBytes());
}

}  // namespace tgahost

#endif  // TGAHOST_PACKED_PICTURE_H
