// fltLoad on the TGA files that other programs wrote: every file loads whole,
// uncompressed rows are the file's pixel bytes, and each run-length file
// decodes to the same rows and palette as its uncompressed twin.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/corpus_files.h"
#include "tests/support/load_run.h"

namespace {

// The pixel section of an uncompressed file, found from its header: behind
// the image ID and the colour map, Height rows long.
Bytes uncompressedPixels(const Bytes& file) {
    const TgaHeader header = TgaHeaderOf(file);
    // The map counts whenever ColorMapType is 1, whatever the image type: a true-colour file may
    // carry a map it does not use, and its pixels still lie behind it. With no image ID and 256
    // entries of 24 bits, the pixels start at 18 + 0 + 768 = 786.
    const size_t mapBytes = header.ColorMapType == 1
                                ? header.ColorMapLength * TgaBytesOfBits(header.ColorMapEntrySize)
                                : 0;
    const size_t start = TGA_HEADER_BYTES + header.IdLength + mapBytes;
    // The length comes from the header and not from the end of the file, so anything stored behind
    // the pixels stays out of the comparison. The file must hold all these bytes.
    const size_t length = FileRowBytes(file) * header.Height;
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                 file.begin() + static_cast<std::ptrdiff_t>(start + length));
}

bool runLength(const Bytes& file) {
    return TgaIsRunLengthType(TgaHeaderOf(file).ImageType);
}

}  // namespace

TEST(CorpusLoad, EveryFileLoadsWithEveryRow) {
    REQUIRE_CORPUS();
    const std::vector<std::string> names = CorpusTgaFiles();
    // With no names the loop would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Bytes file = ReadCorpusFile(name);
        ASSERT_GE(file.size(), std::size_t{TGA_HEADER_BYTES});
        const size_t height = TgaHeaderOf(file).Height;
        // A buffer of one byte makes a fill of every byte of uncompressed data.
        for (uint32_t bufferSize : {4096u, 1u}) {
            SCOPED_TRACE("BufferSize " + std::to_string(bufferSize));
            LoadRun run(file);
            run.request.BufferSize = bufferSize;
            ASSERT_EQ(run.Load(), RESULT_SUCCESS);
            EXPECT_TRUE(run.CleanedUp());
            const std::vector<DeliveredRow>& rows = run.rows.Rows();
            // The count is settled before front() and back(), which need at least one row. In an
            // image one row high both give the same row, which then carries ROW_FIRST and ROW_LAST
            // together, so each flag is masked out before it is compared.
            ASSERT_EQ(rows.size(), height);
            EXPECT_EQ(rows.front().flags & ROW_FIRST, ROW_FIRST);
            EXPECT_EQ(rows.back().flags & ROW_LAST, ROW_LAST);
            EXPECT_EQ(rows.back().rowNumber, static_cast<int32_t>(height - 1));
            // A run-length file stores packets, which cannot be compared with rows directly; the
            // twins below check its decoded bytes.
            if (!runLength(file)) {
                EXPECT_TRUE(run.rows.AllBytes() == uncompressedPixels(file));
            }
        }
    }
}

TEST(CorpusLoad, RunLengthFilesDecodeLikeTheirUncompressedTwins) {
    REQUIRE_CORPUS();
    // gimp/200x32_rgb_tl_raw.tga is run-length encoded despite its name, so it cannot serve as an
    // uncompressed twin.
    const char* const twins[][2] = {
        {"conformance/cbw8.tga", "conformance/ubw8.tga"},
        {"conformance/ccm8.tga", "conformance/ucm8.tga"},
        {"conformance/ctc24.tga", "conformance/utc24.tga"},
        {"gimp/1x1_l_bl_rle.tga", "gimp/1x1_l_bl_raw.tga"},
        {"gimp/200x32_l_bl_rle.tga", "gimp/200x32_l_bl_raw.tga"},
        {"gimp/200x32_l_tl_rle.tga", "gimp/200x32_l_tl_raw.tga"},
        {"gimp/200x32_la_bl_rle.tga", "gimp/200x32_la_bl_raw.tga"},
        {"gimp/200x32_la_tl_rle.tga", "gimp/200x32_la_tl_raw.tga"},
        {"gimp/200x32_p_bl_rle.tga", "gimp/200x32_p_bl_raw.tga"},
        {"gimp/200x32_p_tl_rle.tga", "gimp/200x32_p_tl_raw.tga"},
        {"gimp/200x32_rgb_bl_rle.tga", "gimp/200x32_rgb_bl_raw.tga"},
        {"gimp/200x32_rgba_bl_rle.tga", "gimp/200x32_rgba_bl_raw.tga"},
        {"gimp/200x32_rgba_tl_rle.tga", "gimp/200x32_rgba_tl_raw.tga"},
    };
    for (const auto& twin : twins) {
        SCOPED_TRACE(std::string(twin[0]) + " and " + twin[1]);
        LoadRun encoded(ReadCorpusFile(twin[0]));
        LoadRun plain(ReadCorpusFile(twin[1]));
        ASSERT_EQ(encoded.Load(), RESULT_SUCCESS);
        ASSERT_EQ(plain.Load(), RESULT_SUCCESS);
        EXPECT_TRUE(encoded.rows.AllBytes() == plain.rows.AllBytes());
        EXPECT_EQ(encoded.bitmap.PaletteCount, plain.bitmap.PaletteCount);
        const std::vector<PaletteEntry> a = encoded.Palette(), b = plain.Palette();
        ASSERT_EQ(a.size(), b.size());
        // The sizes must already be equal, as memcmp reads a.size() entries from both. Images
        // without a palette skip the call, because data() of an empty vector may be null.
        EXPECT_TRUE(a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
        // The origin does not show in the row bytes, so it is compared separately.
        EXPECT_EQ(encoded.bitmap.ViewPerspective, plain.bitmap.ViewPerspective);
    }
}
