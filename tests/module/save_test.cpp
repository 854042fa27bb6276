// The save operation through fltSave: the files it writes, the flags word,
// the host's answers, the row order and origin bits, and every way out.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "tests/support/bytes.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/save_host.h"

namespace {

const char kName[] = "out.tga";

// The open a save makes, in the Windows run-time numbering hosts implement.
constexpr int32_t kCreateFlags = OPEN_READ_WRITE | OPEN_CREATE;
// The tests below compare a save's open against these same constants, so a wrong number in them
// would pass unnoticed. Fixing the numbers at compile time stops the build instead.
static_assert(kCreateFlags == 0x0102 && PERMIT_WRITE == 0x0080, "the numbers hosts see");

// The clamp to the file's size keeps the copy inside a file shorter than a header. Such a file
// gives a shorter result, so a comparison fails rather than reading past the end.
Bytes headerOf(const Bytes& file) {
    return Bytes(file.begin(), file.begin() + std::min<std::size_t>(TGA_HEADER_BYTES, file.size()));
}

// The sizes each write asked for, in call order. A write that was cut short still shows its full
// size, as the expected 768 in ShortColourMapWriteEndsTheSave relies on.
std::vector<int64_t> writeAmounts(const MemoryHost& host) {
    std::vector<int64_t> amounts;
    for (const IoCall& call : host.CallsOf(IoKind::Write)) amounts.push_back(call.amount);
    return amounts;
}

// The host got its bitmap back once, after the file was closed, and every
// host function saw the arguments a host expects.
void expectHandedBack(const MemoryHost& host, const SaveHost& bitmap) {
    EXPECT_EQ(bitmap.Releases(), 1);
    // Guards the calls to back() below, which need a non-empty list. A fatal assertion in a helper
    // leaves only the helper, so the calling test runs on.
    ASSERT_FALSE(bitmap.Calls().empty());
    EXPECT_EQ(bitmap.Calls().back().step, SaveStep::Release);
    // The count was recorded when the host function was called, so zero here proves that the file
    // was closed before the bitmap was released. The check of OpenHandles at the end could not
    // tell that order.
    EXPECT_EQ(bitmap.Calls().back().openFiles, 0);
    for (const SaveCall& call : bitmap.Calls()) EXPECT_TRUE(call.argumentsExpected);
    EXPECT_EQ(host.OpenHandles(), 0);
}

// Checks each test for kernel blocks left behind, by comparing the outstanding count before and
// after. Tests that loop over cases build a host of their own for each, so that call lists, files
// and injected I/O failures start afresh.
class Save : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the count is taken, so that any blocks the thread's context needs belong to
        // the baseline and are not mistaken for a leak of the save.
        EnsureThreadContext(host);
        blocksBefore = ImgBlocksOutstanding();
    }
    void TearDown() override {
        // Allocation faults belong to the kernel and not to a host, so one still armed would reach
        // into the next test. Some tests leave the clearing to this line, and it also runs after a
        // failed ASSERT in the test body.
        ImgClearFaults();
        EXPECT_EQ(ImgBlocksOutstanding(), blocksBefore);
    }

    MemoryHost host;
    uint32_t blocksBefore = 0;
};

}  // namespace

TEST_F(Save, EightBitFileIsHeaderColourMapAndRows) {
    SaveHost bitmap(host, 3, 2, 8);
    SaveRequest request = bitmap.Request(kName);
    ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);

    Bytes colorMap;
    // Each entry goes to the file as three bytes, blue first, so the 768 bytes of the map are 256
    // entries.
    for (const PaletteEntry& entry : bitmap.Palette().Entries) {
        colorMap.insert(colorMap.end(), {entry.Blue, entry.Green, entry.Red});
    }
    const Bytes header = {0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x18, 0x00,
                          0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x08, 0x00};
    const Bytes file = host.FileBytes(kName);
    // 18 header bytes, 768 of colour map and two rows of 3 bytes: 18 + 768 + 6 = 792. Rows are not
    // padded to a multiple of four, or the file would be two bytes longer.
    EXPECT_EQ(file.size(), 792u);
    EXPECT_EQ(file, Join({header, colorMap, bitmap.Row(0), bitmap.Row(1)}));
    EXPECT_EQ(writeAmounts(host), (std::vector<int64_t>{18, 768, 3, 3}));
    const std::vector<IoCall> opens = host.CallsOf(IoKind::Open);
    ASSERT_EQ(opens.size(), 1u);
    // For an open, the recorded amount holds the flags and the detail holds the permission.
    EXPECT_EQ(opens[0].amount, kCreateFlags);
    EXPECT_EQ(opens[0].detail, PERMIT_WRITE);
    expectHandedBack(host, bitmap);
}

