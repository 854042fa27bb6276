// The host's check of TGA files: one crafted file per finding, each giving
// exactly its findings, clean files giving none, and what the corpus raises.
#include "host/check/tga_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "host/files/object_io_routines.h"
#include "host/picture/memory_account.h"
#include "tests/support/corpus_files.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

using Expected = std::vector<std::pair<std::string, TgaSeverity>>;
constexpr TgaSeverity kNote = TgaSeverity::Note;
constexpr TgaSeverity kWarning = TgaSeverity::Warning;
constexpr TgaSeverity kError = TgaSeverity::Error;

// A 4 x 2 bottom-left 24-bit uncompressed file, every pixel stored.
TgaFile clean24() {
    TgaFile file;
    file.width = 4;
    file.height = 2;
    // 24 bytes, so with the 18-byte header the pixel data spans offsets 18 to 41; cases below
    // choose offsets by this.
    file.pixels = Bytes(4 * 2 * 3, 0x40);
    return file;
}

// A 2 x 2 32-bit file with 8 attribute bits whose alpha bytes are alphas.
TgaFile alpha32(std::initializer_list<uint8_t> alphas, uint8_t descriptor = 8) {
    TgaFile file;
    file.width = 2;
    file.height = 2;
    file.pixelDepth = 32;
    file.imageDescriptor = descriptor;
    // An empty list stores no pixels at all, while the header still declares 2 x 2.
    for (const uint8_t alpha : alphas) file.pixels.insert(file.pixels.end(), {10, 20, 30, alpha});
    return file;
}

// A 2 x 2 colour-mapped file with a map of two 24-bit entries.
TgaFile mapped(Bytes indices) {
    TgaFile file;
    file.imageType = TGA_TYPE_COLOR_MAPPED;
    file.colorMapType = 1;
    file.colorMapLength = 2;
    file.colorMapEntrySize = 24;
    file.colorMap = Bytes(6, 0x80);
    file.width = 2;
    file.height = 2;
    file.pixelDepth = 8;
    file.pixels = std::move(indices);
    return file;
}

// A 495-byte extension area with attributes type attributes, the rest 0.
Bytes extensionArea(uint8_t attributes = TGA_ATTRIBUTES_ALPHA) {
    Bytes area(TGA_EXTENSION_AREA_BYTES, 0);
    // The area states its own size in its first field, which the check compares, so even an
    // otherwise empty area needs it.
    Put16(area, TGA_EXTENSION_SIZE_OFFSET, TGA_EXTENSION_AREA_BYTES);
    area[TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET] = attributes;
    return area;
}

// file with area right behind its pixel data, then the footer pointing at it.
Bytes withExtension(const TgaFile& file, const Bytes& area) {
    // The length of the file built without its trailer is the offset at which the area will start.
    // Any trailer that file had is replaced below.
    const uint32_t at = static_cast<uint32_t>(file.Build().size());
    TgaFile whole = file;
    whole.trailer = Join({area, TgaFooterBytes(at, 0)});
    return whole.Build();
}

// clean24 with an extension area changed by edit before it is written.
template <typename Edit>
Bytes editedExtension(Edit edit) {
    // Declared as without alpha to agree with the 24-bit picture, so that only the edit can raise
    // a finding.
    Bytes area = extensionArea(TGA_ATTRIBUTES_NO_ALPHA);
    edit(area);
    return withExtension(clean24(), area);
}

// clean24 ending in a footer whose offsets are given, with nothing else behind the pixels.
Bytes footerOffsets(uint32_t extension, uint32_t developer) {
    // An offset of 0 stands for an absent area or directory.
    TgaFile file = clean24();
    file.trailer = TgaFooterBytes(extension, developer);
    return file.Build();
}

