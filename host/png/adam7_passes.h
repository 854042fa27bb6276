// The seven passes of an Adam7-interlaced PNG, held apart. Each pass of such
// a file covers rows all over the picture, so writing passes straight into
// the picture would back all of its memory after a few bytes of data. The
// reader keeps the passes one after the other in a block of the picture's
// size, filled in the order the data comes, and spreads them over the
// picture only once every pass is read.
#ifndef TGAHOST_ADAM7_PASSES_H
#define TGAHOST_ADAM7_PASSES_H

#include <cstddef>
#include <cstdint>

#include "host/picture/packed_picture.h"
#include "host/picture/page_warmer.h"

namespace tgahost {

constexpr int kAdam7Passes = 7;

// The pixels of pass in a width x height picture: its columns and rows.
uint32_t Adam7PassColumns(int pass, uint32_t width);
uint32_t Adam7PassRows(int pass, uint32_t height);

// Spreads the passes, stored one after the other as rows of pixels of the
// picture's layout, over picture (sized for them), row by row from the top;
// warmer hears how far the picture is filled.
void SpreadAdam7Passes(const uint8_t* passes, PackedPicture& picture, PageWarmer& warmer);

}  // namespace tgahost

#endif  // TGAHOST_ADAM7_PASSES_H
