// Run-length encoding of single rows, seen through fltSave of a one-row
// bitmap: each encoded row is exactly one write, right after the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>

#include "tests/support/bytes.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/save_host.h"

namespace {

constexpr uint8_t V = 'V', W = 'W', X = 'X', Y = 'Y', Z = 'Z';

// count copies of one pixel.
Bytes same(const Bytes& pixel, std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// count one-byte pixels, each unlike its neighbours.
Bytes distinct(std::size_t count, std::size_t from = 0) {
    Bytes out;
    for (std::size_t i = from; i < from + count; ++i) out.push_back(static_cast<uint8_t>(i));
    return out;
}

Bytes packet(uint8_t header, const Bytes& pixels) {
    return Join({{header}, pixels});
}

struct SavedRow {
    int32_t result;
    Bytes encoded;          // the file behind its header and colour map
    std::size_t rowWrites;  // writes after the header and colour map
};

SavedRow saveRow(const Bytes& pixels, int32_t bitsPerPixel) {
    MemoryHost host;
    const int32_t width = static_cast<int32_t>(pixels.size()) / (bitsPerPixel / 8);
    SaveHost bitmap(host, width, 1, bitsPerPixel);
    bitmap.SetRow(0, pixels);
    SaveRequest request = bitmap.Request("row.tga", FORMAT_TGA_RLE);
    const int32_t result = Module().Save(&request);
    const std::size_t headerWrites = bitsPerPixel == 8 ? 2 : 1;
    const std::size_t headerBytes = bitsPerPixel == 8 ? 18 + 768 : 18;
    const Bytes file = host.FileBytes("row.tga");
    const std::size_t writes = host.CallsOf(IoKind::Write).size();
    return {result,
            file.size() < headerBytes ? Bytes{} : Bytes(file.begin() + headerBytes, file.end()),
            writes < headerWrites ? 0 : writes - headerWrites};
}

struct EncoderCase {
    std::string what;
    int32_t bitsPerPixel;
    Bytes pixels;
    Bytes packets;
};

void expectEncoding(const EncoderCase& c) {
    SCOPED_TRACE(c.what);
    const SavedRow saved = saveRow(c.pixels, c.bitsPerPixel);
    EXPECT_EQ(saved.result, RESULT_SUCCESS);
    EXPECT_EQ(saved.rowWrites, 1u);
    EXPECT_EQ(saved.encoded, c.packets);
}

Bytes repeatedPackets(const Bytes& onePacket, std::size_t count) {
    return same(onePacket, count);
}

// The packets of a row, pixel by pixel from the rule itself: two or more equal
// neighbours are a run, the pixels between runs are raw, a raw last pixel
// gets a packet of its own, and no packet holds more than 128 pixels.
Bytes referencePackets(const Bytes& row, std::size_t pixelBytes) {
    const std::size_t pixels = row.size() / pixelBytes;
    const auto at = [&](std::size_t pixel) { return row.begin() + pixel * pixelBytes; };
    const auto equal = [&](std::size_t a, std::size_t b) {
        return std::equal(at(a), at(a) + pixelBytes, at(b));
    };
    Bytes out;
    const auto raw = [&](std::size_t first, std::size_t end) {
        for (std::size_t start = first; start < end; start += 128) {
            const std::size_t count = std::min<std::size_t>(128, end - start);
            out.push_back(static_cast<uint8_t>(count - 1));
            out.insert(out.end(), at(start), at(start + count));
        }
    };
    std::size_t rawStart = 0;
    std::size_t pixel = 0;
    while (pixel < pixels) {
        std::size_t end = pixel + 1;
        while (end < pixels && equal(end, pixel)) ++end;
        if (end - pixel < 2) {
            ++pixel;
            continue;
        }
        raw(rawStart, pixel);
        for (std::size_t left = end - pixel; left > 0;) {
            const std::size_t count = std::min<std::size_t>(128, left);
            out.push_back(static_cast<uint8_t>(0x80 | (count - 1)));
            out.insert(out.end(), at(pixel), at(pixel) + pixelBytes);
            left -= count;
        }
        rawStart = pixel = end;
    }
    if (rawStart < pixels) {
        raw(rawStart, pixels - 1);
        raw(pixels - 1, pixels);
    }
    return out;
}

// A row of stretches that are runs or pixels each unlike the one before,
// mostly a few pixels long, some past a packet; neighbours that differ do so
// in one byte, any of them, so that every byte of a pixel decides.
Bytes randomRow(std::mt19937& random, std::size_t pixels, std::size_t pixelBytes) {
    const auto below = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    Bytes row;
    Bytes pixel(pixelBytes, 0x40);
    const auto change = [&] { pixel[below(pixelBytes)] ^= static_cast<uint8_t>(1 + below(255)); };
    while (row.size() < pixels * pixelBytes) {
        const std::size_t length = below(8) == 0 ? 1 + below(300) : 1 + below(6);
        const bool run = below(2) == 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (!run || i == 0) change();
            row.insert(row.end(), pixel.begin(), pixel.end());
        }
    }
    row.resize(pixels * pixelBytes);
    return row;
}

}  // namespace