// clean24 with a developer directory of one entry behind its pixels.
Bytes developerEntry(uint32_t offset, uint32_t size) {
    TgaFile file = clean24();
    const uint32_t directory = static_cast<uint32_t>(file.Build().size());
    // A two-byte entry count, then one ten-byte entry: its tag at 2, its data's offset at 4 and
    // its size at 8.
    Bytes entries(2 + 10, 0);
    Put16(entries, 0, 1);
    Put16(entries, 2, 0x8000);
    Put32(entries, 4, offset);
    Put32(entries, 8, size);
    file.trailer = Join({entries, TgaFooterBytes(0, directory)});
    return file.Build();
}

// Runs the check on bytes held in a memory host, through the module under test. Each file is
// stored under the same name, so a test may check many in turn.
class TgaCheckTest : public testing::Test {
protected:
    TgaCheckReport Check(const Bytes& bytes) {
        host_.PutFile("in.tga", bytes);
        return CheckTga(Module(), *host_.Context(), "in.tga");
    }

    MemoryHost host_;
};

// Reduces a report to codes and severities in the order reported. Comparing the whole list makes
// an extra, missing or reordered finding fail a test.
Expected findingsOf(const TgaCheckReport& report) {
    Expected found;
    for (const TgaFinding& finding : report.findings) {
        found.emplace_back(finding.code, finding.severity);
    }
    return found;
}

// The messages serve as failure output, so a mismatch shows what the check actually said.
std::string wordsOf(const TgaCheckReport& report) {
    std::string words;
    for (const TgaFinding& finding : report.findings) words += finding.message + "\n";
    return words;
}

// One file and the complete list of findings it must give, in report order.
struct CraftedCase {
    const char* name;
    Bytes file;
    Expected expected;
};

