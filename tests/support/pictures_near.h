// Pictures compared channel by channel within a tolerance, for readers whose
// decoders may differ by a little (5-bit scaling, JPEG's IDCTs).
#ifndef TGAFILTER_TESTS_PICTURES_NEAR_H
#define TGAFILTER_TESTS_PICTURES_NEAR_H

#include <gtest/gtest.h>

#include "host/picture/rgba_image.h"

// Success, or the first channel of actual farther than tolerance from
// expected (or the sizes when they differ); alpha within alphaTolerance,
// tolerance too unless given.
testing::AssertionResult PicturesNear(const tgahost::RgbaImage& actual,
                                      const tgahost::RgbaImage& expected, int tolerance,
                                      int alphaTolerance = -1);

#endif  // TGAFILTER_TESTS_PICTURES_NEAR_H
