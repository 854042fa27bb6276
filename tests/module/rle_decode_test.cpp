// Run-length decoding through fltLoad: packets that cross rows, packets split
// across buffer fills, data that ends early or exactly, empty rows, the widest
// pixels, and the size of the read buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "tests/support/bytes.h"
#include "tests/support/load_run.h"
#include "tests/support/tga_builder.h"

namespace {

TgaFile runLengthImage(uint8_t imageType, uint8_t pixelDepth, uint16_t width, uint16_t height,
                       Bytes packets) {
    TgaFile file;
    file.imageType = imageType;
    file.pixelDepth = pixelDepth;
    file.imageDescriptor = 0x20;
    file.width = width;
    file.height = height;
    file.pixels = std::move(packets);
    return file;
}

Bytes repeated(const Bytes& pixel, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

const Bytes kA{0x10, 0x20, 0x30};
const Bytes kB{0x11, 0x21, 0x31};
const Bytes kRun{0xA1, 0xB2, 0xC3};
const Bytes kC{0x12, 0x22, 0x32};
const Bytes kD{0x13, 0x23, 0x33};
const Bytes kE{0x14, 0x24, 0x34};
const Bytes kF{0x15, 0x25, 0x35};
const Bytes kG{0x16, 0x26, 0x36};
const Bytes kH{0x17, 0x27, 0x37};
const Bytes kTail{0x0F, 0x0E, 0x0D};

// 24-bit, 5 x 4. A raw packet of 2 pixels, a run of 10 that gives 3 pixels to
// row 0, 5 to row 1 and 2 to row 2, a raw packet of 6 that gives 3 pixels to
// row 2 and 3 to row 3, and a run of 2 that ends row 3.
TgaFile packetsAcrossRows() {
    return runLengthImage(
        TGA_TYPE_TRUE_COLOR_RLE, 24, 5, 4,
        Join({{0x01}, kA, kB, {0x89}, kRun, {0x05}, kC, kD, kE, kF, kG, kH, {0x81}, kTail}));
}

const Bytes kPacketsAcrossRowsDecoded =
    Join({kA, kB, repeated(kRun, 3), repeated(kRun, 5), repeated(kRun, 2), kC, kD, kE, kF, kG, kH,
          repeated(kTail, 2)});

size_t fills(size_t bytes, size_t fillSize) {
    return (bytes + fillSize - 1) / fillSize;
}

}  // namespace

TEST(RleDecode, PacketsGoOnAcrossTheEndOfARow) {
    LoadRun run(packetsAcrossRows().Build());
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    ASSERT_EQ(run.rows.Rows().size(), 4u);
    EXPECT_EQ(run.rows.AllBytes(), kPacketsAcrossRowsDecoded);
    EXPECT_TRUE(run.CleanedUp());
}

// Fills of every size from 18 bytes up split each packet header, run value and
// raw packet at every place; the rows come out the same, with one read per fill
// and none after the last packet.
TEST(RleDecode, PacketsSplitAcrossFillsDecodeTheSame) {
    const TgaFile file = packetsAcrossRows();
    for (uint32_t fill = 18; fill <= file.pixels.size() + 1; ++fill) {
        SCOPED_TRACE("fills of " + std::to_string(fill) + " bytes");
        LoadRun run(file.Build());
        run.host.LimitReads(fill);
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_EQ(run.rows.AllBytes(), kPacketsAcrossRowsDecoded);
        EXPECT_EQ(run.ReadsAfterHeader().size(), fills(file.pixels.size(), fill));
    }
}

// A run value split at the end of a real fill: the buffer of 128 bytes, the
// smallest that memory pressure leaves.
TEST(RleDecode, RunValueSplitAtTheEndOfTheSmallestBuffer) {
    // 24-bit, 2 x 22. Raw packets of 39, 1 and 1 pixels fill bytes 0 to 125;
    // the run header is byte 126 and its value bytes 127 to 129.
    Bytes rawPixels;
    for (size_t i = 0; i < 41 * 3; ++i) rawPixels.push_back(static_cast<uint8_t>(i));
    const Bytes packets = Join({{0x26},
                                Bytes(rawPixels.begin(), rawPixels.begin() + 117),
                                {0x00},
                                Bytes(rawPixels.begin() + 117, rawPixels.begin() + 120),
                                {0x00},
                                Bytes(rawPixels.begin() + 120, rawPixels.end()),
                                {0x82},
                                kRun});
    ASSERT_EQ(packets.size(), 130u);
    LoadRun run(runLengthImage(TGA_TYPE_TRUE_COLOR_RLE, 24, 2, 22, packets).Build());
    run.bitmap.BitsPerPixel = 8;  // a row buffer of 18 bytes
    ImgFailAllocationsFrom(129);
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    EXPECT_EQ(run.rows.AllBytes(), Join({rawPixels, repeated(kRun, 3)}));
    const std::vector<IoCall> reads = run.ReadsAfterHeader();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].amount, 128);
    EXPECT_EQ(reads[0].result, 128);
    EXPECT_EQ(reads[1].result, 2);
    EXPECT_TRUE(run.CleanedUp());
}

