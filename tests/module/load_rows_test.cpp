// Which rows fltLoad delivers and how: the wanted band of an uncompressed
// file in each orientation, the flags and row numbers, the pass-through
// words, refused and empty bands, short files and buffers, long seeks and
// the row buffer's size.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "tests/support/load_run.h"
#include "tests/support/tga_builder.h"

namespace {

constexpr uint8_t kBottomLeft = 0x00;
constexpr uint8_t kBottomRight = TGA_DESCRIPTOR_RIGHT_TO_LEFT;
constexpr uint8_t kTopLeft = TGA_DESCRIPTOR_TOP_FIRST;
constexpr uint8_t kTopRight = TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT;

// The flags of the first, a middle and the last delivered row, and of a band
// of one row, for uncompressed and for run-length files.
constexpr uint32_t kRawFirst = ROW_BASE | ROW_UNCOMPRESSED | ROW_FIRST;
constexpr uint32_t kRawMiddle = ROW_BASE | ROW_UNCOMPRESSED;
constexpr uint32_t kRawLast = ROW_BASE | ROW_UNCOMPRESSED | ROW_LAST;
constexpr uint32_t kRawOnly = kRawFirst | ROW_LAST;
constexpr uint32_t kRleFirst = ROW_BASE | ROW_FIRST;
constexpr uint32_t kRleMiddle = ROW_BASE;
constexpr uint32_t kRleLast = ROW_BASE | ROW_LAST;
constexpr uint32_t kRleOnly = kRleFirst | ROW_LAST;
static_assert(kRawFirst == 0x27 && kRawMiddle == 0x23 && kRawLast == 0x2B && kRleOnly == 0x0F,
              "the flag words hosts see");

// An 8-bit grey image whose stored row r is `width` bytes of value r (mod 256);
// run-length rows are one run packet each.
TgaFile numberedRows(bool runLength, uint8_t descriptor, uint16_t width, uint16_t height) {
    TgaFile file;
    file.imageType = runLength ? TGA_TYPE_GREY_RLE : TGA_TYPE_GREY;
    file.pixelDepth = 8;
    file.imageDescriptor = descriptor;
    file.width = width;
    file.height = height;
    for (uint16_t r = 0; r < height; ++r) {
        const uint8_t value = static_cast<uint8_t>(r);
        if (runLength) {
            file.pixels.insert(file.pixels.end(),
                               {static_cast<uint8_t>(TGA_RUN_PACKET | (width - 1)), value});
        } else {
            file.pixels.insert(file.pixels.end(), width, value);
        }
    }
    return file;
}

std::vector<int> storedRowsDelivered(const RowCollector& rows) {
    std::vector<int> stored;
    for (const DeliveredRow& row : rows.Rows())
        stored.push_back(row.bytes.empty() ? -1 : row.bytes[0]);
    return stored;
}

std::vector<int> range(int first, int count) {
    std::vector<int> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), first);
    return values;
}

}  // namespace