// Each case starts from a file that raises nothing and damages one thing. Sizes and stored bytes
// are adjusted along with it where the damage would otherwise bring a second finding.
std::vector<CraftedCase> craftedCases() {
    std::vector<CraftedCase> cases;
    const auto add = [&cases](const char* name, Bytes file, Expected expected) {
        cases.push_back({name, std::move(file), std::move(expected)});
    };
    // The file is taken by value, so the edit changes a copy and the builders' results stay
    // independent.
    const auto edited = [](TgaFile file, auto edit) {
        edit(file);
        return file.Build();
    };

    // The header.
    add("image type 4", edited(clean24(), [](TgaFile& f) { f.imageType = 4; }),
        {{"image-type-unsupported", kError}});
    // Eight bytes are one per pixel of the 4 x 2 picture, so the data is complete and only the
    // depth is wrong.
    add("8-bit true colour",
        edited(clean24(),
               [](TgaFile& f) {
                   f.pixelDepth = 8;
                   f.pixels.resize(8);
               }),
        {{"depth-not-allowed", kError}});
    add("colour-map type 2", edited(clean24(), [](TgaFile& f) { f.colorMapType = 2; }),
        {{"color-map-type-invalid", kError}});
    // Two entries of 3 bytes are really stored, so the pixels still start where the header's map
    // fields put them.
    add("map on true colour",
        edited(clean24(),
               [](TgaFile& f) {
                   f.colorMapType = 1;
                   f.colorMapLength = 2;
                   f.colorMapEntrySize = 24;
                   f.colorMap = Bytes(6, 0);
               }),
        {{"color-map-unused", kNote}});
    // Neither map fields nor map bytes are left for the indices to use, which makes this an error.
    add("mapped without a map",
        edited(mapped({0, 1, 1, 0}),
               [](TgaFile& f) {
                   f.colorMapType = 0;
                   f.colorMapLength = 0;
                   f.colorMap.clear();
               }),
        {{"color-map-missing", kError}});
    // Here the length and the map bytes are still present and only the type denies them, which is
    // a warning.
    add("mapped with map type 0",
        edited(mapped({0, 1, 1, 0}), [](TgaFile& f) { f.colorMapType = 0; }),
        {{"color-map-missing", kWarning}});
    // The map shrinks to 2 bytes, one per entry, to keep the pixel data in its place.
    add("8-bit map entries",
        edited(mapped({0, 1, 1, 0}),
               [](TgaFile& f) {
                   f.colorMapEntrySize = 8;
                   f.colorMap.resize(2);
               }),
        {{"color-map-entry-size", kError}});
    // Two entries from 65535 reach index 65536, one more than 16 bits can hold. On a true-colour
    // picture the map is not needed, so both findings are notes.
    add("unused map past index 65535",
        edited(clean24(),
               [](TgaFile& f) {
                   f.colorMapType = 1;
                   f.firstEntryIndex = 65535;
                   f.colorMapLength = 2;
                   f.colorMapEntrySize = 24;
                   f.colorMap = Bytes(6, 0);
               }),
        {{"color-map-unused", kNote}, {"color-map-beyond-65536", kNote}});
    // The same range on a map in use is an error. The pixels' indices 0 and 1 also lie below the
    // first entry, 65535, hence the second finding.
    add("used map past index 65535",
        edited(mapped({0, 1, 1, 0}),
               [](TgaFile& f) {
                   f.firstEntryIndex = 65535;
                   f.colorMapLength = 2;
               }),
        {{"color-map-beyond-65536", kError}, {"index-outside-map", kWarning}});
    // All 300 * 3 = 900 bytes are stored, so the map is too large but not cut short.
    add("map of 300 entries",
        edited(mapped({0, 1, 1, 0}),
               [](TgaFile& f) {
                   f.colorMapLength = 300;
                   f.colorMap = Bytes(900, 0);
               }),
        {{"color-map-too-large", kError}});
    // The pixels go too, as a picture of no width would leave them as trailing bytes.
    add("width 0",
        edited(clean24(),
               [](TgaFile& f) {
                   f.width = 0;
                   f.pixels.clear();
               }),
        {{"size-zero", kError}});
    // 0x40 sets one of the descriptor's two top bits, leaving the origin and attribute bits at 0.
    add("interleaving bits", edited(clean24(), [](TgaFile& f) { f.imageDescriptor = 0x40; }),
        {{"interleaved", kWarning}});
    add("x origin 5", edited(clean24(), [](TgaFile& f) { f.xOrigin = 5; }),
        {{"origin-not-zero", kNote}});

    // The pixel data.
    add("one of two rows", edited(clean24(), [](TgaFile& f) { f.pixels.resize(12 + 5); }),
        {{"data-truncated", kError}});
    // The cut is made in the built file, since its header must still promise 10 ID bytes while
    // only 4 follow.
    add("ends inside the image ID",
        [&edited] {
            Bytes file = edited(clean24(), [](TgaFile& f) { f.imageId = "0123456789"; });
            file.resize(TGA_HEADER_BYTES + 4);
            return file;
        }(),
        {{"data-truncated", kError}});
    // 0x83 is a run packet of 0x03 + 1 = 4 pixels, exactly one row; the second row has no packet.
    add("run-length data for one row",
        edited(clean24(),
               [](TgaFile& f) {
                   f.imageType = TGA_TYPE_TRUE_COLOR_RLE;
                   f.pixels = {0x83, 1, 2, 3};
               }),
        {{"rle-data-ends-early", kError}});
    // 0x87 is a run of 8 pixels, filling both rows of 4 from one packet. No data is missing, so it
    // is only a warning.
    add("run across the row end",
        edited(clean24(),
               [](TgaFile& f) {
                   f.imageType = TGA_TYPE_TRUE_COLOR_RLE;
                   f.pixels = {0x87, 1, 2, 3};
               }),
        {{"rle-packet-crosses-row", kWarning}});
    // The map holds entries 0 and 1, so one of the four indices points outside it.
    add("index 5 of 2", mapped({0, 1, 5, 0}).Build(), {{"index-outside-map", kWarning}});
    add("bytes behind raw pixels",
        edited(clean24(),
               [](TgaFile& f) {
                   f.trailer = {1, 2, 3};
               }),
        {{"trailing-bytes", kNote}});
    // A run of 4 pixels, then a raw packet (0x03) of 4 pixels with 12 bytes, fill both rows
    // exactly. The end of the data is known only by following the packets, and 2 bytes remain.
    add("bytes behind run-length pixels",
        edited(clean24(),
               [](TgaFile& f) {
                   f.imageType = TGA_TYPE_TRUE_COLOR_RLE;
                   f.pixels = {0x83, 1, 2, 3, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
                   f.trailer = {0, 0};
               }),
        {{"trailing-bytes", kNote}});

    // TGA 2.0.
    add("signature without its dot",
        [] {
            Bytes file = footerOffsets(0, 0);
            file[file.size() - 2] = '!';
            return file;
        }(),
        {{"footer-signature-damaged", kWarning}});
    // Offset 5 lies within the 18 header bytes, where no area can start.
    add("extension area in the header", footerOffsets(5, 0),
        {{"extension-offset-invalid", kWarning}});
    // Offset 30 lies within the pixel data, which spans 18 to 41.
    add("extension area in the pixels", footerOffsets(30, 0),
        {{"extension-offset-invalid", kWarning}});
    add("extension area past the end", footerOffsets(100000, 0),
        {{"extension-offset-invalid", kWarning}});
    add("developer directory past the end", footerOffsets(0, 100000),
        {{"developer-offset-invalid", kWarning}});
    // The bytes of a full area are still there; only the size field disagrees with them.
    add("extension size 400",
        editedExtension([](Bytes& area) { Put16(area, TGA_EXTENSION_SIZE_OFFSET, 400); }),
        {{"extension-size", kWarning}});
    // The directory itself lies within the file; its entry points outside.
    add("developer entry past the end", developerEntry(100000, 10),
        {{"developer-entry-outside", kWarning}});
    add("postage stamp past the end", editedExtension([](Bytes& area) {
            Put32(area, TGA_EXTENSION_POSTAGE_STAMP_OFFSET, 100000);
        }),
        {{"extension-table-outside", kWarning}});
    // Offset 10 is inside the file, so this is reported as an overlap with the header and not as a
    // table outside.
    add("scan-line table over the header",
        editedExtension([](Bytes& area) { Put32(area, TGA_EXTENSION_SCAN_LINE_OFFSET, 10); }),
        {{"extension-tables-overlap", kWarning}});
    // The fields run month, day, year, hour, minute, second, and only the month is out of range.
    add("month 13", editedExtension([](Bytes& area) {
            const uint16_t stamp[6] = {13, 1, 2026, 12, 0, 0};
            for (int i = 0; i < 6; ++i)
                Put16(area, TGA_EXTENSION_DATE_TIME_OFFSET + 2 * i, stamp[i]);
        }),
        {{"date-time-out-of-range", kWarning}});
    // Hours and minutes are set and seconds stay 0; 75 minutes is above 59.
    add("job time 1:75:00", editedExtension([](Bytes& area) {
            Put16(area, TGA_EXTENSION_JOB_TIME_OFFSET, 1);
            Put16(area, TGA_EXTENSION_JOB_TIME_OFFSET + 2, 75);
        }),
        {{"date-time-out-of-range", kWarning}});
    // The ratio is 11, so the value is at fault here although the denominator is usable.
    add("gamma 22 / 2", editedExtension([](Bytes& area) {
            Put16(area, TGA_EXTENSION_GAMMA_OFFSET, 22);
            Put16(area, TGA_EXTENSION_GAMMA_OFFSET + 2, 2);
        }),
        {{"gamma-invalid", kWarning}});
    // Only the numerator is set. Both fields at 0, as in the other extension cases, mean no gamma
    // and raise nothing.
    add("gamma over 0",
        editedExtension([](Bytes& area) { Put16(area, TGA_EXTENSION_GAMMA_OFFSET, 22); }),
        {{"gamma-invalid", kWarning}});
    // Likewise a pair of zeros is an unset aspect, while 1 over 0 is a damaged one.
    add("pixel aspect 1 / 0",
        editedExtension([](Bytes& area) { Put16(area, TGA_EXTENSION_PIXEL_ASPECT_OFFSET, 1); }),
        {{"pixel-aspect-invalid", kWarning}});

    // Alpha.
    add("attribute bits 0 over alpha", alpha32({0, 255, 128, 255}, 0).Build(),
        {{"attribute-bits-zero-over-alpha", kWarning}});
    // A 24-bit pixel has no bits left over for the 8 attribute bits declared.
    add("24 bits with 8 attribute bits",
        edited(clean24(), [](TgaFile& f) { f.imageDescriptor = 8; }),
        {{"attribute-bits-mismatch", kNote}});
    add("extension says no alpha over alpha",
        withExtension(alpha32({0, 255, 128, 255}), extensionArea(TGA_ATTRIBUTES_NO_ALPHA)),
        {{"extension-says-no-alpha", kWarning}});
    // Alpha is judged on pixels read only.
    add("32 bits, width 0",
        [] {
            TgaFile file = alpha32({});
            file.width = 0;
            return file.Build();
        }(),
        {{"size-zero", kError}});
    // The same holds when the header promises pixels and none is stored.
    add("32 bits, no row stored", alpha32({}).Build(), {{"data-truncated", kError}});
    add("alpha 0 everywhere", alpha32({0, 0, 0, 0}).Build(), {{"alpha-all-zero", kWarning}});
    // The second pixel has alpha 10 under channel bytes 10, 20 and 30. Premultiplied channels
    // cannot exceed their alpha, so 20 and 30 give it away; the other alphas are 255.
    add("premultiplied colour above alpha",
        withExtension(alpha32({255, 10, 255, 255}),
                      extensionArea(TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA)),
        {{"premultiplied-channel-above-alpha", kWarning}});
    // Eight little-endian 16-bit pixels: the second is 0x7FFF, with its top bit clear, and the
    // others are 0xFFFF. Descriptor 1 declares that bit as an attribute.
    add("5-5-5 with the attribute bit clear",
        edited(clean24(),
               [](TgaFile& f) {
                   f.pixelDepth = 16;
                   f.imageDescriptor = 1;
                   f.pixels = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
               }),
        {{"five-bit-attribute-alpha", kWarning}});

    // Before any header.
    add("5 bytes", Bytes(5, 0), {{"header-truncated", kError}});
    // At 48 bytes the file is long enough for a TGA header, so it must be told by its signature
    // and not by its length.
    add("a PNG file", Join({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Bytes(40, 0)}),
        {{"not-tga", kError}});
    return cases;
}

TEST_F(TgaCheckTest, EachCraftedFileGivesExactlyItsFindings) {
    for (const CraftedCase& c : craftedCases()) {
        const TgaCheckReport report = Check(c.file);
        // EXPECT rather than ASSERT, so one failing case does not hide those after it.
        EXPECT_EQ(findingsOf(report), c.expected) << c.name << ":\n" << wordsOf(report);
    }
}

TEST_F(TgaCheckTest, CleanFilesAreOk) {
    TgaFile runLength = alpha32({0, 255, 128, 255});
    runLength.imageType = TGA_TYPE_TRUE_COLOR_RLE;
    // 0x01 is a raw packet of two pixels with alphas 0 and 255, the first row; 0x81 is a run of
    // two pixels with alpha 128, the second. No packet crosses a row.
    runLength.pixels = {0x01, 1, 2, 3, 0, 4, 5, 6, 255, 0x81, 7, 8, 9, 128};
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"24-bit raw", clean24().Build()},
        {"32-bit run-length with an extension area and footer",
         withExtension(runLength, extensionArea())},
        {"colour-mapped", mapped({0, 1, 1, 0}).Build()},
    };
    for (const auto& c : cases) {
        const TgaCheckReport report = Check(c.file);
        EXPECT_EQ(report.Verdict(), TgaVerdict::Ok) << c.name << ":\n" << wordsOf(report);
    }
}

