// The colour-map step of fltLoad: stored entries of every width converted to
// palette colours, the map's first index, its limits, grey ramps, and the
// maps that deeper images carry but do not use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "tests/support/corpus_files.h"
#include "tests/support/load_run.h"
#include "tests/support/tga_builder.h"

namespace {

using Palette = std::vector<PaletteEntry>;

// Reserved counts as well, so an entry equals PaletteEntry{} when all four of its bytes are 0.
bool operator==(const PaletteEntry& a, const PaletteEntry& b) {
    return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red && a.Reserved == b.Reserved;
}

// Palettes are compared as text so that a failed check prints all their entries, each in the order
// blue, green, red, reserved.
std::string describe(const Palette& palette) {
    std::string text;
    for (const PaletteEntry& e : palette) {
        text += "(" + std::to_string(e.Blue) + "," + std::to_string(e.Green) + "," +
                std::to_string(e.Red) + "," + std::to_string(e.Reserved) + ")";
    }
    return text;
}

// A 1 x 1 colour-mapped image whose pixel is index 0.
TgaFile mappedImage(uint8_t entrySize, uint16_t firstIndex, uint16_t length, Bytes map) {
    TgaFile file;
    file.imageType = TGA_TYPE_COLOR_MAPPED;
    file.colorMapType = 1;
    file.colorMapEntrySize = entrySize;
    file.firstEntryIndex = firstIndex;
    // The declared length and the stored bytes are set independently, which lets a test declare
    // more entries than the file holds.
    file.colorMapLength = length;
    file.colorMap = std::move(map);
    file.width = 1;
    file.height = 1;
    file.pixelDepth = 8;
    file.pixels = {0};
    return file;
}

// Stored map bytes of `count` entries of `entryBytes`, entry j filled with j + 1.
Bytes numberedEntries(size_t count, size_t entryBytes) {
    Bytes map;
    // Counting from 1 keeps a stored entry apart from an unfilled one, which is all zero. The
    // value would wrap to 0 at the 256th entry; the tests here ask for 20 at most.
    for (size_t j = 0; j < count; ++j)
        map.insert(map.end(), entryBytes, static_cast<uint8_t>(j + 1));
    return map;
}

// Builds the palette in which entry i has level i in all three colours. The reserved bytes come
// from the argument, which must hold PALETTE_CAPACITY entries because it is indexed without a
// check; the default gives zeros.
Palette greyRamp(const Palette& reservedFrom = Palette(PALETTE_CAPACITY)) {
    Palette ramp(PALETTE_CAPACITY);
    for (size_t i = 0; i < ramp.size(); ++i) {
        const uint8_t level = static_cast<uint8_t>(i);
        ramp[i] = PaletteEntry{level, level, level, reservedFrom[i].Reserved};
    }
    return ramp;
}

}  // namespace

