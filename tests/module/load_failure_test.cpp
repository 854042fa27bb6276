// Every way out of fltLoad: refused requests and files, failed allocations,
// and callbacks that end the load. Each closes what it opened and gives back
// every block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "tests/support/load_run.h"
#include "tests/support/tga_builder.h"

namespace {

// 8-bit grey, 4 x 50: uncompressed, or one run packet per row.
TgaFile greyImage(bool runLength) {
    TgaFile file;
    file.imageType = runLength ? 11 : 3;
    file.pixelDepth = 8;
    file.width = 4;
    file.height = 50;
    for (uint8_t row = 0; row < 50; ++row) {
        if (runLength) {
            // 0x83 is the run bit 0x80 plus the count minus one, so these two bytes expand to four
            // pixels of value row. That equals the four bytes the raw branch stores, which lets
            // both variants be checked against the same decoded pixels.
            file.pixels.insert(file.pixels.end(), {0x83, row});
        } else {
            file.pixels.insert(file.pixels.end(), 4, row);
        }
    }
    return file;
}

// The count must not exceed the file's size, or the end iterator would lie outside the vector.
Bytes firstBytes(const Bytes& file, size_t count) {
    return Bytes(file.begin(), file.begin() + count);
}

}  // namespace

// Each case runs a fresh LoadRun and checks three things together: the result code, that
// everything was released, and that neither a row nor a bitmap field came out of the refused load.
TEST(LoadFailure, RefusedRequestsAndFilesReturnTheirCodes) {
    struct RefusalCase {
        const char* what;
        int32_t targetBits;
        const char* fileName;  // the host has LoadRun::kFileName only
        Bytes file;
        int32_t result;
        size_t opens;  // 0: refused before the file is opened
    };
    // The altered files below start from the same readable image, so a refusal can be put down to
    // the fields that were changed.
    const Bytes good = greyImage(false).Build();
    TgaFile badType = greyImage(false);
    badType.imageType = 4;
    TgaFile badMapType = greyImage(false);
    badMapType.colorMapType = 2;
    TgaFile mapped16 = greyImage(false);
    mapped16.imageType = TGA_TYPE_COLOR_MAPPED;
    mapped16.pixelDepth = 16;
    // Map type 1 declares a colour map, so the refusal comes from the 16-bit depth and not from a
    // missing map.
    mapped16.colorMapType = 1;
    TgaFile longId = greyImage(false);
    longId.imageId = std::string(255, 'i');
    // The file keeps the 18 header bytes and 254 of the 255 ID bytes, so it ends one byte before
    // the ID does.
    const Bytes idCutShort = firstBytes(longId.Build(), 18 + 254);

    const char* const name = LoadRun::kFileName;
    // The first case is wrong in two ways, depth 2 and a null name, and expects the depth code;
    // this fixes the order of the two checks.
    const RefusalCase cases[] = {
        {"target depth 2, even without a file name", 2, nullptr, good, RESULT_BAD_BITS_PER_PIXEL,
         0},
        {"target depth 0", 0, name, good, RESULT_BAD_BITS_PER_PIXEL, 0},
        {"target depth 12", 12, name, good, RESULT_BAD_BITS_PER_PIXEL, 0},
        {"no file name", 8, nullptr, good, RESULT_NO_FILE_NAME, 0},
        {"a file the host does not have", 8, "absent.tga", good, RESULT_OPEN_FAILED, 1},
        {"17 bytes", 8, name, firstBytes(good, 17), RESULT_READ_FAILED, 1},
        {"empty file", 8, name, Bytes{}, RESULT_READ_FAILED, 1},
        {"image type 4", 8, name, badType.Build(), RESULT_BAD_FORMAT, 1},
        {"colour-map type 2", 8, name, badMapType.Build(), RESULT_BAD_FORMAT, 1},
        {"16-bit colour-mapped", 8, name, mapped16.Build(), RESULT_BAD_FORMAT, 1},
        {"image ID of 255 bytes cut short", 8, name, idCutShort, RESULT_READ_FAILED, 1},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadRun run(c.file);
        run.request.FileName = c.fileName;
        run.bitmap.BitsPerPixel = c.targetBits;
        // -5 is a marker: finding it unchanged after Load shows that a refusal leaves these fields
        // unwritten.
        run.bitmap.PaletteCount = -5;
        run.bitmap.ViewPerspective = -5;
        EXPECT_EQ(run.Load(), c.result);
        EXPECT_TRUE(run.CleanedUp());
        EXPECT_TRUE(run.rows.Rows().empty());
        EXPECT_EQ(run.bitmap.PaletteCount, -5);
        EXPECT_EQ(run.bitmap.ViewPerspective, -5);
        const std::vector<IoCall> opens = run.host.CallsOf(IoKind::Open);
        // Open attempts are counted, so the absent file also gives 1. The assertion must stop the
        // case on a mismatch because opens[0] is read below.
        ASSERT_EQ(opens.size(), c.opens);
        if (c.opens == 0) {
            // With a bad depth or no name the host must see no call of any kind, not merely no
            // open.
            EXPECT_TRUE(run.host.Calls().empty());
        } else {
            EXPECT_EQ(opens[0].amount, OPEN_READ_ONLY);
            EXPECT_EQ(opens[0].detail, PERMIT_READ);
        }
    }
}