TEST(RleEncoder, EncodesRowsIntoPacketsThatNeverOutgrowTheirPixels) {
    const Bytes P = {0x10, 0x20, 0x30}, Q = {0x11, 0x22, 0x33};
    const Bytes A = {1, 2, 3, 4};
    const std::vector<EncoderCase> cases = {
        {"one pixel", 8, {V}, {0x00, V}},
        {"two equal", 8, {V, V}, {0x81, V}},
        {"two different", 8, {V, W}, {0x00, V, 0x00, W}},
        {"five equal", 8, {V, V, V, V, V}, {0x84, V}},
        {"five different", 8, {V, W, X, Y, Z}, {0x03, V, W, X, Y, 0x00, Z}},
        {"alternating", 8, {V, W, V, W, V, W, V, W}, {0x06, V, W, V, W, V, W, V, 0x00, W}},
        {"pairs", 8, {V, V, W, W, X, X}, {0x81, V, 0x81, W, 0x81, X}},
        {"run at the end", 8, {V, W, W}, {0x00, V, 0x81, W}},
        {"run in the middle", 8, {V, W, W, X}, {0x00, V, 0x81, W, 0x00, X}},
        {"raw, run, last", 8, {V, W, X, X, X, Y}, {0x01, V, W, 0x82, X, 0x00, Y}},
        {"run, then two singles", 8, {V, V, V, W, X}, {0x82, V, 0x00, W, 0x00, X}},
        {"run of 128", 8, same({V}, 128), {0xFF, V}},
        {"run of 129", 8, same({V}, 129), {0xFF, V, 0x80, V}},
        {"run of 130", 8, same({V}, 130), {0xFF, V, 0x81, V}},
        {"run of 256", 8, same({V}, 256), {0xFF, V, 0xFF, V}},
        {"run of 257", 8, same({V}, 257), {0xFF, V, 0xFF, V, 0x80, V}},
        {"128 different", 8, distinct(128),
         Join({packet(0x7E, distinct(127)), packet(0x00, distinct(1, 127))})},
        {"129 different", 8, distinct(129),
         Join({packet(0x7F, distinct(128)), packet(0x00, distinct(1, 128))})},
        {"130 different", 8, distinct(130),
         Join({packet(0x7F, distinct(128)), packet(0x00, distinct(1, 128)),
               packet(0x00, distinct(1, 129))})},
        {"four raw, then a run of 200",
         8,
         Join({{V, W, X, Y}, same({Z}, 200)}),
         {0x03, V, W, X, Y, 0xFF, Z, 0xC7, Z}},
        {"run of 32767", 8, same({V}, 32767), Join({repeatedPackets({0xFF, V}, 255), {0xFE, V}})},
        {"16 bits, two equal", 16, {1, 2, 1, 2}, {0x81, 1, 2}},
        {"24 bits, run and single", 24, Join({P, P, Q}), Join({packet(0x81, P), packet(0x00, Q)})},
        {"32 bits, one pixel", 32, A, Join({packet(0x00, A)})},
    };
    for (const EncoderCase& c : cases) expectEncoding(c);
}

// Runs and raw stretches of 32768 pixels and more still come out as packets
// of at most 128 pixels, as a header of up to 65535 pixels per row needs.
TEST(RleEncoder, CutsRunsAndRawStretchesBeyond32767PixelsIntoPackets) {
    const Bytes rawOf40000 = [] {
        Bytes out;  // 39999 pixels gathered, then the last one by itself
        for (std::size_t start = 0; start + 128 <= 39999; start += 128) {
            out = Join({out, packet(0x7F, distinct(128, start))});
        }
        return Join({out, packet(0x3E, distinct(63, 39936)), packet(0x00, distinct(1, 39999))});
    }();
    const std::vector<EncoderCase> cases = {
        {"run of 32768", 8, same({V}, 32768), repeatedPackets({0xFF, V}, 256)},
        {"run of 32769", 8, same({V}, 32769), Join({repeatedPackets({0xFF, V}, 256), {0x80, V}})},
        {"run of 65535", 8, same({V}, 65535), Join({repeatedPackets({0xFF, V}, 511), {0xFE, V}})},
        {"raw stretch of 40000", 8, distinct(40000), rawOf40000},
        {"raw stretch, then a run of 40000", 16, Join({{1, 0, 2, 0}, same({7, 7}, 40000)}),
         Join({packet(0x01, {1, 0, 2, 0}), repeatedPackets({0xFF, 7, 7}, 312), {0xBF, 7, 7}})},
    };
    for (const EncoderCase& c : cases) expectEncoding(c);
}