TEST_F(TgaCheckTest, MissingFileCannotBeOpened) {
    // Nothing was stored under this name; the check reports the failure to open as a finding like
    // any other.
    const TgaCheckReport report = CheckTga(Module(), *host_.Context(), "missing.tga");
    EXPECT_EQ(findingsOf(report), (Expected{{"cannot-open", kError}}));
    EXPECT_EQ(report.Verdict(), TgaVerdict::Errors);
}

TEST_F(TgaCheckTest, FindingsSayWhereTheyApply) {
    TgaFile truncated = clean24();
    truncated.pixels.resize(12 + 5);
    const TgaFinding cut = Check(truncated.Build()).findings.at(0);
    // The offset is where the data stops, 18 + 12 + 5 = 35. Rows count from 0 in stored order, and
    // the second row lacks 12 - 5 = 7 bytes.
    EXPECT_EQ(cut.offset, TGA_HEADER_BYTES + 12u + 5u);
    EXPECT_EQ(cut.row, 1);
    EXPECT_NE(cut.message.find("stored row 1 of 2"), std::string::npos) << cut.message;
    EXPECT_NE(cut.message.find("7 bytes short"), std::string::npos) << cut.message;

    // Only the last of four pixels is outside the map, so the finding names row 1, a count of one
    // in the singular, and the valid range of two entries.
    const TgaFinding index = Check(mapped({0, 1, 1, 9}).Build()).findings.at(0);
    EXPECT_EQ(index.row, 1);
    EXPECT_NE(index.message.find("1 pixel,"), std::string::npos) << index.message;
    EXPECT_NE(index.message.find("entries 0 to 1"), std::string::npos) << index.message;

    const TgaFinding pastEnd = Check(footerOffsets(100000, 0)).findings.at(0);
    EXPECT_NE(pastEnd.message.find("past the end of the file: tgatool ignores it"),
              std::string::npos)
        << pastEnd.message;

    const TgaFinding alpha =
        Check(withExtension(alpha32({0, 255, 128, 255}), extensionArea(TGA_ATTRIBUTES_NO_ALPHA)))
            .findings.at(0);
    // The whole message is compared, so any change to its wording has to be made here too.
    EXPECT_EQ(alpha.message,
              "the fourth byte varies (0..255) but the extension area says attributes type 0: "
              "tgatool shows the alpha as the other readers do; readers that follow the "
              "extension area show the picture opaque (tgatool decode --alpha declared)");
}

