// The host's reading of a whole TGA file: header, image ID, TGA 2.0 footer
// and extension area.
#include "host/tga/tga_file_facts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "tests/support/corpus_files.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

// Builds TGA files byte by byte, writes them to a temporary directory and checks the facts read
// back from them. fullArea gives a filled extension area, and fileWithTrailer puts an area and a
// footer behind a tiny picture whose layout fixes the offsets the footers must name. The tests
// bend one part at a time, such as the area's length, its size field or the footer's offset, and
// pass the result through the fixture's Read. Text is copied without its terminator, so the target
// bytes must already be 0 and the array long enough.
void putText(Bytes& bytes, std::size_t offset, const char* text) {
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
}

// A 2 x 1 24-bit file with image ID "id!", whose trailer is area then footer.
TgaFile fileWithTrailer(const Bytes& area, const Bytes& footerBytes) {
    TgaFile file;
    file.width = 2;
    file.height = 1;
    file.imageId = "id!";
    // Two pixels of 3 bytes. Another size here would move the trailer and make kPixelsEnd wrong.
    file.pixels = Bytes(6, 0x40);
    file.trailer = area;
    // The footer must come last, since a TGA 2.0 reader looks for it in the final 26 bytes of the
    // file.
    file.trailer.insert(file.trailer.end(), footerBytes.begin(), footerBytes.end());
    return file;
}

// 27 bytes of header, image ID and pixels. The tests write this into the footer as the extension
// offset, so it must follow any change to fileWithTrailer.
constexpr uint32_t kPixelsEnd = 18 + 3 + 6;  // where the trailer of fileWithTrailer starts

Bytes fullArea() {
    // The zeros end every text and leave the fields not set below empty.
    Bytes area(TGA_EXTENSION_AREA_BYTES, 0);
    Put16(area, TGA_EXTENSION_SIZE_OFFSET, TGA_EXTENSION_AREA_BYTES);
    putText(area, TGA_EXTENSION_AUTHOR_NAME_OFFSET, "A. Painter");
    putText(area, TGA_EXTENSION_AUTHOR_COMMENT_OFFSET, "first line");
    // The comment field is four lines of fixed length. The second stays empty here, and the reader
    // is expected to drop it: "first line\nthird line".
    putText(area, TGA_EXTENSION_AUTHOR_COMMENT_OFFSET + 2 * TGA_EXTENSION_COMMENT_LINE_BYTES,
            "third line");
    const uint16_t stamp[6] = {12, 23, 2026, 21, 30, 5};
    // Six 16-bit numbers in the order month, day, year, hour, minute, second.
    for (int i = 0; i < 6; ++i) Put16(area, TGA_EXTENSION_DATE_TIME_OFFSET + 2 * i, stamp[i]);
    putText(area, TGA_EXTENSION_SOFTWARE_ID_OFFSET, "Painter's Kit");
    Put16(area, TGA_EXTENSION_SOFTWARE_VERSION_OFFSET, 210);
    // The version is a 16-bit number followed by one letter, so the letter lies two bytes in.
    area[TGA_EXTENSION_SOFTWARE_VERSION_OFFSET + 2] = 'b';
    area[TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET] = TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA;
    return area;
}

class TgaFileFactsTest : public ::testing::Test {
protected:
    // Writes bytes to a real file and reads its facts through the default routines.
    HostStatus Read(const Bytes& bytes, TgaFileFacts& facts) {
        const std::string path = directory_.File("facts.tga");
        // The stream is a temporary, closed at the end of this statement. That flushes the bytes
        // before the file is read, and an earlier file of the same name is overwritten.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return ReadTgaFileFacts(files_, path, facts);
    }

    TemporaryDirectory directory_;
    ThreadContext files_ = FileSystemContext();
};