TEST(LoadRows, DeliversTheWantedBandWithFlagsAndRowNumbers) {
    struct BandCase {
        const char* what;
        bool runLength;
        uint8_t descriptor;
        uint16_t height;
        int32_t firstRow;
        int32_t rowCount;
        int32_t view;
        std::vector<int> storedRows;
        uint32_t firstFlags, middleFlags, lastFlags;
    };
    const BandCase cases[] = {
        {"bottom-left counts from the end", false, kBottomLeft, 100, 10, 5, VIEW_BOTTOM_LEFT,
         range(85, 5), kRawFirst, kRawMiddle, kRawLast},
        {"top-left", false, kTopLeft, 100, 10, 5, VIEW_TOP_LEFT, range(10, 5), kRawFirst,
         kRawMiddle, kRawLast},
        {"bottom-right counts from the start", false, kBottomRight, 100, 10, 5, VIEW_BOTTOM_RIGHT,
         range(10, 5), kRawFirst, kRawMiddle, kRawLast},
        {"top-right", false, kTopRight, 100, 10, 5, VIEW_TOP_RIGHT, range(10, 5), kRawFirst,
         kRawMiddle, kRawLast},
        {"the whole bottom-left image", false, kBottomLeft, 4, 0, 4, VIEW_BOTTOM_LEFT, range(0, 4),
         kRawFirst, kRawMiddle, kRawLast},
        {"one row is first and last",
         false,
         kTopLeft,
         100,
         99,
         1,
         VIEW_TOP_LEFT,
         {99},
         kRawOnly,
         0,
         0},
        {"run-length delivers every row whatever is asked", true, kBottomLeft, 100, 10, 5,
         VIEW_BOTTOM_LEFT, range(0, 100), kRleFirst, kRleMiddle, kRleLast},
        {"run-length top-left", true, kTopLeft, 3, 0, 0, VIEW_TOP_LEFT, range(0, 3), kRleFirst,
         kRleMiddle, kRleLast},
        {"one-row run-length image",
         true,
         kBottomRight,
         1,
         0,
         1,
         VIEW_BOTTOM_RIGHT,
         {0},
         kRleOnly,
         0,
         0},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadRun run(numberedRows(c.runLength, c.descriptor, 3, c.height).Build());
        run.request.FirstRow = c.firstRow;
        run.request.RowCount = c.rowCount;
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_TRUE(run.CleanedUp());
        EXPECT_EQ(run.bitmap.ViewPerspective, c.view);
        EXPECT_EQ(run.bitmap.ColorOrder, 1);
        EXPECT_EQ(storedRowsDelivered(run.rows), c.storedRows);
        const std::vector<DeliveredRow>& rows = run.rows.Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("delivered row " + std::to_string(i));
            const uint32_t expected = i == 0                 ? c.firstFlags
                                      : i + 1 == rows.size() ? c.lastFlags
                                                             : c.middleFlags;
            EXPECT_EQ(rows[i].flags, expected);
            EXPECT_EQ(rows[i].rowNumber, static_cast<int32_t>(i));
            EXPECT_EQ(rows[i].rowCount, 1);
            EXPECT_EQ(rows[i].callbackParam, RowCollector::kCallbackParam);
            EXPECT_EQ(rows[i].userData, RowCollector::kUserData);
            EXPECT_EQ(rows[i].bitmap, &run.bitmap);
        }
    }
}

// The band is reached with one seek past the rows before it, from the start
// of the pixel data.
TEST(LoadRows, SeeksPastTheRowsBeforeTheBand) {
    TgaFile file = numberedRows(false, kBottomLeft, 3, 100);
    file.imageId = "seven b";
    LoadRun run(file.Build());
    run.request.FirstRow = 10;
    run.request.RowCount = 5;
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    const std::vector<IoCall> seeks = run.host.CallsOf(IoKind::Seek);
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks[0].amount, TGA_HEADER_BYTES + 7);
    EXPECT_EQ(seeks[0].detail, SEEK_FROM_START);
    EXPECT_EQ(seeks[1].amount, 85 * 3);
    EXPECT_EQ(seeks[1].detail, SEEK_FROM_CURRENT);
}

TEST(LoadRows, BandOutsideTheImageIsRefusedBeforeAnyRow) {
    struct OutsideCase {
        uint8_t descriptor;
        int32_t firstRow;
        int32_t rowCount;
    };
    const OutsideCase cases[] = {
        {kTopLeft, -1, 1},
        {kTopLeft, 9, 2},
        {kTopLeft, 0, 11},
        {kTopLeft, INT32_MAX, 1},
        {kTopLeft, INT32_MIN, INT32_MAX},
        {kBottomLeft, -1, 1},
        {kBottomLeft, 10, 1},
        {kBottomLeft, INT32_MAX, 1},
        {kBottomLeft, INT32_MIN, 1},
        {kBottomLeft, 0, INT32_MAX},
        {kBottomRight, 5, INT32_MAX},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE("descriptor " + std::to_string(c.descriptor) + ", FirstRow " +
                     std::to_string(c.firstRow) + ", RowCount " + std::to_string(c.rowCount));
        LoadRun run(numberedRows(false, c.descriptor, 3, 10).Build());
        run.request.FirstRow = c.firstRow;
        run.request.RowCount = c.rowCount;
        EXPECT_EQ(run.Load(), RESULT_BAD_PARAMETER);
        EXPECT_TRUE(run.rows.Rows().empty());
        EXPECT_TRUE(run.CleanedUp());
        // Refused after the bitmap's fields are written and the buffers taken.
        EXPECT_EQ(run.bitmap.PaletteCount, 256);
        EXPECT_NE(run.bitmap.ViewPerspective, 0);
    }
}