// A load takes two blocks, the row buffer and then the read buffer, however
// many rows it delivers. Failing each in turn: the row buffer gives -1; the
// uncompressed read buffer gives 0; the run-length one is halved and the load
// goes on.
TEST(LoadFailure, EveryFailedAllocationIsCleanedUp) {
    struct SweepCase {
        const char* what;
        bool runLength;
        std::vector<int32_t> resultWhenFailing;  // by allocation, from the first
    };
    const SweepCase cases[] = {
        {"uncompressed", false, {RESULT_NO_MEMORY, RESULT_FAILURE}},
        {"run-length", true, {RESULT_NO_MEMORY, RESULT_SUCCESS}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TgaFile file = greyImage(c.runLength);
        uint32_t allocations = 0;
        {
            LoadRun run(file.Build());
            // The request counter runs on across loads, so only the difference around Load gives
            // this load's own count, here 2.
            const uint32_t before = ImgAllocationRequests();
            ASSERT_EQ(run.Load(), RESULT_SUCCESS);
            allocations = ImgAllocationRequests() - before;
            EXPECT_EQ(run.rows.AllBytes(), Bytes(greyImage(false).pixels));
        }
        // This must hold before the loop, since k - 1 indexes the expected results.
        ASSERT_EQ(allocations, c.resultWhenFailing.size());
        for (uint32_t k = 1; k <= allocations; ++k) {
            SCOPED_TRACE("failing allocation " + std::to_string(k));
            LoadRun run(file.Build());
            ImgFailAllocation(k);
            const int32_t result = run.Load();
            EXPECT_EQ(result, c.resultWhenFailing[k - 1]);
            EXPECT_TRUE(run.CleanedUp());
            // Both blocks are taken before the first row is delivered, so a load delivers either
            // all 50 rows or none. Run-length with k = 2 still delivers 50, from the halved
            // buffer.
            EXPECT_EQ(run.rows.Rows().size(), result == RESULT_SUCCESS ? 50u : 0u);
        }
    }
}

TEST(LoadFailure, CallbackResultOtherThanSuccessEndsTheLoadAtOnce) {
    struct AnswerCase {
        size_t call;
        int32_t answer;
    };
    // Calls count from 1. The answer 2 shows that a positive value other than success also stops
    // the load, and call 50 shows that the answer to the last row is still returned.
    const AnswerCase answers[] = {{1, 0}, {4, 0}, {4, -100}, {2, 2}, {50, -7}};
    for (bool runLength : {false, true}) {
        for (const AnswerCase& a : answers) {
            SCOPED_TRACE(std::string(runLength ? "run-length" : "uncompressed") + ", call " +
                         std::to_string(a.call) + " answers " + std::to_string(a.answer));
            LoadRun run(greyImage(runLength).Build());
            run.rows.AnswerAt(a.call, a.answer);
            EXPECT_EQ(run.Load(), a.answer);
            // The row whose callback gave the answer is counted too: stopping at call 4 leaves 4
            // rows collected.
            EXPECT_EQ(run.rows.Rows().size(), a.call);
            EXPECT_TRUE(run.CleanedUp());
        }
    }
}

// PixelDepth 0 would make every row empty, so the largest header "loads"
// 65535 rows of nothing: each image type is refused before any block is taken.
TEST(LoadFailure, PixelDepthZeroIsRefusedBeforeAnyAllocation) {
    for (uint8_t imageType : {1, 2, 3, 9, 10, 11}) {
        SCOPED_TRACE("image type " + std::to_string(imageType));
        TgaFile file;
        file.imageType = imageType;
        // The remainder is 1 for types 1 and 9 only, the colour-mapped pair; 10 and 11 leave 2 and
        // 3. Those two get a map of 2 entries of 3 bytes, 6 bytes in all, so a missing map cannot
        // explain their refusal; the others get an empty one.
        file.colorMapType = imageType % 8 == 1 ? 1 : 0;
        file.colorMapLength = file.colorMapType == 1 ? 2 : 0;
        file.colorMapEntrySize = 24;
        file.colorMap = Bytes(file.colorMapLength * 3, 0x40);
        file.pixelDepth = 0;
        file.width = 65535;
        file.height = 65535;
        LoadRun run(file.Build());
        run.bitmap.PaletteCount = -5;
        // Taken after LoadRun is built, so that blocks requested during setup are not charged to
        // Load.
        const uint32_t before = ImgAllocationRequests();
        EXPECT_EQ(run.Load(), RESULT_BAD_FORMAT);
        EXPECT_EQ(ImgAllocationRequests(), before);
        EXPECT_TRUE(run.rows.Rows().empty());
        EXPECT_EQ(run.bitmap.PaletteCount, -5);
        EXPECT_TRUE(run.CleanedUp());
    }
}
