// An RGBA picture's first channels as a packed picture: its grey levels (the
// red channel) or its RGB, for comparing packed reads and saves with RGBA ones.
#ifndef TGAFILTER_TESTS_PACKED_COPY_H
#define TGAFILTER_TESTS_PACKED_COPY_H

#include <cstddef>

#include "host/picture/packed_picture.h"
#include "host/picture/rgba_image.h"

tgahost::PackedPicture PackedCopy(const tgahost::RgbaImage& image, std::size_t pixelBytes);

#endif  // TGAFILTER_TESTS_PACKED_COPY_H
