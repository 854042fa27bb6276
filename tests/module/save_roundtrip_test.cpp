// Every kind of file the save writes reads back through fltLoad to the rows
// that were fetched, and shows the image the source bitmap holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <tgafilter/tga_format.h>

#include "tests/support/load_run.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/save_host.h"

namespace {

const char kName[] = "roundtrip.tga";
constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 4;

// Stored rows of a view, turned into the image as seen: top row first, each
// row left to right.
std::vector<Bytes> asSeen(std::vector<Bytes> rows, int32_t view, int32_t bitsPerPixel) {
    const std::size_t pixelBytes = static_cast<std::size_t>(bitsPerPixel) / 8;
    if (!TgaViewIsTopFirst(view)) std::reverse(rows.begin(), rows.end());
    if (TgaViewIsRightToLeft(view)) {
        for (Bytes& row : rows) {
            Bytes mirrored;
            for (std::size_t end = row.size(); end >= pixelBytes; end -= pixelBytes) {
                mirrored.insert(mirrored.end(), row.begin() + (end - pixelBytes),
                                row.begin() + end);
            }
            row = mirrored;
        }
    }
    return rows;
}

// Runs of growing length in the left half, neighbours that all differ in the
// right half, and a run of more than 128 pixels in the last row; no two rows
// alike, so a row out of place shows.
Bytes patternedRow(int32_t row, int32_t bitsPerPixel) {
    Bytes bytes;
    for (int32_t x = 0; x < kWidth; ++x) {
        const int32_t value = row == kHeight - 1 && x < 200 ? 7
                              : x < kWidth / 2              ? x / (row + 2)
                                                            : x;
        for (int32_t b = 0; b < bitsPerPixel / 8; ++b)
            bytes.push_back(static_cast<uint8_t>(value + b * 50 + row));
    }
    return bytes;
}

}  // namespace

TEST(SaveRoundTrip, EveryDepthCompressionAndViewReadsBackAsTheSourceLooks) {
    for (int32_t bitsPerPixel : {8, 16, 24, 32}) {
        for (int32_t format : {FORMAT_TGA, FORMAT_TGA_RLE}) {
            for (int32_t view :
                 {VIEW_TOP_LEFT, VIEW_TOP_RIGHT, VIEW_BOTTOM_RIGHT, VIEW_BOTTOM_LEFT}) {
                SCOPED_TRACE(testing::Message()
                             << bitsPerPixel << " bits, format " << format << ", view " << view);
                MemoryHost host;
                SaveHost bitmap(host, kWidth, kHeight, bitsPerPixel, view);
                std::vector<Bytes> source;
                for (int32_t row = 0; row < kHeight; ++row) {
                    source.push_back(patternedRow(row, bitsPerPixel));
                    bitmap.SetRow(row, source.back());
                }
                SaveRequest request = bitmap.Request(kName, format);
                ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);

                LoadRun run(host.FileBytes(kName));
                ASSERT_EQ(run.Load(), RESULT_SUCCESS);
                EXPECT_TRUE(run.CleanedUp());
                std::vector<Bytes> loaded;
                for (const DeliveredRow& row : run.rows.Rows()) loaded.push_back(row.bytes);
                std::vector<Bytes> fetched;
                for (int32_t row : bitmap.FetchedRows()) fetched.push_back(bitmap.Row(row));
                EXPECT_EQ(loaded, fetched);
                EXPECT_EQ(asSeen(loaded, run.bitmap.ViewPerspective, bitsPerPixel),
                          asSeen(source, view, bitsPerPixel));
            }
        }
    }
}
