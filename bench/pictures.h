// The pictures the benchmarks generate: bands of a noisy gradient (raw
// packets, hard to compress) between bands of flat blocks (long runs), so
// that run-length packets of both kinds occur.
#ifndef TGAFILTER_BENCH_PICTURES_H
#define TGAFILTER_BENCH_PICTURES_H

#include <cstdint>

#include "host/picture/rgba_image.h"

// Opaque, or with alpha that varies in the noisy bands.
tgahost::RgbaImage BandedPicture(int32_t width, int32_t height, bool varyingAlpha);

// The same bands in at most 256 colours, for colour-mapped files.
tgahost::RgbaImage FewColourPicture(int32_t width, int32_t height);

#endif  // TGAFILTER_BENCH_PICTURES_H