// A file whose last packet ends exactly where the data ends loads, also when
// that packet reaches into the last row.
TEST(RleDecode, DataEndingWithTheLastPacketIsComplete) {
    LoadRun run(runLengthImage(TGA_TYPE_GREY_RLE, 8, 4, 2, {0x87, 0x05}).Build());
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    ASSERT_EQ(run.rows.Rows().size(), 2u);
    EXPECT_EQ(run.rows.Rows()[0].bytes, Bytes(4, 5));
    EXPECT_EQ(run.rows.Rows()[1].bytes, Bytes(4, 5));
    EXPECT_EQ(run.ReadsAfterHeader().size(), 1u);
}

TEST(RleDecode, DataEndingInsideARowFailsAfterTheCompleteRows) {
    struct EarlyEndCase {
        const char* what;
        Bytes packets;
    };
    // 24-bit, 2 x 3: row 0 is complete in every case, row 1 never is.
    const Bytes row0 = Join({{0x81}, kA});
    const EarlyEndCase cases[] = {
        {"no packet header for row 1", row0},
        {"a run header without its value", Join({row0, {0x81}})},
        {"half a run value", Join({row0, {0x81, 0x01, 0x02}})},
        {"a raw packet cut short", Join({row0, {0x01}, kB, {0x01}})},
        {"a raw packet of row 1 without a byte", Join({row0, {0x00}})},
    };
    for (const EarlyEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t fill : {0u, 18u}) {
            LoadRun run(runLengthImage(TGA_TYPE_TRUE_COLOR_RLE, 24, 2, 3, c.packets).Build());
            run.host.LimitReads(fill);
            EXPECT_EQ(run.Load(), RESULT_READ_FAILED);
            ASSERT_EQ(run.rows.Rows().size(), 1u);
            EXPECT_EQ(run.rows.Rows()[0].bytes, repeated(kA, 2));
            EXPECT_TRUE(run.CleanedUp());
        }
    }
}

// The last fill is short: what an earlier, full fill left behind it in the
// buffer is never taken for packets.
TEST(RleDecode, BytesPastAShortFillAreNeverDecoded) {
    // 8-bit, 1 pixel wide: each row is a raw packet of one pixel (0x00, v).
    Bytes packets;
    for (size_t row = 0; row < 1029; ++row)
        packets.insert(packets.end(), {0x00, static_cast<uint8_t>(row)});
    LoadRun run(runLengthImage(TGA_TYPE_GREY_RLE, 8, 1, 1100, packets).Build());
    run.request.BufferSize = 2048;
    EXPECT_EQ(run.Load(), RESULT_READ_FAILED);
    EXPECT_EQ(run.rows.Rows().size(), 1029u);
    const std::vector<IoCall> reads = run.ReadsAfterHeader();
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].result, 2048);
    EXPECT_EQ(reads[1].result, 10);
    EXPECT_EQ(reads[2].result, 0);
    EXPECT_TRUE(run.CleanedUp());
}

TEST(RleDecode, RowsOfWidthZeroTakeNoPacket) {
    LoadRun run(runLengthImage(TGA_TYPE_TRUE_COLOR_RLE, 24, 0, 5, {}).Build());
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    EXPECT_EQ(run.rows.Rows().size(), 5u);
    EXPECT_TRUE(run.ReadsAfterHeader().empty());
}

