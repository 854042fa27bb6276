// Files cut short, loaded partially: the rows the file holds whole come out
// as they do from the uncut file, the rest are 0 (transparent in RGBA), the
// outcome counts the stored rows present and warns once. Without partial the
// same files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/files/memory_files.h"
#include "host/module/plain_words.h"
#include "host/tga/tga_loader.h"
#include "tests/support/module_under_test.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

// Builds noise pictures as TGA files in memory, cuts them at chosen bytes and checks what a
// partial load makes of each. MakeFile returns the file with the offset at which each stored row
// ends, so a test can pick a cut by row and work out how many rows survive it. Load puts the bytes
// into fresh memory files and returns outcome and image together. The uncut file's load is the
// reference the partial loads are compared with. The last test loads into rows the caller owns
// instead of an image.
constexpr uint16_t kWidth = 300;  // three packets a row
// Enough rows for three bands of RGBA (host/tga/tga_row_bands.h), which a
// cut file must not be loaded in.
constexpr uint16_t kHeight = 1400;

// The generator relies on uint32_t wrapping round. One seed gives the same bytes on every run, so
// a failure can be repeated.
Bytes Noise(std::size_t count, uint32_t seed) {
    Bytes bytes(count);
    for (uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods, which could make rows look alike and hide a misplaced one.
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// A file and where each stored row's data ends in it.
struct CutFile {
    Bytes bytes;
    // Offsets count from the start of the file and are indexed in stored order, not from the top
    // of the picture.
    std::vector<std::size_t> rowEnds;
};

// Raw rows, or run-length rows of raw and run packets in turn, none crossing a row.
CutFile MakeFile(uint8_t imageType, uint8_t depth, uint8_t descriptor) {
    TgaFile file;
    file.imageType = imageType;
    file.pixelDepth = depth;
    // The low four bits of the descriptor give the number of alpha bits per pixel, so 32-bit files
    // declare 8.
    file.imageDescriptor = descriptor | (depth == 32 ? 8 : 0);
    file.width = kWidth;
    file.height = kHeight;
    file.imageId = "cut";
    const std::size_t pixelBytes = depth / 8;
    const Bytes pixels = Noise(std::size_t{kWidth} * kHeight * pixelBytes, depth + descriptor);
    std::vector<std::size_t> rowEnds;
    for (uint16_t row = 0; row < kHeight; ++row) {
        const auto rowStart =
            pixels.begin() + static_cast<std::ptrdiff_t>(row * kWidth * pixelBytes);
        if (!TgaIsRunLengthType(imageType)) {
            file.pixels.insert(file.pixels.end(), rowStart, rowStart + kWidth * pixelBytes);
        } else {
            // The packet counter starts again with each row, so a 300-pixel row is a raw packet of
            // 128, a run of 128 and a raw packet of 44. At 24 bits that is 385 + 4 + 133 = 522
            // bytes.
            for (uint32_t x = 0, packet = 0; x < kWidth; ++packet) {
                const uint32_t count = std::min<uint32_t>(128, kWidth - x);
                const auto at = rowStart + static_cast<std::ptrdiff_t>(x * pixelBytes);
                if (packet % 2 == 0) {
                    // A packet header stores the count less one: 127 for 128 pixels, 43 for the
                    // last 44.
                    file.pixels.push_back(static_cast<uint8_t>(count - 1));
                    file.pixels.insert(file.pixels.end(), at, at + count * pixelBytes);
                } else {
                    // The high bit marks a run, so 128 equal pixels start with 0xFF and one pixel
                    // value follows. The noise of the other 127 pixels goes unused, which is why
                    // the tests compare with the uncut load and not with the noise.
                    file.pixels.push_back(static_cast<uint8_t>(0x80 | (count - 1)));
                    file.pixels.insert(file.pixels.end(), at, at + pixelBytes);
                }
                x += count;
            }
        }
        rowEnds.push_back(file.pixels.size());
    }
    const std::size_t start = TGA_HEADER_BYTES + file.imageId.size();
    // The ends were counted within the pixel data. The header's 18 bytes and the 3 of the image ID
    // move them to file offsets; there is no colour map to add.
    for (std::size_t& end : rowEnds) end += start;
    return CutFile{file.Build(), rowEnds};
}

struct Loaded {
    TgaLoadOutcome outcome;
    RgbaImage image;
};

// The outcome comes back whether or not the load succeeded, so callers must check the status
// before they use the image.
Loaded Load(const Bytes& bytes, bool partial, unsigned threads = 1) {
    MemoryFiles files;
    files.Put("cut.tga", bytes);
    ThreadContext host = files.Context();
    TgaLoadOptions options;
    options.partial = partial;
    options.threads = threads;
    Loaded loaded;
    loaded.outcome = LoadTga(Module(), host, "cut.tga", loaded.image, options);
    return loaded;
}

struct Kind {
    const char* what;
    uint8_t imageType;
    uint8_t depth;
    uint8_t descriptor;
};

// Raw and run-length files each appear with both row orders and both depths, without running all
// eight combinations.
const Kind kKinds[] = {
    {"raw 24-bit bottom-left", TGA_TYPE_TRUE_COLOR, 24, 0},
    {"raw 32-bit top-left", TGA_TYPE_TRUE_COLOR, 32, TGA_DESCRIPTOR_TOP_FIRST},
    {"run-length 24-bit top-left", TGA_TYPE_TRUE_COLOR_RLE, 24, TGA_DESCRIPTOR_TOP_FIRST},
    {"run-length 32-bit bottom-left", TGA_TYPE_TRUE_COLOR_RLE, 32, 0},
};

}  // namespace

TEST(TgaCutShortLoad, TheRowsPresentAreTheUncutFilesAndTheRestTransparent) {
    for (const Kind& kind : kKinds) {
        const CutFile file = MakeFile(kind.imageType, kind.depth, kind.descriptor);
        // Loaded without partial, so the reference comes from the ordinary path.
        const Loaded uncut = Load(file.bytes, false);
        ASSERT_TRUE(uncut.outcome.status.Ok()) << kind.what << ": " << uncut.outcome.status.message;
        const bool topFirst = kind.descriptor & TGA_DESCRIPTOR_TOP_FIRST;
        // Cut within the first row, at a row's end, within a packet, one byte short.
        for (const std::size_t cut : {file.rowEnds[0] - 5, file.rowEnds[12], file.rowEnds[25] + 40,
                                      file.rowEnds[kHeight - 1] - 1}) {
            const std::string what = std::string(kind.what) + ", cut at " + std::to_string(cut);
            const Bytes cutBytes(file.bytes.begin(), file.bytes.begin() + cut);
            // A cut exactly at a row's end is refused too: whole rows alone do not make a whole
            // file.
            EXPECT_EQ(Load(cutBytes, false).outcome.status.result, RESULT_READ_FAILED) << what;

            // One thread and three must give the same picture, count and warning.
            for (const unsigned threads : {1u, 3u}) {
                const Loaded part = Load(cutBytes, true, threads);
                ASSERT_TRUE(part.outcome.status.Ok())
                    << what << ": " << part.outcome.status.message;
                // A row counts only if its last byte is before the cut, hence <= on an end offset.
                // The four cuts leave 0, 13, 26 and 1399 rows.
                const auto present = static_cast<int32_t>(
                    std::count_if(file.rowEnds.begin(), file.rowEnds.end(),
                                  [cut](std::size_t end) { return end <= cut; }));
                EXPECT_TRUE(part.outcome.cutShort) << what;
                EXPECT_EQ(part.outcome.storedRowsPresent, present) << what;
                // Comparing the whole list also proves that there is just one warning, even with
                // three threads.
                EXPECT_EQ(part.outcome.warnings,
                          std::vector<std::string>{
                              Grouped(static_cast<uint64_t>(present)) + " of " + Grouped(kHeight) +
                              " stored rows present; the rest left transparent"})
                    << what;
                // The picture keeps its declared height however few rows are present; the row loop
                // below needs that to stay within the image.
                ASSERT_EQ(part.image.height, kHeight) << what;
                for (int32_t stored = 0; stored < kHeight; ++stored) {
                    // Bottom-left files store the bottom row first, so stored row 0 is y 1399 and
                    // the missing rows are at the top of the picture.
                    const int32_t y = topFirst ? stored : kHeight - 1 - stored;
                    const uint8_t* row = part.image.Row(y);
                    if (stored < present) {
                        EXPECT_EQ(std::memcmp(row, uncut.image.Row(y), part.image.RowBytes()), 0)
                            << what << ", stored row " << stored;
                    } else {
                        EXPECT_TRUE(std::all_of(row, row + part.image.RowBytes(),
                                                [](uint8_t byte) { return byte == 0; }))
                            << what << ", stored row " << stored;
                    }
                }
            }
        }
    }
}

TEST(TgaCutShortLoad, AWholeFileLoadsPartiallyAsItLoadsWhole) {
    const CutFile file = MakeFile(TGA_TYPE_TRUE_COLOR_RLE, 24, 0);
    const Loaded whole = Load(file.bytes, true);
    ASSERT_TRUE(whole.outcome.status.Ok()) << whole.outcome.status.message;
    EXPECT_FALSE(whole.outcome.cutShort);
    EXPECT_EQ(whole.outcome.storedRowsPresent, kHeight);
    EXPECT_TRUE(whole.outcome.warnings.empty());
}

TEST(TgaCutShortLoad, AFileEndingBeforeItsPixelDataIsStillRefused) {
    CutFile file = MakeFile(TGA_TYPE_TRUE_COLOR, 24, 0);
    // Within the image ID.
    const Bytes inId(file.bytes.begin(), file.bytes.begin() + TGA_HEADER_BYTES + 1);
    // The file is the 18-byte header and one byte of the ID. Partial loading forgives missing
    // rows, not missing data ahead of them.
    const Loaded loaded = Load(inId, true);
    EXPECT_EQ(loaded.outcome.status.result, RESULT_READ_FAILED);
    EXPECT_EQ(loaded.outcome.status.message, "image ID: 3 bytes declared, the file ends after 1");
    EXPECT_TRUE(loaded.image.pixels.empty());
}

TEST(TgaCutShortLoad, ARowsTargetOfOneBytePixelsGetsTheStoredIndices) {
    TgaFile file;
    file.imageType = TGA_TYPE_GREY;
    file.pixelDepth = 8;
    file.imageDescriptor = TGA_DESCRIPTOR_TOP_FIRST;
    file.width = 4;
    file.height = 3;
    file.pixels = {1, 2, 3, 4, 5, 6, 7, 8};  // two rows of three
    MemoryFiles files;
    files.Put("grey.tga", file.Build());
    ThreadContext host = files.Context();
    TgaDescription description;
    // The description has to be read first, as LoadTgaInto takes it as an argument.
    ASSERT_TRUE(DescribeTga(Module(), host, "grey.tga", description).Ok());
    // The 0xEE filling shows that the loader itself clears the row the file lacks; with zeros here
    // the last check would prove nothing.
    std::vector<uint8_t> first(4, 0xEE), second(4, 0xEE), third(4, 0xEE);
    uint8_t* const table[] = {first.data(), second.data(), third.data()};
    TgaLoadOptions options;
    options.partial = true;
    const TgaLoadOutcome outcome =
        LoadTgaInto(Module(), host, "grey.tga", description,
                    {PictureRows::Listed(table, 4, 3, 1), TgaPixelFormat::Single}, options);
    ASSERT_TRUE(outcome.status.Ok()) << outcome.status.message;
    EXPECT_EQ(outcome.storedRowsPresent, 2);
    EXPECT_EQ(outcome.warnings,
              std::vector<std::string>{"2 of 3 stored rows present; the rest left 0"});
    EXPECT_EQ(first, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(second, (std::vector<uint8_t>{5, 6, 7, 8}));
    EXPECT_EQ(third, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(outcome.palette[7].Red, 7);  // the grey ramp

    // A target of 4 x 2 for the 4 x 3 file, given without a pixel format, is a bad parameter even
    // with partial set.
    const TgaLoadOutcome misfit = LoadTgaInto(Module(), host, "grey.tga", description,
                                              {PictureRows::Listed(table, 4, 2, 1)}, options);
    EXPECT_EQ(misfit.status.result, RESULT_BAD_PARAMETER);
}
