/*
 * Fills RGBA pictures pixel by pixel, in bands of 256 rows that alternate between noise and flat
 * blocks, starting with noise. Each call starts its own generator from the same fixed seed, so
 * equal arguments give equal bytes in every run. A picture that cannot be allocated ends the
 * program.
 */
#include "bench/pictures.h"

#include <cstdlib>

using namespace tgahost;

namespace {

constexpr int32_t kBandRows = 256;
constexpr int32_t kBlockPixels = 64;

struct Noise {
    uint32_t state = 12345;
    // The top 3 bits of a linear congruential step.
    uint8_t Next() {
        // Unsigned arithmetic wraps modulo 2^32 as the generator needs; the low bits of such a
        // step repeat after short periods, so the top ones are taken, giving 0 to 7.
        state = state * 1103515245u + 12345u;
        return static_cast<uint8_t>(state >> 29);
    }
};

bool inNoisyBand(int32_t y) {
    return y / kBandRows % 2 == 0;
}

RgbaImage emptyPicture(int32_t width, int32_t height) {
    RgbaImage image;
    if (!ResizeRgbaImage(image, width, height)) std::abort();
    return image;
}

}  // namespace

RgbaImage BandedPicture(int32_t width, int32_t height, bool varyingAlpha) {
    RgbaImage image = emptyPicture(width, height);
    Noise noise;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* pixel = image.Row(y);
        for (int32_t x = 0; x < width; ++x, pixel += kRgbaBytes) {
            if (inNoisyBand(y)) {
                // The gradient wraps at 256: at x = 4096, x / 16 is 256 and the sum starts again
                // from the noise alone.
                pixel[0] = static_cast<uint8_t>(x / 16 + noise.Next());
                pixel[1] = static_cast<uint8_t>(y / 16 + noise.Next());
                pixel[2] = static_cast<uint8_t>((x + y) / 32 + noise.Next());
                pixel[3] = varyingAlpha ? static_cast<uint8_t>(255 - noise.Next()) : 255;
            } else {
                // Column 130 lies in block 2 and gets 32; the same value holds for 64 columns,
                // which makes the runs.
                pixel[0] = pixel[1] = static_cast<uint8_t>(x / kBlockPixels * 16);
                pixel[2] = static_cast<uint8_t>(y / kBlockPixels * 16);
                pixel[3] = 255;
            }
        }
    }
    return image;
}

RgbaImage FewColourPicture(int32_t width, int32_t height) {
    RgbaImage image = emptyPicture(width, height);
    Noise noise;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* pixel = image.Row(y);
        for (int32_t x = 0; x < width; ++x, pixel += kRgbaBytes) {
            // 8 x 8 levels of red and green, and 4 of blue.
            const uint8_t level =
                inNoisyBand(y) ? noise.Next() : static_cast<uint8_t>(x / kBlockPixels % 8);
            // Levels 0 to 7 give 0 to 224 without wrapping, and 8 * 8 * 4 combinations make the
            // limit of 256 colours.
            pixel[0] = static_cast<uint8_t>(level * 32);
            pixel[1] = static_cast<uint8_t>(y / kBlockPixels % 8 * 32);
            pixel[2] = static_cast<uint8_t>(x / kBlockPixels % 4 * 64);
            pixel[3] = 255;
        }
    }
    return image;
}