// Runs of every length at every pixel size up to 4 bytes and one wider, each
// row a raw pixel, a run and a raw pixel, read whole and in fills of 19 bytes
// that split packets at ever other places.
TEST(RleDecode, RunsOfEveryLengthHoldTheirPixelExactly) {
    struct PixelCase {
        uint8_t imageType;
        uint8_t depth;
    };
    for (const PixelCase pixel : {PixelCase{11, 8}, PixelCase{10, 16}, PixelCase{10, 24},
                                  PixelCase{10, 32}, PixelCase{10, 40}}) {
        SCOPED_TRACE("depth " + std::to_string(pixel.depth));
        const size_t pixelBytes = pixel.depth / 8u;
        Bytes value, before, after;
        for (size_t i = 0; i < pixelBytes; ++i) {
            value.push_back(static_cast<uint8_t>(0xA0 + i));
            before.push_back(static_cast<uint8_t>(0x10 + i));
            after.push_back(static_cast<uint8_t>(0x20 + i));
        }
        Bytes packets, decoded;
        for (uint8_t run = 1; run <= 128; ++run) {
            packets.insert(packets.end(), {0x00});
            const Bytes rowPackets =
                Join({before, {static_cast<uint8_t>(0x80 + run - 1)}, value, {0x00}, after});
            packets.insert(packets.end(), rowPackets.begin(), rowPackets.end());
            const Bytes rowPixels = Join({before, repeated(value, run), after});
            decoded.insert(decoded.end(), rowPixels.begin(), rowPixels.end());
            // Every row is as wide as the longest: the rest is one run of zeros.
            const Bytes padding =
                Join({{static_cast<uint8_t>(0x80 + 128 - run)}, Bytes(pixelBytes)});
            packets.insert(packets.end(), padding.begin(), padding.end());
            const Bytes zeros(pixelBytes * (129 - run));
            decoded.insert(decoded.end(), zeros.begin(), zeros.end());
        }
        for (uint32_t fill : {0u, 19u}) {
            SCOPED_TRACE("fills of " + std::to_string(fill) + " bytes");
            LoadRun run(runLengthImage(pixel.imageType, pixel.depth, 131, 128, packets).Build());
            run.bitmap.BitsPerPixel = 8;
            run.host.LimitReads(fill);
            ASSERT_EQ(run.Load(), RESULT_SUCCESS);
            EXPECT_EQ(run.rows.AllBytes(), decoded);
        }
    }
}

// A depth of 255 bits is 32 bytes per pixel; a run holds one such pixel.
TEST(RleDecode, RunValueHoldsTheWidestPixel) {
    for (uint8_t depth : {uint8_t{255}, uint8_t{200}, uint8_t{33}}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const size_t pixelBytes = TgaBytesOfBits(depth);
        Bytes value(pixelBytes), raw(pixelBytes);
        for (size_t i = 0; i < pixelBytes; ++i) {
            value[i] = static_cast<uint8_t>(0xC0 + i);
            raw[i] = static_cast<uint8_t>(i);
        }
        LoadRun run(
            runLengthImage(TGA_TYPE_TRUE_COLOR_RLE, depth, 4, 1, Join({{0x82}, value, {0x00}, raw}))
                .Build());
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_EQ(run.rows.AllBytes(), Join({repeated(value, 3), raw}));
        EXPECT_TRUE(run.CleanedUp());
    }
}

// 20000 bytes of packets read through the buffer the size rule gives.
TEST(RleDecode, ReadBufferSizeIsBoundedAndHalvedWhenMemoryIsShort) {
    struct SizeCase {
        uint32_t bufferSize;
        uint32_t failFrom;  // every allocation from this size fails (0: none)
        uint32_t expected;
    };
    const SizeCase cases[] = {
        {0, 0, 2048},     {100, 0, 2048},     {2047, 0, 2048},    {2048, 0, 2048},
        {5000, 0, 5000},  {8192, 0, 8192},    {100000, 0, 8192},  {0, 2048, 1024},
        {2048, 513, 512}, {5000, 5000, 2500}, {100000, 256, 128}, {0, 129, 128},
    };
    Bytes packets;
    for (size_t row = 0; row < 10000; ++row)
        packets.insert(packets.end(), {0x87, static_cast<uint8_t>(row)});
    const Bytes file = runLengthImage(TGA_TYPE_GREY_RLE, 8, 8, 10000, packets).Build();
    for (const SizeCase& c : cases) {
        SCOPED_TRACE("BufferSize " + std::to_string(c.bufferSize) + ", failing from " +
                     std::to_string(c.failFrom));
        LoadRun run(file);
        run.request.BufferSize = c.bufferSize;
        ImgFailAllocationsFrom(c.failFrom);
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_EQ(run.rows.Rows().size(), 10000u);
        const std::vector<IoCall> reads = run.ReadsAfterHeader();
        EXPECT_EQ(reads.size(), fills(packets.size(), c.expected));
        for (const IoCall& read : reads) EXPECT_EQ(read.amount, c.expected);
        EXPECT_TRUE(run.CleanedUp());
    }
}

TEST(RleDecode, NoReadBufferOfTheSmallestSizeIsAFailure) {
    LoadRun run(runLengthImage(TGA_TYPE_GREY_RLE, 8, 4, 2, {0x87, 0x05}).Build());
    ImgFailAllocationsFrom(128);
    EXPECT_EQ(run.Load(), RESULT_FAILURE);
    EXPECT_TRUE(run.rows.Rows().empty());
    EXPECT_TRUE(run.CleanedUp());
}