TEST(ColorMap, StoredEntriesOfEveryWidthBecomeColours) {
    struct EntryCase {
        const char* what;
        uint8_t entrySize;
        Bytes map;
        Palette expected;
    };
    // Bytes are stored low first. 0x21, 0x04 is 0x0421, which has 1 in each 5-bit channel, and 1
    // << 3 = 8. A 15-bit entry takes two bytes like a 16-bit one. The fourth byte becomes the
    // reserved byte for 32-bit entries but not for 40-bit ones.
    const EntryCase cases[] = {
        // 5 bits per channel, blue lowest; 31 gives 248 and bit 15 is ignored.
        {"16-bit",
         16,
         {0xFF, 0x7F, 0x00, 0x80, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0x21, 0x04},
         {{248, 248, 248, 0},
          {0, 0, 0, 0},
          {248, 0, 0, 0},
          {0, 248, 0, 0},
          {0, 0, 248, 0},
          {8, 8, 8, 0}}},
        {"15-bit",
         15,
         {0xFF, 0xFF, 0x1F, 0x00, 0x00, 0x7C},
         {{248, 248, 248, 0}, {248, 0, 0, 0}, {0, 0, 248, 0}}},
        {"24-bit", 24, {10, 20, 30, 1, 2, 3}, {{10, 20, 30, 0}, {1, 2, 3, 0}}},
        {"32-bit: the fourth byte is the reserved byte",
         32,
         {10, 20, 30, 40, 1, 2, 3, 4},
         {{10, 20, 30, 40}, {1, 2, 3, 4}}},
        {"40-bit: bytes past the fourth are dropped, reserved stays 0",
         40,
         {10, 20, 30, 40, 50},
         {{10, 20, 30, 0}}},
        // Narrow entries: a third of their bits per channel, scaled into the high bits.
        {"8-bit entries: 2 bits per channel",
         8,
         {0xFF, 0x24},
         {{192, 192, 192, 0}, {0, 64, 128, 0}}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t length = static_cast<uint16_t>(c.expected.size());
        LoadRun run(mappedImage(c.entrySize, 0, length, c.map).Build());
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_EQ(run.bitmap.PaletteCount, length);
        // The kernel gets the palette in one call, not entry by entry.
        EXPECT_EQ(ImgPaletteCalls(&run.bitmap), 1u);
        EXPECT_EQ(describe(run.Palette()), describe(c.expected));
        // Palette images report colour order 0, while the 24-bit image in the last test reports 1.
        EXPECT_EQ(run.bitmap.ColorOrder, 0);
    }
}

TEST(ColorMap, StoredEntriesStartAtTheFirstEntryIndex) {
    struct OriginCase {
        uint16_t firstIndex;
        uint16_t length;
        size_t paletteCount;
    };
    // The count is first index plus length, capped at 256: 10 + 20 gives 30, and 250 + 10 is cut
    // from 260 to 256. A first index of 300 lies past the end, so all five stored entries are
    // dropped and the palette stays zero.
    const OriginCase cases[] = {
        {0, 3, 3}, {10, 20, 30}, {250, 10, 256}, {255, 1, 256}, {300, 5, 256}};
    for (const OriginCase& c : cases) {
        SCOPED_TRACE("first index " + std::to_string(c.firstIndex) + ", " +
                     std::to_string(c.length) + " entries");
        LoadRun run(mappedImage(24, c.firstIndex, c.length, numberedEntries(c.length, 3)).Build());
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_EQ(run.bitmap.PaletteCount, static_cast<int32_t>(c.paletteCount));
        // Starts out all zero, which is what the entries below the first index must be.
        Palette expected(c.paletteCount);
        // The second condition drops entries past the palette's end: with first index 250 the
        // first six of ten land in 250 to 255.
        for (size_t j = 0; j < c.length && c.firstIndex + j < c.paletteCount; ++j) {
            const uint8_t value = static_cast<uint8_t>(j + 1);
            expected[c.firstIndex + j] = PaletteEntry{value, value, value, 0};
        }
        EXPECT_EQ(describe(run.Palette()), describe(expected));
    }
}

// A file whose map starts at index 39: its pixels use indices 39 to 110, and
// the colours they give are those of the reference image.
TEST(ColorMap, MapWithOffsetOriginPaintsTheReferenceColours) {
    REQUIRE_CORPUS();
    LoadRun run(ReadCorpusFile("conformance/cmap_offset.tga"));
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    // 39 unused entries plus 72 stored ones make 111, so the last valid index is 110.
    EXPECT_EQ(run.bitmap.PaletteCount, 39 + 72);
    const Palette palette = run.Palette();
    ASSERT_EQ(palette.size(), 111u);
    for (size_t i = 0; i < 39; ++i) EXPECT_TRUE(palette[i] == PaletteEntry{}) << "entry " << i;

    ASSERT_EQ(run.rows.Rows().size(), 6u);  // 12 x 6, top row first
    for (const DeliveredRow& row : run.rows.Rows()) {
        for (uint8_t index : row.bytes) {
            EXPECT_GE(index, 39);
            EXPECT_LE(index, 110);
        }
    }
    struct ReferencePixel {
        size_t x, y;
        uint8_t red, green, blue;
    };
    // The four corners of the 12 x 6 picture, listed as red, green, blue, whereas PaletteEntry
    // begins with blue.
    const ReferencePixel corners[] = {
        {0, 0, 3, 57, 250}, {11, 0, 137, 224, 14}, {0, 5, 10, 235, 114}, {11, 5, 252, 47, 3}};
    for (const ReferencePixel& p : corners) {
        SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
        // Rows are delivered top first with one index byte per pixel, so y picks the row and x the
        // byte. The index already includes the offset of 39 and is used on the palette unchanged.
        const PaletteEntry& colour = palette[run.rows.Rows()[p.y].bytes[p.x]];
        EXPECT_EQ(colour.Red, p.red);
        EXPECT_EQ(colour.Green, p.green);
        EXPECT_EQ(colour.Blue, p.blue);
    }
}

TEST(ColorMap, MapTooLargeOrCutShortIsABadFormat) {
    struct LimitCase {
        const char* what;
        uint8_t entrySize;
        uint16_t length;
        size_t storedBytes;  // bytes of map actually in the file
        uint32_t readLimit;
        int32_t result;
    };
    // Two limits apply, 256 entries and 1024 bytes. 257 x 3 = 771 bytes breaks the first alone,
    // 205 x 5 = 1025 the second alone by one byte, and 256 x 4 = 1024 just fits. The last two
    // cases declare 768 bytes but get fewer, from the file or from the read. A read limit of 0
    // means no limit.
    const LimitCase cases[] = {
        {"256 entries of 32 bits: 1024 bytes", 32, 256, 1024, 0, RESULT_SUCCESS},
        {"257 entries of 24 bits", 24, 257, 771, 0, RESULT_BAD_FORMAT},
        {"205 entries of 40 bits: 1025 bytes", 40, 205, 1025, 0, RESULT_BAD_FORMAT},
        {"256 entries of 40 bits: the byte limit alone", 40, 256, 1280, 0, RESULT_BAD_FORMAT},
        {"map cut short by the end of the file", 24, 256, 700, 0, RESULT_BAD_FORMAT},
        {"map given by a short read", 24, 256, 768, 500, RESULT_BAD_FORMAT},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        TgaFile file = mappedImage(c.entrySize, 0, c.length, Bytes(c.storedBytes, 7));
        // Leaves out the pixel when the map is cut short, so that the file ends inside the map:
        // 700 bytes are stored where 256 x 3 = 768 are declared.
        if (c.storedBytes < c.length * TgaBytesOfBits(c.entrySize)) file.pixels.clear();
        LoadRun run(file.Build());
        run.host.LimitReads(c.readLimit);
        // A value no load produces, so a refused load that still wrote the palette count would be
        // noticed below.
        run.bitmap.PaletteCount = -5;
        EXPECT_EQ(run.Load(), c.result);
        // Cleanup is required after refused loads as well as after the successful one.
        EXPECT_TRUE(run.CleanedUp());
        if (c.result != RESULT_SUCCESS) {
            // A refused map must leave no trace: the count is untouched, the kernel has received
            // no palette, and no row has been delivered.
            EXPECT_EQ(run.bitmap.PaletteCount, -5);
            EXPECT_EQ(ImgPaletteCalls(&run.bitmap), 0u);
            EXPECT_TRUE(run.rows.Rows().empty());
        }
    }
}

TEST(ColorMap, GreyRampsAndMapsThatAreNotRead) {
    struct RampCase {
        const char* what;
        TgaFile file;
        int32_t paletteCount;
        bool paletteHandedOver;
        bool ramp;
        Bytes row;
    };
    // The base picture, one grey pixel. The files below are copies that change just the fields
    // their case is about.
    TgaFile grey8;
    grey8.imageType = TGA_TYPE_GREY;
    grey8.pixelDepth = 8;
    grey8.width = grey8.height = 1;
    grey8.pixels = {0x42};

    TgaFile greyRle8 = grey8;
    greyRle8.imageType = TGA_TYPE_GREY_RLE;
    // 0x80 is a run packet of length 1 (the low seven bits hold the length less one), followed by
    // the value to repeat.
    greyRle8.pixels = {0x80, 0x42};

    TgaFile grey16 = grey8;
    grey16.pixelDepth = 16;
    // Both bytes of the pixel must come out in the row as stored.
    grey16.pixels = {0x42, 0xFF};

    TgaFile trueColor8 = grey8;
    trueColor8.imageType = TGA_TYPE_TRUE_COLOR;

    TgaFile trueColor24 = grey8;
    trueColor24.imageType = TGA_TYPE_TRUE_COLOR;
    trueColor24.pixelDepth = 24;
    trueColor24.pixels = {1, 2, 3};

    TgaFile mapLengthWithoutMap = trueColor24;
    // The header announces 300 entries but the file stores none. The row must still be the three
    // pixel bytes, so nothing may be skipped for the missing map; the palette count is 300 capped
    // at 256.
    mapLengthWithoutMap.colorMapLength = 300;
    mapLengthWithoutMap.colorMapEntrySize = 24;

    // An empty map is no error: the load succeeds with a palette count of 0 and hands no palette
    // to the kernel.
    TgaFile mappedWithoutEntries = mappedImage(24, 0, 0, {});

    TgaFile mapTypeSetByValidation = mappedImage(24, 0, 2, {1, 2, 3, 4, 5, 6});
    // The file keeps its two stored entries although the map type says there are none. For a
    // colour-mapped image they are still loaded, giving a count of 2.
    mapTypeSetByValidation.colorMapType = 0;

    const RampCase cases[] = {
        {"8-bit grey", grey8, 256, true, true, {0x42}},
        {"8-bit run-length grey", greyRle8, 256, true, true, {0x42}},
        {"16-bit grey: a ramp, but no palette for the kernel",
         grey16,
         256,
         false,
         true,
         {0x42, 0xFF}},
        {"8-bit true colour", trueColor8, 256, true, true, {0x42}},
        {"24-bit true colour with a map length but map type 0",
         mapLengthWithoutMap,
         256,
         false,
         false,
         {1, 2, 3}},
        {"colour-mapped with map type 1 and no entries",
         mappedWithoutEntries,
         0,
         false,
         false,
         {0}},
        {"colour-mapped with map type 0 and entries", mapTypeSetByValidation, 2, true, false, {0}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadRun run(c.file.Build());
        ASSERT_EQ(run.Load(), RESULT_SUCCESS);
        EXPECT_EQ(run.bitmap.PaletteCount, c.paletteCount);
        EXPECT_EQ(ImgPaletteCalls(&run.bitmap), c.paletteHandedOver ? 1u : 0u);
        // Colours are compared just where a palette went to the kernel. For 16-bit grey, the count
        // of 256 and the absence of a palette call are what is checked.
        if (c.ramp && c.paletteHandedOver) {
            EXPECT_EQ(describe(run.Palette()), describe(greyRamp()));
        }
        EXPECT_EQ(run.rows.AllBytes(), c.row);
    }
}

// The ramp overwrites the colours of a grey image's own map, not the
// reserved bytes its 4-byte entries gave.
TEST(ColorMap, GreyImageKeepsReservedBytesOfItsMap) {
    TgaFile file;
    file.imageType = TGA_TYPE_GREY;
    file.pixelDepth = 8;
    file.width = file.height = 1;
    file.pixels = {9};
    file.colorMapType = 1;
    file.colorMapLength = 256;
    file.colorMapEntrySize = 32;
    Palette stored(PALETTE_CAPACITY);
    for (size_t i = 0; i < stored.size(); ++i) {
        // 255 - i differs from level i at every index, so a ramp that overwrote the reserved byte
        // would show. The three colour bytes differ from one another, so an entry left unramped
        // would show too.
        stored[i] = PaletteEntry{0x11, 0x22, 0x33, static_cast<uint8_t>(255 - i)};
        file.colorMap.insert(file.colorMap.end(),
                             {0x11, 0x22, 0x33, static_cast<uint8_t>(255 - i)});
    }
    LoadRun run(file.Build());
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    EXPECT_EQ(run.bitmap.PaletteCount, 256);
    // The expected palette takes its levels from the ramp and its reserved bytes from the stored
    // map.
    EXPECT_EQ(describe(run.Palette()), describe(greyRamp(stored)));
    EXPECT_EQ(run.rows.AllBytes(), Bytes{9});
}

// A 24-bit image does not read its colour map: the map is passed over with a
// seek, no palette goes to the kernel, and the rows are the pixels behind it.
TEST(ColorMap, MapOfADeeperImageIsSkipped) {
    TgaFile file;
    file.imageType = TGA_TYPE_TRUE_COLOR;
    file.pixelDepth = 24;
    file.width = 2;
    file.height = 1;
    file.imageId = "id";
    file.colorMapType = 1;
    file.colorMapLength = 256;
    file.colorMapEntrySize = 24;
    // The filler differs from the pixel values 1 to 6, so a map not passed over in full would turn
    // up in the rows.
    file.colorMap = Bytes(768, 0xEE);
    file.pixels = {1, 2, 3, 4, 5, 6};
    LoadRun run(file.Build());
    ASSERT_EQ(run.Load(), RESULT_SUCCESS);
    // The count is still set from the header, even though the map is not read and no palette is
    // handed over.
    EXPECT_EQ(run.bitmap.PaletteCount, 256);
    EXPECT_EQ(ImgPaletteCalls(&run.bitmap), 0u);
    EXPECT_EQ(run.bitmap.ColorOrder, 1);
    EXPECT_EQ(run.rows.AllBytes(), file.pixels);
    // Header and image ID are read; the map is never read, only passed over.
    const std::vector<IoCall> reads = run.host.CallsOf(IoKind::Read);
    // Stops the test before the indexing below if there are fewer reads. More than three are
    // allowed, since the loader may read again to find the end of the file.
    ASSERT_GE(reads.size(), 3u);
    // 18 bytes are the fixed TGA header; the next read takes the 2 characters of the image ID.
    EXPECT_EQ(reads[0].amount, 18);
    EXPECT_EQ(reads[1].amount, 2);
    EXPECT_EQ(reads[2].amount, 4096);  // the pixel data, through the read buffer
    const std::vector<IoCall> seeks = run.host.CallsOf(IoKind::Seek);
    ASSERT_EQ(seeks.size(), 2u);
    // The first seek passes over 256 x 3 = 768 map bytes from the current position, 20, and so
    // lands on 788. The second goes to 18 + 2 + 768 = 788 from the start, the same place, where
    // the pixels begin.
    EXPECT_EQ(seeks[0].amount, 768);
    EXPECT_EQ(seeks[0].detail, SEEK_FROM_CURRENT);
    EXPECT_EQ(seeks[1].amount, 18 + 2 + 768);
    EXPECT_EQ(seeks[1].detail, SEEK_FROM_START);
}
