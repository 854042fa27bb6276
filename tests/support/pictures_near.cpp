/*
 * Walks two RGBA pictures byte by byte and stops at the first difference above the tolerance, so a
 * failure names one place only.
 */
#include "tests/support/pictures_near.h"

#include <cstdlib>

using tgahost::RgbaImage;

testing::AssertionResult PicturesNear(const RgbaImage& actual, const RgbaImage& expected,
                                      int tolerance, int alphaTolerance) {
    // A negative value means "not given"; 0 is a real choice and demands equal alpha.
    if (alphaTolerance < 0) alphaTolerance = tolerance;
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure()
               << actual.width << " x " << actual.height << " read, not " << expected.width << " x "
               << expected.height;
    }
    // Relies on the size check above, which lets one index serve both pictures.
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const int allowed = i % 4 == 3 ? alphaTolerance : tolerance;
        if (std::abs(actual.pixels[i] - expected.pixels[i]) > allowed) {
            // At width 16, byte 70 is channel 2 of pixel 17, reported as (1, 1).
            const std::size_t pixel = i / 4;
            return testing::AssertionFailure()
                   << "pixel (" << pixel % actual.width << ", " << pixel / actual.width
                   << ") channel " << i % 4 << " is " << int{actual.pixels[i]} << ", not "
                   << int{expected.pixels[i]};
        }
    }
    return testing::AssertionSuccess();
}