// The band is checked after the read buffer is taken: a request that fails
// both ways reports the missing buffer.
TEST(LoadRows, ReadBufferIsTakenBeforeTheBandIsChecked) {
    LoadRun run(numberedRows(false, kTopLeft, 3, 10).Build());
    run.request.FirstRow = INT32_MAX;
    run.request.RowCount = 1;
    ImgFailAllocation(2);  // the row buffer comes first, the read buffer second
    EXPECT_EQ(run.Load(), RESULT_FAILURE);
    EXPECT_TRUE(run.CleanedUp());
}

TEST(LoadRows, EmptyBandDeliversNothing) {
    for (int32_t rowCount : {0, -1, INT32_MIN}) {
        for (int32_t firstRow : {0, 5, INT32_MAX, INT32_MIN}) {
            SCOPED_TRACE("FirstRow " + std::to_string(firstRow) + ", RowCount " +
                         std::to_string(rowCount));
            LoadRun run(numberedRows(false, kBottomLeft, 3, 10).Build());
            run.request.FirstRow = firstRow;
            run.request.RowCount = rowCount;
            EXPECT_EQ(run.Load(), RESULT_SUCCESS);
            EXPECT_TRUE(run.rows.Rows().empty());
            EXPECT_TRUE(run.CleanedUp());
            EXPECT_TRUE(run.ReadsAfterHeader().empty()) << "no pixel data is read";
        }
    }
}

// A 300-byte row through a 10-byte read buffer: every row whole, one read
// per fill of 10.
TEST(LoadRows, ReadBufferSmallerThanARowStillFillsEveryRow) {
    TgaFile file;
    file.imageType = TGA_TYPE_TRUE_COLOR;
    file.pixelDepth = 24;
    file.imageDescriptor = kTopLeft;
    file.width = 100;
    file.height = 3;
    for (size_t i = 0; i < 900; ++i) file.pixels.push_back(static_cast<uint8_t>(i * 7));
    LoadRun run(file.Build());
    run.request.BufferSize = 10;
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    EXPECT_EQ(run.rows.AllBytes(), file.pixels);
    const std::vector<IoCall> reads = run.ReadsAfterHeader();
    EXPECT_EQ(reads.size(), 90u);
    for (const IoCall& read : reads) EXPECT_EQ(read.amount, 10);
}

TEST(LoadRows, ShortPixelDataEndsTheLoadAfterTheCompleteRows) {
    struct ShortCase {
        const char* what;
        size_t pixelBytes;
        uint32_t bufferSize;
        uint32_t readLimit;
        size_t rowsDelivered;
        int32_t result;
    };
    // Ten rows of 4 bytes, top row first.
    const ShortCase cases[] = {
        {"data ends inside row 7", 30, 4096, 0, 7, RESULT_READ_FAILED},
        // The header takes one read of 18 bytes, so short reads stay above that.
        {"data ends inside row 7, short reads", 30, 4096, 19, 7, RESULT_READ_FAILED},
        {"data ends right after row 9", 40, 16, 0, 10, RESULT_SUCCESS},
        {"no pixel data", 0, 4096, 0, 0, RESULT_READ_FAILED},
        {"a read buffer of 0 bytes never gives a byte", 40, 0, 0, 0, RESULT_READ_FAILED},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.what);
        TgaFile file = numberedRows(false, kTopLeft, 4, 10);
        file.pixels.resize(c.pixelBytes);
        LoadRun run(file.Build());
        run.request.BufferSize = c.bufferSize;
        run.host.LimitReads(c.readLimit);
        EXPECT_EQ(run.Load(), c.result);
        EXPECT_EQ(storedRowsDelivered(run.rows), range(0, static_cast<int>(c.rowsDelivered)));
        EXPECT_TRUE(run.CleanedUp());
    }
}