// Routines that give at most 18 bytes a read fail the module's read of a
// 30-byte image ID: the file holds all its data, so nothing is missing.
TEST_F(TgaCheckTest, ReadFailureWithTheDataThereIsTheLoadsNotTheFiles) {
    TgaFile file = clean24();
    file.imageId = std::string(30, 'i');
    // The limit equals the header's size, so the header can still be read whole and the failure
    // comes later.
    host_.LimitReads(TGA_HEADER_BYTES);
    const TgaCheckReport report = Check(file.Build());
    EXPECT_EQ(findingsOf(report), (Expected{{"load-failed", kError}})) << wordsOf(report);
}

// 256 x 20 pixels of 32 bits, each row two raw packets of 128 pixels, but
// for one run packet that reaches from row 7 into row 8: the packets lie
// across the module's read-ahead blocks, and the data ends 3 bytes before
// the end of the file.
TEST_F(TgaCheckTest, PacketsAreFollowedAcrossReadBlocks) {
    // Builds a raw packet: the first byte is the pixel count less one, with the top bit clear, and
    // 4 bytes per pixel follow. 128 pixels give 127 and 513 bytes in all.
    const auto raw = [](uint32_t pixels) {
        Bytes packet(1 + 4 * pixels, 0x55);
        packet[0] = static_cast<uint8_t>(pixels - 1);
        return packet;
    };
    TgaFile file;
    file.imageType = TGA_TYPE_TRUE_COLOR_RLE;
    file.width = 256;
    file.height = 20;
    file.pixelDepth = 32;
    file.imageDescriptor = 8;
    for (int row = 0; row < 20; ++row) {
        if (row == 7) {
            // 100 + 128 pixels leave 28 of row 7's 256. The run packet 0xFF holds 128 pixels, so
            // 100 of them spill into row 8.
            file.pixels = Join({file.pixels, raw(100), raw(128), {0xFF, 1, 2, 3, 4}});
        } else if (row == 8) {
            // Row 8 already has 100 pixels from that run; 128 + 28 complete it, and row 9 starts
            // on a packet boundary again.
            file.pixels = Join({file.pixels, raw(128), raw(28)});
        } else {
            file.pixels = Join({file.pixels, raw(128), raw(128)});
        }
    }
    file.trailer = {0, 0, 0};
    const TgaCheckReport report = Check(file.Build());
    // ASSERT, because the lines below index into the findings.
    ASSERT_EQ(findingsOf(report),
              (Expected{{"rle-packet-crosses-row", kWarning}, {"trailing-bytes", kNote}}))
        << wordsOf(report);
    // Seven rows of two 513-byte packets follow the header, so row 7 starts at 18 + 7182 = 7200.
    // Its packets of 401 and 513 bytes put the crossing one at 8114.
    const uint64_t row7 = TGA_HEADER_BYTES + 7 * 2 * (1 + 4 * 128);
    EXPECT_EQ(report.findings[0].offset, row7 + (1 + 4 * 100) + (1 + 4 * 128));
    EXPECT_EQ(report.findings[0].row, 7);
    EXPECT_NE(report.findings[0].message.find("1 run-length packet reaching"), std::string::npos);
    // The three trailer bytes are the last of the file, so the end of the packets was found
    // exactly.
    EXPECT_EQ(report.findings[1].offset, file.Build().size() - 3);
}

