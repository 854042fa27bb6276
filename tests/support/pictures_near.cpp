#include "tests/support/pictures_near.h"

#include <cstdlib>

using tgahost::RgbaImage;

testing::AssertionResult PicturesNear(const RgbaImage& actual, const RgbaImage& expected,
                                      int tolerance) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure()
               << actual.width << " x " << actual.height << " read, not " << expected.width << " x "
               << expected.height;
    }
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        if (std::abs(actual.pixels[i] - expected.pixels[i]) > tolerance) {
            return testing::AssertionFailure()
                   << "pixel " << i / 4 << " channel " << i % 4 << " is " << int{actual.pixels[i]}
                   << ", not " << int{expected.pixels[i]};
        }
    }
    return testing::AssertionSuccess();
}