TEST_F(TgaFileFactsTest, ReadsHeaderFieldsAndImageIdOfAFileWithoutFooter) {
    TgaFile file;
    file.colorMapType = 1;
    file.imageType = TGA_TYPE_COLOR_MAPPED_RLE;
    // The 16-bit fields from here on use different values with unequal bytes, so swapped bytes or
    // swapped fields would show.
    file.firstEntryIndex = 0x0102;
    file.colorMapLength = 0x0304;
    file.colorMapEntrySize = 15;
    file.xOrigin = 0x0506;
    file.yOrigin = 0x0708;
    file.width = 0x090A;
    file.height = 0x0B0C;
    file.pixelDepth = 8;
    file.imageDescriptor = 0x28;
    // The explicit length keeps the zero byte; without it the string would end after "a". An image
    // ID is counted bytes, not terminated text.
    file.imageId = std::string("a\0b", 3);
    TgaFileFacts facts;
    ASSERT_TRUE(Succeeded(Read(file.Build(), facts)));

    const TgaHeader& h = facts.header;
    EXPECT_EQ(h.IdLength, 3);
    EXPECT_EQ(h.ColorMapType, 1);
    EXPECT_EQ(h.ImageType, TGA_TYPE_COLOR_MAPPED_RLE);
    EXPECT_EQ(h.FirstEntryIndex, 0x0102);
    EXPECT_EQ(h.ColorMapLength, 0x0304);
    EXPECT_EQ(h.ColorMapEntrySize, 15);
    EXPECT_EQ(h.XOrigin, 0x0506);
    EXPECT_EQ(h.YOrigin, 0x0708);
    EXPECT_EQ(h.Width, 0x090A);
    EXPECT_EQ(h.Height, 0x0B0C);
    EXPECT_EQ(h.PixelDepth, 8);
    EXPECT_EQ(h.ImageDescriptor, 0x28);
    EXPECT_EQ(facts.imageId, (Bytes{'a', 0, 'b'}));
    // 18 + 3: the header declares a colour map and pixels, but the file holds neither. Reading the
    // facts succeeds all the same.
    EXPECT_EQ(facts.fileSize, 21u);
    EXPECT_FALSE(facts.footer);
    EXPECT_FALSE(facts.extension);
}

TEST_F(TgaFileFactsTest, ReadsEveryFieldOfAnExtensionArea) {
    TgaFileFacts facts;
    ASSERT_TRUE(
        Succeeded(Read(fileWithTrailer(fullArea(), TgaFooterBytes(kPixelsEnd, 7)).Build(), facts)));
    ASSERT_TRUE(facts.footer);
    EXPECT_EQ(facts.footer->extensionOffset, kPixelsEnd);
    // The developer offset is reported as stored, although 7 points into the header.
    EXPECT_EQ(facts.footer->developerOffset, 7u);
    ASSERT_TRUE(facts.extension);
    const TgaExtensionArea& area = *facts.extension;
    EXPECT_EQ(area.size, TGA_EXTENSION_AREA_BYTES);
    EXPECT_EQ(area.authorName, "A. Painter");
    EXPECT_EQ(area.authorComment, "first line\nthird line");
    EXPECT_EQ(area.stamp.month, 12);
    EXPECT_EQ(area.stamp.day, 23);
    EXPECT_EQ(area.stamp.year, 2026);
    EXPECT_EQ(area.stamp.hour, 21);
    EXPECT_EQ(area.stamp.minute, 30);
    EXPECT_EQ(area.stamp.second, 5);
    EXPECT_EQ(area.softwareId, "Painter's Kit");
    EXPECT_EQ(area.softwareVersion, 210);
    EXPECT_EQ(area.softwareLetter, 'b');
    EXPECT_EQ(area.attributesType, std::optional<uint8_t>(TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA));
}