// A 16000 x 16000 32-bit run-length file made as it is read: 125 run packets
// of 128 pixels a row, each a colour and alpha of its own. The kernel blocks
// held are sampled at every read, which the module makes with all its blocks
// taken.
class StreamedRunLengthFile {
public:
    static constexpr uint16_t kSide = 16000;
    static constexpr uint32_t kPacketBytes = 5;
    // 16000 * 16000 / 128 is 2,000,000 packets of 5 bytes, so the file has 10,000,018 bytes while
    // its pixels unpacked would take 1,024,000,000.
    static constexpr uint64_t kSize =
        TGA_HEADER_BYTES + uint64_t{kSide} * kSide / TGA_MAX_PACKET_PIXELS * kPacketBytes;

    StreamedRunLengthFile() {
        TgaFile file;
        file.imageType = TGA_TYPE_TRUE_COLOR_RLE;
        file.width = kSide;
        file.height = kSide;
        file.pixelDepth = 32;
        file.imageDescriptor = 8;
        // Only the header is kept; everything behind it is computed when read.
        header_ = file.Header();
    }

    // The highest sample so far, which the test reads after the check.
    uint64_t peakKernelBytes = 0;

    // Any name opens the one file, and opening again starts over at its beginning, as the position
    // is shared.
    int32_t Open(const char*, int32_t, int32_t) {
        position_ = 0;
        return 1;
    }
    int32_t Read(int32_t, void* buffer, uint32_t count) {
        // Sampled on entry, while the caller still holds the blocks it reads into.
        peakKernelBytes = std::max(peakKernelBytes, ImgBytesOutstanding());
        uint8_t* out = static_cast<uint8_t*>(buffer);
        uint32_t given = 0;
        // The loop stops at the file's end, so a read there is short and a later one gives 0.
        for (; given < count && position_ < kSize; ++given, ++position_) {
            out[given] = byteAt(position_);
        }
        return static_cast<int32_t>(given);
    }
    int32_t Write(int32_t, const void*, uint32_t) { return -1; }
    int32_t Seek(int32_t, int32_t offset, int32_t origin) {
        const uint64_t base = origin == SEEK_FROM_START ? 0
                              : origin == SEEK_FROM_END ? kSize
                                                        : position_;
        // A negative offset converts to a large unsigned value, and the sum wraps back to the
        // right place: base 100 and offset -10 give 90.
        position_ = base + offset;
        return static_cast<int32_t>(position_);
    }
    int32_t Close(int32_t) { return 0; }

private:
    // A byte depends on its offset alone, so reads after any seek agree. Each packet is 0xFF, a
    // run of 128 pixels, then the low bytes of its number times 1, 2, 3 and 4: packet 3 holds 3,
    // 6, 9, 12.
    uint8_t byteAt(uint64_t offset) const {
        if (offset < TGA_HEADER_BYTES) return header_[offset];
        const uint64_t packet = (offset - TGA_HEADER_BYTES) / kPacketBytes;
        const uint64_t byte = (offset - TGA_HEADER_BYTES) % kPacketBytes;
        return byte == 0 ? 0xFF : static_cast<uint8_t>(packet * byte);
    }