// Runs are measured 8 bytes at a time: a run must end exactly where a pixel
// first differs, in any of its bytes and at any place within a word, and
// also where the row ends.
TEST(RleEncoder, RunsEndAtTheirLastPixelWhereverItFallsInAWord) {
    for (const int32_t bitsPerPixel : {8, 16, 24, 32}) {
        const std::size_t pixelBytes = static_cast<std::size_t>(bitsPerPixel) / 8;
        const Bytes before(pixelBytes, 0x11);
        const Bytes inRun(pixelBytes, 0x40);
        for (uint8_t length = 2; length <= 20; ++length) {
            const Bytes run = packet(static_cast<uint8_t>(0x80 | (length - 1)), inRun);
            std::vector<EncoderCase> cases = {
                {"run to the row's end, " + std::to_string(length), bitsPerPixel,
                 Join({before, same(inRun, length)}), Join({packet(0x00, before), run})},
            };
            for (std::size_t differing = 0; differing < pixelBytes; ++differing) {
                Bytes after = inRun;
                after[differing] = 0x41;
                cases.push_back({"run of " + std::to_string(length) +
                                     ", then a pixel unlike it in byte " +
                                     std::to_string(differing),
                                 bitsPerPixel, Join({before, same(inRun, length), after}),
                                 Join({packet(0x00, before), run, packet(0x00, after)})});
            }
            for (const EncoderCase& c : cases) expectEncoding(c);
        }
    }
}

TEST(RleEncoder, RowOfNoBytesIsOneEmptyWrite) {
    MemoryHost host;
    SaveHost bitmap(host, 0, 1, 24);
    SaveRequest request = bitmap.Request("empty.tga", FORMAT_TGA_RLE);
    ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
    const std::vector<IoCall> writes = host.CallsOf(IoKind::Write);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].amount, 0);
    EXPECT_EQ(host.FileBytes("empty.tga").size(), 18u);
}

TEST(RleEncoder, MissingScratchMemoryWritesNothingAndKeepsNothing) {
    MemoryHost host;
    EnsureThreadContext(host);
    SaveHost bitmap(host, 3, 1, 24);
    SaveRequest request = bitmap.Request("scratch.tga", FORMAT_TGA_RLE);
    const uint32_t before = ImgAllocationRequests();
    ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
    // The work buffer, then the current pixel, the previous pixel and the raw buffer.
    ASSERT_EQ(ImgAllocationRequests() - before, 4u);

    const uint32_t blocks = ImgBlocksOutstanding();
    host.ClearCalls();
    ImgFailAllocation(4);
    EXPECT_EQ(Module().Save(&request), RESULT_NO_MEMORY);
    ImgClearFaults();
    EXPECT_EQ(ImgBlocksOutstanding(), blocks);
    EXPECT_EQ(host.CallsOf(IoKind::Write).size(), 1u);  // the header alone
    EXPECT_EQ(host.FileBytes("scratch.tga").size(), 18u);
    EXPECT_EQ(host.OpenHandles(), 0);
}

// Random rows of every pixel size, of every length up to 300 and of lengths
// about packet and word boundaries, against the rule applied pixel by pixel.
TEST(RleEncoder, RandomRowsEncodeAsThePacketRuleSays) {
    std::mt19937 random(20240601);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length <= 300; ++length) lengths.push_back(length);
    for (const std::size_t length : {383, 384, 385, 511, 512, 513, 1000, 4096, 5120}) {
        lengths.push_back(length);
    }
    for (const int32_t bitsPerPixel : {8, 16, 24, 32}) {
        const std::size_t pixelBytes = static_cast<std::size_t>(bitsPerPixel) / 8;
        for (const std::size_t length : lengths) {
            const Bytes row = randomRow(random, length, pixelBytes);
            expectEncoding(
                {std::to_string(length) + " pixels of " + std::to_string(bitsPerPixel) + " bits",
                 bitsPerPixel, row, referencePackets(row, pixelBytes)});
        }
    }
}