TEST_F(Save, TrueColourHeadersCarryNoColourMapAndNoAttributeBits) {
    struct Case {
        int32_t bitsPerPixel;
        int32_t format;
        Bytes header;
    };
    // Run-length files have 8 added to the image type in the third byte: 2 becomes 0x0A, and 1
    // becomes 9. The last byte stays 0 even at 32 bits, so the header announces no attribute bits
    // for the fourth byte of a pixel.
    const std::vector<Case> cases = {
        {24, FORMAT_TGA_RLE, {0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0x18, 0}},
        {32, FORMAT_TGA, {0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0x20, 0}},
        {32, FORMAT_TGA_RLE, {0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0x20, 0}},
        {16, FORMAT_TGA, {0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0x10, 0}},
        {8, FORMAT_TGA_RLE, {0, 1, 0x09, 0, 0, 0, 1, 0x18, 0, 0, 0, 0, 3, 0, 2, 0, 0x08, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bits, format " << c.format);
        MemoryHost io;
        SaveHost bitmap(io, 3, 2, c.bitsPerPixel);
        SaveRequest request = bitmap.Request(kName, c.format);
        ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
        EXPECT_EQ(headerOf(io.FileBytes(kName)), c.header);
        // One write for the header, one for an 8-bit colour map, one per row.
        EXPECT_EQ(io.CallsOf(IoKind::Write).size(), c.bitsPerPixel == 8 ? 4u : 3u);
    }
}

TEST_F(Save, EveryFormatButRunLengthIsUncompressed) {
    // An unlisted format is neither refused nor passed on to the file: each of these values must
    // give the same header, with image type 2, and plain rows.
    for (int32_t format : {FORMAT_TGA, 5, 0, 261, 263}) {
        SCOPED_TRACE(format);
        MemoryHost io;
        SaveHost bitmap(io, 2, 2, 24);
        SaveRequest request = bitmap.Request(kName, format);
        ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
        const Bytes header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
        EXPECT_EQ(io.FileBytes(kName), Join({header, bitmap.Row(0), bitmap.Row(1)}));
    }
}

// An unknown depth, a missing source or a missing host function: no host
// function is called, no file touched, and the flags word stays as it came.
TEST_F(Save, BadRequestIsRefusedBeforeAnythingHappens) {
    struct Case {
        const char* what;
        int32_t bitsPerPixel;
        void (*withhold)(SaveRequest&);
        int32_t result;
    };
    // The loop calls withhold for every case without a null check, so a case that withholds
    // nothing still needs a function.
    const auto keepAll = [](SaveRequest&) {};
    std::vector<Case> cases = {
        {"no source", 24, [](SaveRequest& r) { r.Bitmap = nullptr; }, RESULT_BAD_PARAMETER},
        {"no PrepareBitmap", 24, [](SaveRequest& r) { r.PrepareBitmap = nullptr; },
         RESULT_BAD_PARAMETER},
        {"no FetchRow", 24, [](SaveRequest& r) { r.FetchRow = nullptr; }, RESULT_BAD_PARAMETER},
        {"no ReleaseBitmap", 24, [](SaveRequest& r) { r.ReleaseBitmap = nullptr; },
         RESULT_BAD_PARAMETER},
    };
    // 0, 64 and -8 are whole multiples of 8, so a test for divisibility alone would let them
    // through. The depth has to be one of the known ones.
    for (int32_t depth : {15, 1, 0, 4, 33, 64, -8}) {
        cases.push_back({"unknown depth", depth, keepAll, RESULT_BAD_BITS_PER_PIXEL});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ", " << c.bitsPerPixel << " bits");
        MemoryHost io;
        SaveHost bitmap(io, 2, 2, c.bitsPerPixel);
        SaveRequest request = bitmap.Request(kName);
        // A value other than zero, so that a save that clears the word is caught as well as one
        // that adds to it.
        request.Flags = 0x5;
        c.withhold(request);
        EXPECT_EQ(Module().Save(&request), c.result);
        EXPECT_EQ(request.Flags, 0x5u);
        // Not even ReleaseBitmap is called here, because PrepareBitmap never ran. Once
        // PrepareBitmap has been called, a release is due even if it refused, as the tests below
        // expect.
        EXPECT_TRUE(bitmap.Calls().empty());
        EXPECT_TRUE(io.Calls().empty());
    }
}

TEST_F(Save, FlagsComeBackAsPrepareBitmapLeftThemWhateverFollows) {
    // Four ways for a save to end after PrepareBitmap was called. The flags have to reach the
    // request on each of them, not just on success.
    enum class Outcome { Saved, PrepareRefuses, CreateFails, FetchFails };
    for (int32_t bitsPerPixel : {8, 16, 24, 32}) {
        for (Outcome outcome :
             {Outcome::Saved, Outcome::PrepareRefuses, Outcome::CreateFails, Outcome::FetchFails}) {
            for (uint32_t added : {0u, 0x40u}) {
                SCOPED_TRACE(testing::Message()
                             << bitsPerPixel << " bits, outcome " << static_cast<int>(outcome)
                             << ", host adds " << added);
                MemoryHost io;
                SaveHost bitmap(io, 2, 2, bitsPerPixel);
                bitmap.PrepareAnswers(outcome == Outcome::PrepareRefuses ? 0 : 1, added);
                io.FailOpens(outcome == Outcome::CreateFails);
                // Fetches are counted from 1, so this fails the very first row. The file already
                // exists by then, which sets this outcome apart from CreateFails.
                if (outcome == Outcome::FetchFails) bitmap.FailFetch(1, -7);
                SaveRequest request = bitmap.Request(kName);
                request.Flags = 0x3;
                Module().Save(&request);
                // The save itself adds SAVE_FLAG_ABOVE_8BIT before its first host call when the
                // depth is above 8. With 24 bits and a host that adds 0x40, the word goes in as
                // 0x3 with that flag and comes back with 0x40 as well.
                const uint32_t handedIn = bitsPerPixel > 8 ? 0x3u | SAVE_FLAG_ABOVE_8BIT : 0x3u;
                EXPECT_EQ(bitmap.Calls().front().flags, handedIn);
                EXPECT_EQ(request.Flags, handedIn | added);
                expectHandedBack(io, bitmap);  // FetchRow and ReleaseBitmap saw the same word
            }
        }
    }
}

TEST_F(Save, PrepareBitmapResultsBelowOneEndTheSaveUnchanged) {
    struct Case {
        int32_t prepareResult;
        int32_t saveResult;
    };
    // The line runs between 0 and 1. Results of 0 and below come back as the save's own result,
    // down to INT32_MIN, while 2 and INT32_MAX merely mean go on and are not passed through.
    for (const Case c : {Case{0, 0}, Case{-3, -3}, Case{INT32_MIN, INT32_MIN},
                         Case{2, RESULT_SUCCESS}, Case{INT32_MAX, RESULT_SUCCESS}}) {
        SCOPED_TRACE(c.prepareResult);
        MemoryHost io;
        SaveHost bitmap(io, 2, 2, 24);
        bitmap.PrepareAnswers(c.prepareResult);
        SaveRequest request = bitmap.Request(kName);
        EXPECT_EQ(Module().Save(&request), c.saveResult);
        EXPECT_EQ(io.HasFile(kName), c.saveResult == RESULT_SUCCESS);
        EXPECT_EQ(bitmap.FetchedRows().size(), c.saveResult == RESULT_SUCCESS ? 2u : 0u);
        expectHandedBack(io, bitmap);
    }
}

// Rows are fetched upwards only for a bottom-left source; the origin bits
// follow the prepared view so that the file reads back as the bitmap looks.
TEST_F(Save, SourceViewOrdersTheRowsAndPreparedViewSetsTheOriginBits) {
    struct Case {
        int32_t sourceView;
        int32_t preparedView;
        std::vector<int32_t> rows;
        uint8_t imageDescriptor;
    };
    // A TGA file without origin bits is read bottom row first. A top-left source fetched as 2, 1,
    // 0 already comes bottom row first and needs no bit. A bottom-right source fetched in that
    // same order comes top row first, so it needs TGA_DESCRIPTOR_TOP_FIRST. In the last four
    // cases, unknown views set no bits, and an unknown source view is fetched downwards.
    const std::vector<Case> cases = {
        {VIEW_BOTTOM_LEFT, VIEW_BOTTOM_LEFT, {0, 1, 2}, 0x00},
        {VIEW_TOP_LEFT, VIEW_TOP_LEFT, {2, 1, 0}, 0x00},
        {VIEW_TOP_RIGHT, VIEW_TOP_RIGHT, {2, 1, 0}, TGA_DESCRIPTOR_RIGHT_TO_LEFT},
        {VIEW_BOTTOM_RIGHT,
         VIEW_BOTTOM_RIGHT,
         {2, 1, 0},
         TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT},
        {0, 0, {2, 1, 0}, 0x00},
        {5, VIEW_BOTTOM_LEFT, {2, 1, 0}, 0x00},
        {VIEW_BOTTOM_LEFT, -1, {0, 1, 2}, 0x00},
        {VIEW_BOTTOM_LEFT, 7, {0, 1, 2}, 0x00},
    };
    for (const Case& c : cases) {
        for (int32_t format : {FORMAT_TGA, FORMAT_TGA_RLE}) {
            SCOPED_TRACE(testing::Message() << "source view " << c.sourceView << ", prepared view "
                                            << c.preparedView << ", format " << format);
            MemoryHost io;
            SaveHost bitmap(io, 2, 3, 16, c.sourceView);
            // Set apart from the source view so that the two can disagree: the row order must
            // follow the source alone, and the origin bits the prepared view alone.
            bitmap.Prepared().ViewPerspective = c.preparedView;
            SaveRequest request = bitmap.Request(kName, format);
            ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
            EXPECT_EQ(bitmap.FetchedRows(), c.rows);
            const Bytes file = io.FileBytes(kName);
            ASSERT_GE(file.size(), std::size_t{TGA_HEADER_BYTES});
            EXPECT_EQ(file[TGA_IMAGE_DESCRIPTOR_OFFSET], c.imageDescriptor);
            // Only uncompressed rows stand in the file byte for byte as fetched. For run-length
            // files, the fetch order and the descriptor are what is checked.
            if (format == FORMAT_TGA) {
                EXPECT_EQ(file, Join({headerOf(file), bitmap.Row(c.rows[0]), bitmap.Row(c.rows[1]),
                                      bitmap.Row(c.rows[2])}));
            }
        }
    }
}

TEST_F(Save, HeightZeroWritesTheHeaderAlone) {
    for (int32_t bitsPerPixel : {8, 24}) {
        for (int32_t format : {FORMAT_TGA, FORMAT_TGA_RLE}) {
            SCOPED_TRACE(testing::Message() << bitsPerPixel << " bits, format " << format);
            MemoryHost io;
            SaveHost bitmap(io, 4, 0, bitsPerPixel);
            SaveRequest request = bitmap.Request(kName, format);
            ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
            EXPECT_TRUE(bitmap.FetchedRows().empty());
            // A height of zero is a valid image, unlike a negative one, and at 8 bits the colour
            // map is still written after the header.
            const std::vector<int64_t> expected =
                bitsPerPixel == 8 ? std::vector<int64_t>{18, 768} : std::vector<int64_t>{18};
            EXPECT_EQ(writeAmounts(io), expected);
            expectHandedBack(io, bitmap);
        }
    }
}

TEST_F(Save, FailedFetchLeavesTheRowsWrittenBeforeIt) {
    for (int32_t format : {FORMAT_TGA, FORMAT_TGA_RLE}) {
        SCOPED_TRACE(format);
        MemoryHost io;
        SaveHost bitmap(io, 3, 3, 24);
        // The number counts fetches from 1 and is not a row index: the second fetch, that of row
        // 1, fails. FetchedRows lists attempts, so row 1 appears there although only row 0 was
        // written.
        bitmap.FailFetch(2, RESULT_READ_FAILED);
        SaveRequest request = bitmap.Request(kName, format);
        EXPECT_EQ(Module().Save(&request), RESULT_READ_FAILED);
        EXPECT_EQ(bitmap.FetchedRows(), (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(io.CallsOf(IoKind::Write).size(), 2u);  // header and the first row
        if (format == FORMAT_TGA) {
            EXPECT_EQ(io.FileBytes(kName), Join({headerOf(io.FileBytes(kName)), bitmap.Row(0)}));
        }
        expectHandedBack(io, bitmap);
    }
}

TEST_F(Save, ShortColourMapWriteEndsTheSave) {
    SaveHost bitmap(host, 3, 2, 8);
    // At 8 bits the second write is the colour map, right after the header. The save has to stop
    // there, before it asks the host for a row.
    host.ShortenWrite(2);
    SaveRequest request = bitmap.Request(kName);
    EXPECT_EQ(Module().Save(&request), RESULT_WRITE_FAILED);
    EXPECT_EQ(writeAmounts(host), (std::vector<int64_t>{18, 768}));
    EXPECT_TRUE(bitmap.FetchedRows().empty());
    expectHandedBack(host, bitmap);
}

TEST_F(Save, MissingWorkBufferForTheSecondRowEndsTheSave) {
    SaveHost bitmap(host, 3, 2, 24);
    SaveRequest request = bitmap.Request(kName, FORMAT_TGA_RLE);
    const uint32_t before = ImgAllocationRequests();
    ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
    // The first save encodes two rows of equal width, so half of its allocations belong to each.
    const uint32_t perRow = (ImgAllocationRequests() - before) / 2;
    // What the file should hold when only the first row was written: the full file less half of
    // the bytes behind the header. This works only while both rows encode to the same length.
    const Bytes firstRowFile = [&] {
        Bytes file = host.FileBytes(kName);
        return Bytes(file.begin(), file.end() - (file.size() - 18) / 2);
    }();

    MemoryHost io;
    SaveHost again(io, 3, 2, 24);
    SaveRequest second = again.Request(kName, FORMAT_TGA_RLE);
    // The count starts at this call, so the failing request is the first one of the second row,
    // its work buffer. Row 1 has been fetched by then, but none of it may reach the file.
    ImgFailAllocation(perRow + 1);
    EXPECT_EQ(Module().Save(&second), RESULT_NO_MEMORY);
    EXPECT_EQ(again.FetchedRows(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(io.FileBytes(kName), firstRowFile);
    expectHandedBack(io, again);
}

// The work buffer is source Width + row bytes, and never less than the
// encoder's worst case when the host prepared a wider row than the source.
TEST_F(Save, WorkBufferFitsTheWorstCaseOfTheRowHandedToTheEncoder) {
    struct Case {
        int32_t sourceWidth;
        int32_t preparedWidth;
        uint32_t workBytes;
        std::size_t encodedBytes;  // every pixel unlike the next
    };
    // Source 3 and prepared 3 at 24 bits give 3 + 9 = 12 bytes. Source 1 and prepared 2 would give
    // 1 + 6 = 7, less than the 8 that two unlike pixels need as two packets of 1 + 3, so 8 is
    // used. A source width of -5 falls back to 8 in the same way, and 10 with 3 gives 10 + 9 = 19.
    for (const Case c :
         {Case{3, 3, 12, 11}, Case{1, 2, 8, 8}, Case{-5, 2, 8, 8}, Case{10, 3, 19, 11}}) {
        SCOPED_TRACE(testing::Message()
                     << "source " << c.sourceWidth << ", prepared " << c.preparedWidth);
        MemoryHost io;
        SaveHost bitmap(io, c.preparedWidth, 1, 24);
        bitmap.Source().Width = c.sourceWidth;
        // The first byte of each pixel counts up, so no two neighbours are equal and the row takes
        // its longest encoding. Three pixels become 1 + 6 and 1 + 3 bytes, 11 in all.
        Bytes row;
        for (int32_t i = 0; i < c.preparedWidth; ++i)
            row.insert(row.end(), {uint8_t(i), 0x40, 0x80});
        bitmap.SetRow(0, row);
        SaveRequest request = bitmap.Request(kName, FORMAT_TGA_RLE);
        // Fails every request of at least this many bytes. Failing at workBytes and succeeding at
        // one more together pin the largest block of the save to exactly workBytes.
        ImgFailAllocationsFrom(c.workBytes);
        EXPECT_EQ(Module().Save(&request), RESULT_NO_MEMORY);
        ImgFailAllocationsFrom(c.workBytes + 1);
        ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
        ImgClearFaults();
        EXPECT_EQ(io.FileBytes(kName).size(), 18 + c.encodedBytes);
    }
}

// What a header cannot describe, or a preparation that lacks what the save
// reads, is refused before the file is created.
TEST_F(Save, UnwritablePreparationIsRefusedBeforeTheFileIsCreated) {
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        int32_t bitsPerPixel;
        int32_t preparedBitsPerPixel;
        bool withholdPrepared;
        bool withholdPalette;
    };
    // Width and height have 16 bits each in the header, so 65535 is the largest that fits.
    // INT32_MAX pixels of 32 bits would also overflow a 32-bit count of row bytes. In the cases
    // with a bad prepared depth the source depth is a known one, so the early check of the request
    // lets them pass.
    const std::vector<Case> cases = {
        {"width 65536", 65536, 1, 8, 8, false, false},
        {"height 65536", 1, 65536, 24, 24, false, false},
        {"width -1", -1, 1, 24, 24, false, false},
        {"height -1", 1, -1, 8, 8, false, false},
        {"width at the 32-bit limit", INT32_MAX, 1, 32, 32, false, false},
        {"prepared depth 33", 2, 2, 32, 33, false, false},
        {"prepared depth -8", 2, 2, 24, -8, false, false},
        {"no prepared bitmap", 2, 2, 24, 24, true, false},
        {"8 bits without a palette", 2, 2, 8, 8, false, true},
    };
    for (const Case& c : cases) {
        for (int32_t format : {FORMAT_TGA, FORMAT_TGA_RLE}) {
            SCOPED_TRACE(testing::Message() << c.what << ", format " << format);
            MemoryHost io;
            // Built as a small bitmap, after which only the prepared description is changed. The
            // extreme sizes are thus never sizes of real rows.
            SaveHost bitmap(io, 2, 2, c.bitsPerPixel);
            bitmap.Prepared().Width = c.width;
            bitmap.Prepared().Height = c.height;
            bitmap.Prepared().BitsPerPixel = c.preparedBitsPerPixel;
            if (c.withholdPrepared) bitmap.WithholdPrepared();
            if (c.withholdPalette) bitmap.WithholdPalette();
            SaveRequest request = bitmap.Request(kName, format);
            EXPECT_EQ(Module().Save(&request), RESULT_FAILURE);
            EXPECT_TRUE(io.Calls().empty());
            // PrepareBitmap has already succeeded when the refusal comes, so the release is still
            // owed, unlike in BadRequestIsRefusedBeforeAnythingHappens.
            EXPECT_EQ(bitmap.Releases(), 1);
        }
    }
}

TEST_F(Save, LargestHeaderDimensionsAreWritten) {
    SaveHost bitmap(host, 65535, 2, 8);
    SaveRequest request = bitmap.Request(kName);
    ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
    const Bytes file = host.FileBytes(kName);
    ASSERT_EQ(file.size(), TGA_HEADER_BYTES + 768u + 2u * 65535u);
    // Both bytes of the field are 0xFF, so the width must be read back as unsigned.
    EXPECT_EQ(TgaWord16(file.data() + TGA_WIDTH_OFFSET), 65535);
}

TEST_F(Save, FileThatCannotBeCreatedIsReported) {
    SaveHost bitmap(host, 2, 2, 24);
    host.FailOpens(true);
    SaveRequest request = bitmap.Request(kName);
    EXPECT_EQ(Module().Save(&request), RESULT_CREATE_FAILED);
    EXPECT_TRUE(bitmap.FetchedRows().empty());
    expectHandedBack(host, bitmap);
}

// Each allocation and each write of a full save fails in turn: the result
// names the failure and nothing is left behind.
TEST_F(Save, EveryFailingAllocationOrWriteCleansUp) {
    struct Case {
        int32_t bitsPerPixel;
        int32_t format;
    };
    for (const Case c : {Case{8, FORMAT_TGA_RLE}, Case{24, FORMAT_TGA_RLE}, Case{32, FORMAT_TGA},
                         Case{8, FORMAT_TGA}}) {
        SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bits, format " << c.format);
        uint32_t allocations = 0;
        std::size_t writes = 0;
        {
            // A run without faults counts the allocations and writes, which then set how far each
            // sweep goes.
            MemoryHost io;
            SaveHost bitmap(io, 5, 3, c.bitsPerPixel);
            SaveRequest request = bitmap.Request(kName, c.format);
            const uint32_t before = ImgAllocationRequests();
            ASSERT_EQ(Module().Save(&request), RESULT_SUCCESS);
            allocations = ImgAllocationRequests() - before;
            writes = io.CallsOf(IoKind::Write).size();
        }
        // Four blocks for every run-length row (docs/host-guide.md, "Kept for hosts").
        EXPECT_EQ(allocations, c.format == FORMAT_TGA_RLE ? 3u * 4u : 0u);
        // One kind of failure, tried at each position from 1 to count. Uncompressed saves allocate
        // nothing, so their allocation sweep has a count of 0 and makes no runs.
        struct Sweep {
            const char* what;
            uint32_t count;
            void (*inject)(MemoryHost& io, uint32_t nth);
            int32_t result;
        };
        const Sweep sweeps[] = {
            {"allocation", allocations, [](MemoryHost&, uint32_t nth) { ImgFailAllocation(nth); },
             RESULT_NO_MEMORY},
            {"write", static_cast<uint32_t>(writes),
             [](MemoryHost& io, uint32_t nth) { io.ShortenWrite(nth); }, RESULT_WRITE_FAILED},
        };
        for (const Sweep& sweep : sweeps) {
            for (uint32_t nth = 1; nth <= sweep.count; ++nth) {
                SCOPED_TRACE(testing::Message() << sweep.what << " " << nth);
                MemoryHost io;
                SaveHost bitmap(io, 5, 3, c.bitsPerPixel);
                SaveRequest request = bitmap.Request(kName, c.format);
                // Armed last, after the host and request are built, so that the count covers the
                // save alone.
                sweep.inject(io, nth);
                EXPECT_EQ(Module().Save(&request), sweep.result);
                // A short write is the save's last.
                if (sweep.result == RESULT_WRITE_FAILED) {
                    EXPECT_EQ(io.CallsOf(IoKind::Write).size(), nth);
                }
                // Checked after every run, so that a leak is reported with the step that caused
                // it; TearDown alone would only show that some run leaked.
                EXPECT_EQ(ImgBlocksOutstanding(), blocksBefore);
                expectHandedBack(io, bitmap);
            }
        }
    }
}