    Bytes header_;
    uint64_t position_ = 0;
};

// The memory of the check is measured by the kernel's accounting of the
// module's blocks and the host's own account of picture pages backed.
TEST_F(TgaCheckTest, HugeFileIsCheckedInRowSizedMemory) {
    StreamedRunLengthFile file;
    // A copy of the host's context, in which only the I/O routines are replaced; file must outlive
    // it.
    ThreadContext context = *host_.Context();
    context.Io = ObjectIoRoutines(file);
    // The peak is reset before the baseline is taken, so the difference below belongs to this
    // check and not to earlier tests.
    ResetPeakAccountedBytes();
    const uint64_t accountedBefore = PeakAccountedBytes();
    const TgaCheckReport report = CheckTga(Module(), context, "huge.tga");
    EXPECT_EQ(report.Verdict(), TgaVerdict::Ok) << wordsOf(report);
    // The module's row of 64000 bytes and its read block; no picture page.
    constexpr uint64_t kFewMiB = uint64_t{2} << 20;
    // The lower bound proves that the sampling saw the module's 16000 * 4 byte row; without it a
    // count stuck at 0 would pass the upper bound.
    EXPECT_GT(file.peakKernelBytes, 64000u);
    EXPECT_LT(file.peakKernelBytes, kFewMiB);
    // Backing the whole picture would exceed this limit several hundred times over.
    EXPECT_LT(PeakAccountedBytes() - accountedBefore, kFewMiB);
}