// Rows of 0 bytes need no read, so even a 0-byte read buffer delivers them.
TEST(LoadRows, EmptyRowsNeedNoReadBuffer) {
    LoadRun run(numberedRows(false, kTopLeft, 0, 6).Build());
    run.request.BufferSize = 0;
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    EXPECT_EQ(run.rows.Rows().size(), 6u);
    EXPECT_TRUE(run.ReadsAfterHeader().empty());
}

// Row 10000 of a 65535 x 65535 image of 32-bit pixels lies 2621400000 bytes
// into the pixel data: more than one 32-bit offset holds.
TEST(LoadRows, LongBandSeekIsMadeInStepsThatFit) {
    TgaFile file;
    file.imageType = TGA_TYPE_TRUE_COLOR;
    file.pixelDepth = 32;
    file.imageDescriptor = kTopLeft;
    file.width = 65535;
    file.height = 65535;
    LoadRun run(file.Build());
    run.request.FirstRow = 10000;
    run.request.RowCount = 1;
    // The test host holds no 17 GB file: reaching the band is all that is checked.
    EXPECT_EQ(run.Load(), RESULT_READ_FAILED);
    EXPECT_TRUE(run.CleanedUp());
    int64_t travelled = 0;
    const std::vector<IoCall> seeks = run.host.CallsOf(IoKind::Seek);
    ASSERT_GE(seeks.size(), 2u);
    EXPECT_EQ(seeks[0].detail, SEEK_FROM_START);
    for (size_t i = 1; i < seeks.size(); ++i) {
        EXPECT_EQ(seeks[i].detail, SEEK_FROM_CURRENT);
        EXPECT_GT(seeks[i].amount, 0);
        EXPECT_LE(seeks[i].amount, INT32_MAX);
        travelled += seeks[i].amount;
    }
    EXPECT_EQ(travelled, int64_t{10000} * 65535 * 4);
}

// The row buffer holds the deeper and the wider of file and bitmap rows,
// plus 4 pixels; seen by failing every allocation from a size on.
TEST(LoadRows, RowBufferSizeFollowsTheDeeperAndWiderRow) {
    struct RowBufferCase {
        uint8_t pixelDepth;
        int32_t targetBits;
        uint16_t fileWidth;
        int32_t bitmapWidth;
        uint32_t bytes;
    };
    const RowBufferCase cases[] = {
        {24, 8, 100, 50, 3 * 104},
        {8, 32, 640, 640, 4 * 644},
        {8, 1, 10, 300, 1 * 304},
        {16, 4, 10, -7, 2 * 14},  // a negative bitmap width takes the file's
    };
    for (const RowBufferCase& c : cases) {
        SCOPED_TRACE("row buffer of " + std::to_string(c.bytes) + " bytes");
        TgaFile file;
        file.imageType = TGA_TYPE_TRUE_COLOR;
        file.pixelDepth = c.pixelDepth;
        file.width = c.fileWidth;
        file.height = 1;
        file.pixels = Bytes(c.fileWidth * TgaBytesOfBits(c.pixelDepth), 0x3C);
        for (uint32_t failFrom : {c.bytes + 1, c.bytes}) {
            LoadRun run(file.Build());
            run.bitmap.BitsPerPixel = c.targetBits;
            run.bitmap.Width = c.bitmapWidth;
            run.request.BufferSize = 16;
            ImgFailAllocationsFrom(failFrom);
            EXPECT_EQ(run.Load(), failFrom > c.bytes ? RESULT_SUCCESS : RESULT_NO_MEMORY);
            EXPECT_TRUE(run.CleanedUp());
        }
    }
}

// 4 bytes times 2147483651 pixels wraps to 12 in 32 bits; it must not.
TEST(LoadRows, RowBufferBeyondThe32BitRangeIsNoMemory) {
    LoadRun run(numberedRows(false, kTopLeft, 3, 2).Build());
    run.bitmap.Width = INT32_MAX;
    run.bitmap.BitsPerPixel = 32;
    EXPECT_EQ(run.Load(), RESULT_NO_MEMORY);
    EXPECT_TRUE(run.rows.Rows().empty());
    EXPECT_TRUE(run.CleanedUp());
}