TEST_F(TgaFileFactsTest, AreaTooShortToGiveTheAttributesTypeGivesNone) {
    Bytes area = fullArea();
    // The attributes type is the last byte of a full area, so this leaves 494 of the 495 bytes.
    // The size field is changed to match, and the fields before it are still read.
    area.resize(TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET);
    Put16(area, TGA_EXTENSION_SIZE_OFFSET, TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET);
    TgaFileFacts facts;
    ASSERT_TRUE(
        Succeeded(Read(fileWithTrailer(area, TgaFooterBytes(kPixelsEnd, 0)).Build(), facts)));
    ASSERT_TRUE(facts.extension);
    EXPECT_EQ(facts.extension->authorName, "A. Painter");
    EXPECT_FALSE(facts.extension->attributesType);
}

// Offsets into the header, into or past the footer, and sizes that overrun
// the footer are no extension area; the footer itself still counts.
TEST_F(TgaFileFactsTest, ExtensionOffsetsThatDoNotFitGiveNoArea) {
    // 27 + 495 = 522, the first byte after the area that fits.
    const uint32_t footerStart = kPixelsEnd + TGA_EXTENSION_AREA_BYTES;
    Bytes oversized = fullArea();
    // One byte too many: from 27 the area would end at 523, inside the footer.
    Put16(oversized, TGA_EXTENSION_SIZE_OFFSET, TGA_EXTENSION_AREA_BYTES + 1);
    // Offset 0 is how the format says there is no area. The offset 0xFFFFFFF0 guards the range
    // check: added to 495 in 32 bits it wraps to 479, which would seem to lie before the footer.
    const struct {
        uint32_t offset;
        Bytes area;
    } cases[] = {
        {0, fullArea()},           {5, fullArea()},         {footerStart, fullArea()},
        {0xFFFFFFF0u, fullArea()}, {kPixelsEnd, oversized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        TgaFileFacts facts;
        ASSERT_TRUE(
            Succeeded(Read(fileWithTrailer(c.area, TgaFooterBytes(c.offset, 0)).Build(), facts)));
        EXPECT_TRUE(facts.footer);
        EXPECT_FALSE(facts.extension);
    }
}

TEST_F(TgaFileFactsTest, RefusesFilesWithoutAWholeHeaderInPlainWords) {
    TgaFile file;
    const Bytes header = file.Header();
    const struct {
        Bytes bytes;
        const char* error;
    } cases[] = {
        {Bytes{}, "an empty file"},
        {Bytes(header.begin(), header.end() - 1), "a header shorter than 18 bytes: 17 bytes"},
    };
    for (const auto& c : cases) {
        TgaFileFacts facts;
        // A value no file here has, to show that a refused read leaves the caller's facts as they
        // were.
        facts.fileSize = 99;
        const HostStatus read = Read(c.bytes, facts);
        EXPECT_EQ(read.result, RESULT_READ_FAILED);
        EXPECT_EQ(read.message, c.error);
        EXPECT_EQ(facts.fileSize, 99u);
    }
    TgaFileFacts facts;
    // A missing file fails as an open, not as a read, so callers can tell it from a damaged one.
    const HostStatus absent = ReadTgaFileFacts(files_, directory_.File("absent.tga"), facts);
    EXPECT_EQ(absent.result, RESULT_OPEN_FAILED);
    EXPECT_EQ(absent.message, "cannot be opened: no such file");
}

TEST_F(TgaFileFactsTest, ReadsTheConformanceFileExtensionArea) {
    REQUIRE_CORPUS();
    TgaFileFacts facts;
    // These bytes were not laid out by the helpers above, so the offsets are checked against an
    // independent file.
    ASSERT_TRUE(Succeeded(Read(ReadCorpusFile("conformance/utc32.tga"), facts)));
    ASSERT_TRUE(facts.extension);
    EXPECT_EQ(facts.extension->authorName, "Ricky True");
    EXPECT_EQ(facts.extension->softwareId, "TGAEdit");
    EXPECT_EQ(facts.extension->stamp.year, 1990);
    EXPECT_EQ(facts.extension->attributesType,
              std::optional<uint8_t>(TGA_ATTRIBUTES_UNDEFINED_RETAINED));
}

}  // namespace
