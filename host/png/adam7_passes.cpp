/*
 * Turns the seven stored passes back into a whole picture. A table of grids gives each pass's
 * size, the sizes give where it starts in the packed block, and each picture row is then gathered
 * from the passes that cross it.
 */
#include "host/png/adam7_passes.h"

#include <cstring>

namespace tgahost {

namespace {

// Where each pass starts and how far apart its pixels lie.
struct PassGrid {
    uint32_t firstRow, firstColumn, rowStep, columnStep;
};
constexpr PassGrid kGrids[kAdam7Passes] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                           {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

uint32_t countFrom(uint32_t first, uint32_t step, uint32_t size) {
    // Rounds up so that a partial last step counts: first 4, step 8 and size 5 give 1. A size of 4
    // gives 0, and the test keeps the unsigned subtraction from wrapping.
    return size > first ? (size - first + step - 1) / step : 0;
}

}  // namespace

uint32_t Adam7PassColumns(int pass, uint32_t width) {
    return countFrom(kGrids[pass].firstColumn, kGrids[pass].columnStep, width);
}

uint32_t Adam7PassRows(int pass, uint32_t height) {
    return countFrom(kGrids[pass].firstRow, kGrids[pass].rowStep, height);
}

void SpreadAdam7Passes(const uint8_t* passes, PackedPicture& picture, PageWarmer& warmer) {
    const auto width = static_cast<uint32_t>(picture.width);
    const auto height = static_cast<uint32_t>(picture.height);
    const std::size_t pixelBytes = picture.pixelBytes;
    const uint8_t* passStart[kAdam7Passes];
    for (int pass = 0; pass < kAdam7Passes; ++pass) {
        passStart[pass] = passes;
        passes +=
            std::size_t{Adam7PassColumns(pass, width)} * Adam7PassRows(pass, height) * pixelBytes;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.Row(static_cast<int32_t>(y));
        for (int pass = 0; pass < kAdam7Passes; ++pass) {
            const PassGrid& grid = kGrids[pass];
            // Picture row 6 is row 1 of the pass at index 4, which starts at row 2 and steps by 4.
            if (y < grid.firstRow || (y - grid.firstRow) % grid.rowStep != 0) continue;
            const uint32_t columns = Adam7PassColumns(pass, width);
            const uint8_t* from =
                passStart[pass] +
                std::size_t{(y - grid.firstRow) / grid.rowStep} * columns * pixelBytes;
            for (uint32_t k = 0; k < columns; ++k, from += pixelBytes) {
                const std::size_t x = grid.firstColumn + std::size_t{k} * grid.columnStep;
                std::memcpy(row + x * pixelBytes, from, pixelBytes);
            }
        }
        // The passes together cover the whole row, so everything up to its end is now written.
        warmer.Filled(std::size_t{y + 1} * picture.RowBytes());
    }
}

}  // namespace tgahost