// Which corpus files raise what; every other file is ok.
TEST_F(TgaCheckTest, CorpusFindings) {
    REQUIRE_CORPUS();
    // Keyed by corpus name; a file not listed must give no findings unless the y-origin rule in
    // the loop applies to it.
    const std::map<std::string, Expected> raising = {
        {"conformance/b5-attrib.tga", {{"five-bit-attribute-alpha", kWarning}}},
        {"conformance/b5-unused-cmap.tga", {{"color-map-unused", kNote}}},
        {"conformance/bottom_left.tga", {{"rle-packet-crosses-row", kWarning}}},
        {"conformance/bottom_right.tga", {{"rle-packet-crosses-row", kWarning}}},
        {"conformance/top_left.tga", {{"rle-packet-crosses-row", kWarning}}},
        {"conformance/top_right.tga", {{"rle-packet-crosses-row", kWarning}}},
        {"conformance/utc16.tga", {{"five-bit-attribute-alpha", kWarning}}},
        // Attributes type 2 over alpha bytes that are 0 everywhere.
        {"conformance/utc32.tga", {{"alpha-all-zero", kWarning}}},
    };
    for (const std::string& name : CorpusTgaFiles()) {
        const TgaCheckReport report = Check(ReadCorpusFile(name));
        // GIMP gives top-left files a y origin of their height.
        const bool gimpTopLeft =
            name.rfind("gimp/", 0) == 0 && name.find("_tl_") != std::string::npos;
        const auto expected = raising.find(name);
        // A listed file's own findings take precedence, then the note for top-left files from
        // GIMP, then an empty list.
        const Expected wanted = expected != raising.end() ? expected->second
                                : gimpTopLeft             ? Expected{{"origin-not-zero", kNote}}
                                                          : Expected{};
        EXPECT_EQ(findingsOf(report), wanted) << name << ":\n" << wordsOf(report);
    }
}

}  // namespace
