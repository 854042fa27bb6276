/*
 * Builds the upright picture row by row, fetching each pixel from its place in the stored one.
 * walkFor reduces an orientation to a start and two steps, so one loop in TurnUpright serves every
 * turn and mirroring.
 */
#include "host/jpeg/upright_picture.h"

#include <cstring>
#include <utility>

namespace tgahost {

namespace {

// Where the upright picture's pixel (x, y) lies in the stored one, counted
// in pixels: first + x * acrossStep + y * downStep.
struct SourceWalk {
    int64_t first;
    int64_t acrossStep;
    int64_t downStep;
};

// Takes the stored width and height. For 3 by 2 pixels, TurnedClockwise gives {3, -3, 1}: the
// upright rows read stored pixels 3 0, 4 1 and 5 2.
SourceWalk walkFor(ExifOrientation orientation, int64_t width, int64_t height) {
    const int64_t lastRow = (height - 1) * width, lastColumn = width - 1;
    switch (orientation) {
        case ExifOrientation::MirroredLeftRight: return {lastColumn, -1, width};
        case ExifOrientation::Turned180: return {lastRow + lastColumn, -1, -width};
        case ExifOrientation::MirroredTopBottom: return {lastRow, 1, -width};
        case ExifOrientation::Transposed: return {0, width, 1};
        case ExifOrientation::TurnedClockwise: return {lastRow, -width, 1};
        case ExifOrientation::Transversed: return {lastRow + lastColumn, -width, -1};
        case ExifOrientation::TurnedAnticlockwise: return {lastColumn, width, -1};
        case ExifOrientation::AsStored: break;
    }
    return {0, 1, width};
}

bool turnsQuarter(ExifOrientation orientation) {
    // Relies on the numbering of the enum: the values from 5 up are those that swap width and
    // height.
    return orientation >= ExifOrientation::Transposed;
}

}  // namespace

HostStatus TurnUpright(RgbaImage& image, ExifOrientation orientation, uint64_t maxPictureBytes) {
    if (orientation == ExifOrientation::AsStored) return {};
    const bool quarter = turnsQuarter(orientation);
    RgbaImage upright;
    if (!ResizeRgbaImageUnset(upright, quarter ? image.height : image.width,
                              quarter ? image.width : image.height, maxPictureBytes)) {
        return {RESULT_NO_MEMORY, "no memory to turn the picture upright"};
    }
    const SourceWalk walk = walkFor(orientation, image.width, image.height);
    const uint8_t* stored = image.pixels.data();
    for (int32_t y = 0; y < upright.height; ++y) {
        uint8_t* out = upright.Row(y);
        // The walk is counted in 64 bits, as pixel positions can outgrow int32_t.
        int64_t from = walk.first + y * walk.downStep;
        for (int32_t x = 0; x < upright.width; ++x, from += walk.acrossStep, out += kRgbaBytes) {
            std::memcpy(out, stored + from * static_cast<int64_t>(kRgbaBytes), kRgbaBytes);
        }
    }
    // Until here both pictures are held, so a turn needs memory for two.
    image = std::move(upright);
    return {};
}

}  // namespace tgahost
