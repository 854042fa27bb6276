// A small opaque gradient, for the suites that need a picture of known
// colours.
#ifndef TGAFILTER_TESTS_GRADIENT_PICTURE_H
#define TGAFILTER_TESTS_GRADIENT_PICTURE_H

#include <gtest/gtest.h>

#include <cstdint>

#include "host/picture/rgba_image.h"

// 16 x 12 opaque pixels of fewer than 256 colours, or of 192 x 12 all
// different ones when many is set.
inline tgahost::RgbaImage GradientPicture(bool many) {
    tgahost::RgbaImage image;
    const int32_t width = many ? 192 : 16;
    EXPECT_TRUE(tgahost::ResizeRgbaImage(image, width, 12));
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* p = image.Row(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 20);
            p[2] = static_cast<uint8_t>((x + y) * 7);
            p[3] = 255;
        }
    }
    return image;
}

#endif  // TGAFILTER_TESTS_GRADIENT_PICTURE_H
