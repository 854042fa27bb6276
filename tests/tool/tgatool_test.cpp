// tgatool from the outside, run as a user runs it (on win32 tgatool.exe under
// Wine, with the same cases where Wine can run them): what info prints, one line and the right
// status for every error, batches on several threads, bands, standard streams, TGA files that
// Pillow reads as the picture, and an installed copy working from anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/files/host_files.h"
#include "host/jpeg/jpeg_file.h"
#include "host/png/png_file.h"
#include "host/png/png_image_data.h"
#include "host/tga/tga_extension_writer.h"
#include "host/tga/tga_file_facts.h"
#include "tests/support/corpus_files.h"
#include "tests/support/host_status_checks.h"
#include "tests/tool/tgatool_fixture.h"

using namespace tgahost;

namespace fs = std::filesystem;

// A small TGA 2.0 file with the extension area given.
Bytes TgaWithArea(const TgaExtensionArea& area) {
    // Fields left alone keep the defaults of TgaFile, which info elsewhere in these tests reports
    // as 24-bit true colour, uncompressed, bottom-left. The 18 pixel bytes are therefore 3 x 2
    // pixels of 3 bytes, and the size and the pixels must be changed together or the file counts
    // as cut short.
    TgaFile file;
    file.width = 3;
    file.height = 2;
    file.pixels = Bytes(18, 0x40);
    const Bytes areaBytes = TgaExtensionAreaBytes(area);
    // The offset is the size of the file built while the trailer is still empty, since the area
    // comes straight after the pixels: 18 header bytes + 18 pixel bytes = 36. It has to be taken
    // before the trailer is filled; a later Build would count the area itself and the footer would
    // point past it.
    const auto offset = static_cast<uint32_t>(file.Build().size());
    file.trailer.assign(areaBytes.begin(), areaBytes.end());
    // The second argument is the developer area's offset, 0 for none. The footer goes in after the
    // area because a TGA 2.0 reader looks for it in the last 26 bytes of the file.
    const Bytes footer = TgaFooterBytes(offset, 0);
    file.trailer.insert(file.trailer.end(), footer.begin(), footer.end());
    return file.Build();
}

// One run of info gets a TGA 2.0 file and a TGA 1.0 file, and each half of the output is searched
// for whole lines. Lines that are not listed may change freely; a listed one is pinned with its
// spacing.
TEST_F(TgatoolTest, InfoShowsTheWholeFileThenWhatFltInfoReports) {
    REQUIRE_CORPUS();
    PutBytes("small.tga", SmallTga());
    const Outcome outcome =
        Tool("info " + Corpus("conformance/utc16.tga") + " " + File("small.tga"));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");

    // Two files, one blank line between them.
    const std::string& out = outcome.out;
    // The output is split at the first blank line, so a blank line inside the first report would
    // break the split. The first half keeps one newline (gap + 1) because the expected lines end
    // in "\n" and the last line of the report must match too; the second half starts after both.
    const std::size_t gap = out.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << out;
    const std::string tga20 = out.substr(0, gap + 1);
    const std::string tga10 = out.substr(gap + 2);
    // The sizes agree with each other: the extension area starts at 41006, and 41006 + 495 for the
    // area + 26 for the footer = 41527, the size of the file.
    for (const char* line : {
             "file size:        41527 bytes\n",
             "image type:       2 (true colour)\n",
             "descriptor:       0x01: 1 attribute bits, bottom-left: rows bottom to top, pixels "
             "left to right\n",
             "image ID:         26 bytes: \"Truevision(R) Sample Image\"\n",
             "extension area:   495 bytes at offset 41006\n",
             "  author:         Ricky True\n",
             "  date:           1990-02-23 10:00:00\n",
             "  software:       TGAEdit, version 1.30\n",
             "  attributes:     2 (undefined, to be kept)\n",
             "footer:           TGA 2.0: extension area at 41006, developer area at 0\n",
             "fltInfo:          described (1 RESULT_SUCCESS)\n",
             "  bits per pixel: 16\n",
             "  flags:          0x0800\n",
         }) {
        EXPECT_TRUE(Contains(tga20, line)) << line << "in\n" << tga20;
    }
    // The image ID holds the byte 0x01, which info prints as the four characters \x01, so control
    // bytes do not reach the terminal. The image size of 24 is what fltInfo reports and not a
    // count of stored bytes: the file has 18 bytes of pixels.
    for (const char* line : {
             "image ID:         3 bytes: \"a\\x01b\"\n",
             "extension area:   none\n",
             "footer:           none (a TGA 1.0 file)\n",
             "  size:           3 x 2\n",
             "  view:           1 (top-left)\n",
             "  image size:     24 bytes\n",
             "  compression:    none\n",
         }) {
        EXPECT_TRUE(Contains(tga10, line)) << line << "in\n" << tga10;
    }
}

// Text fields of spaces, as some paint programs fill them, say as little as
// empty ones; a comment's later lines stand under its first, blank lines
// passed over, and the spaces after words are dropped.
TEST_F(TgatoolTest, InfoSaysNotSetOfBlankTextAndSetsACommentsLinesUnderEachOther) {
    // Both fields are filled with spaces here, not left empty, because the two cases must read the
    // same: "not set".
    const std::string kBlank(80, ' ');
    const struct {
        std::string author, comment;
        // The text of the values begins in column 18, so later comment lines are indented by 18
        // spaces. In the last case "  fourth" stands 20 in, as its own two leading spaces are kept
        // while trailing ones go. Ending the expected text in "  date:" proves that no blank
        // comment line is printed after the last one with words.
        std::string lines;  // what info shows of them
    } cases[] = {
        {"", "", "  author:         not set\n  comment:        not set\n"},
        {std::string(40, ' '), kBlank + "\n" + kBlank + "\n" + kBlank + "\n" + kBlank,
         "  author:         not set\n  comment:        not set\n"},
        {"Ann Other   ", "first line\nsecond line",
         "  author:         Ann Other\n"
         "  comment:        first line\n"
         "                  second line\n"
         "  date:"},
        {"Ann", kBlank + "\nsecond line   \n" + kBlank + "\n  fourth",
         "  author:         Ann\n"
         "  comment:        second line\n"
         "                    fourth\n"
         "  date:"},
    };
    for (const auto& c : cases) {
        TgaExtensionArea area;
        area.authorName = c.author;
        area.authorComment = c.comment;
        PutBytes("noted.tga", TgaWithArea(area));
        const Outcome outcome = Tool("info " + File("noted.tga"));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_TRUE(Contains(outcome.out, c.lines)) << c.lines << "in\n" << outcome.out;
    }
}

// Four inputs cover the shapes an object can take: described with an extension area, described
// without one, refused by fltInfo, and not readable at all. A failed input still gets its object,
// so a script can pair objects with arguments by position.
TEST_F(TgatoolTest, InfoJsonGivesOneObjectPerFilePerLine) {
    REQUIRE_CORPUS();
    PutBytes("small.tga", SmallTga());
    PutBytes("fifteen.tga", FifteenBitTga());
    PutBytes("empty.tga", {});
    const Outcome outcome =
        Tool("info --json " + Corpus("conformance/utc16.tga") + " " + File("small.tga") + " " +
             File("fifteen.tga") + " " + File("empty.tga"));
    // Only the empty file makes the status 1. The 15-bit file that fltInfo refuses does not count
    // as a failure, since the host can decode it; the test of the host's lines below gets status 0
    // for it alone.
    EXPECT_EQ(outcome.status, 1) << "the empty file failed";
    const std::vector<std::string> lines = LinesOf(outcome.out);
    // The count is asserted before parsing because objects[0] to objects[3] are read without
    // further checks.
    ASSERT_EQ(lines.size(), 4u) << outcome.out;
    std::vector<nlohmann::json> objects;
    for (const std::string& line : lines) objects.push_back(nlohmann::json::parse(line));

    const nlohmann::json& tga20 = objects[0];
    EXPECT_EQ(tga20["result"], 1);
    EXPECT_EQ(tga20["resultName"], "RESULT_SUCCESS");
    EXPECT_EQ(tga20["width"], 128);
    EXPECT_EQ(tga20["bitsPerPixel"], 16);
    // The view is fltInfo's own numbering, not the descriptor's bits: the bottom-left file with
    // descriptor 1 gives 4 here, while the top-left small.tga gives 1 in the test above.
    EXPECT_EQ(tga20["viewPerspective"], 4);
    EXPECT_EQ(tga20["compression"], "");
    EXPECT_EQ(tga20["flags"], 0x0800);
    EXPECT_EQ(tga20["header"]["idLength"], 26);
    EXPECT_EQ(tga20["header"]["imageDescriptor"], 1);
    EXPECT_EQ(tga20["imageId"], "Truevision(R) Sample Image");
    EXPECT_EQ(tga20["footer"]["extensionOffset"], 41006);
    EXPECT_EQ(tga20["extension"]["authorName"], "Ricky True");
    EXPECT_EQ(tga20["extension"]["attributesType"], 2);
    EXPECT_FALSE(tga20.contains("refusal"));

    const nlohmann::json& tga10 = objects[1];
    // The parsed string holds a backslash and the characters x01, not the byte 0x01: the tool
    // escapes the ID before it is written as JSON, so text and JSON output show the same ID.
    EXPECT_EQ(tga10["imageId"], "a\\x01b");
    EXPECT_EQ(tga10["imageSize"], 24);
    EXPECT_FALSE(tga10.contains("footer"));
    EXPECT_FALSE(tga10.contains("extension"));

    // A refused file keeps what was read from its header, but has no width, because the picture's
    // fields come from fltInfo and that gave no description. Scripts should look at "result" or
    // test for "width" before they use it.
    const nlohmann::json& refused = objects[2];
    EXPECT_EQ(refused["result"], 0);
    EXPECT_EQ(refused["resultName"], "RESULT_FAILURE");
    EXPECT_TRUE(Contains(refused["refusal"], "15")) << refused;
    EXPECT_FALSE(refused.contains("width"));
    EXPECT_EQ(refused["header"]["pixelDepth"], 15);

    const nlohmann::json& unreadable = objects[3];
    EXPECT_EQ(unreadable["file"], File("empty.tga"));
    EXPECT_TRUE(unreadable.contains("error")) << unreadable;
    EXPECT_FALSE(unreadable.contains("header"));
    // The refusal of the 15-bit file is reported in its object alone; the one line on standard
    // error is for the empty file.
    EXPECT_EQ(LinesOf(outcome.err).size(), 1u) << outcome.err;
}

TEST_F(TgatoolTest, InfoSaysWhetherTheHostDecodesTheFileAndHowItTakesAlpha) {
    PutBytes("fifteen.tga", FifteenBitTga());
    // One file for each answer info can give about the host: decodable although fltInfo refuses
    // it, too few rows, an image ID that runs past the end, alpha bytes the header does not
    // declare, and a file of another format.
    TgaFile rows;  // 3 of its 32 rows
    rows.width = 4;
    rows.height = 32;
    // 36 bytes: 3 rows of 4 pixels of 3 bytes, where the header promises 32 rows. The message has
    // to count whole rows, "3 of 32".
    rows.pixels = Bytes(3 * 4 * 3, 7);
    PutBytes("rows.tga", rows.Build());
    TgaFile named;  // an image ID longer than the file
    named.width = 1;
    named.height = 1;
    named.imageId = std::string(30, 'n');
    Bytes cut = named.Build();
    // Cut to the 18 header bytes, the file still declares an ID of 30 bytes and holds none of it,
    // which gives "ends after 0".
    cut.resize(18);
    PutBytes("named.tga", cut);
    TgaFile alpha;
    alpha.width = 1;
    alpha.height = 1;
    alpha.pixelDepth = 32;
    // The fourth byte is 4 and not 0, so the picture has alpha to show, while the attribute bits
    // in the descriptor stay 0. This disagreement is what the long sentence in kAlphaWords
    // describes.
    alpha.pixels = {1, 2, 3, 4};
    PutBytes("alpha.tga", alpha.Build());
    const std::string kAlphaWords =
        "the 4th byte, as other readers take it (opaque if it is 0 in every pixel); the header "
        "gives 0 attribute bits: --alpha declared shows the picture opaque";
    ASSERT_TRUE(Succeeded(WritePngFile(File("card.png"), OpaqueSample(), {})));

    const struct {
        std::string file;
        int status;
        std::string lines;    // lines info prints, in this order
        std::string message;  // standard error
    } cases[] = {
        {"fifteen.tga", 0,
         "alpha:            none (a 5-5-5 attribute bit is not alpha)\n"
         "host:             decodes it (fltInfo refuses 15-bit pixels; the host reads the header "
         "itself)\n",
         ""},
        {"rows.tga", 1,
         "host:             cannot decode it: too short for a 4 x 32 picture of 24 bits: pixel "
         "data: 3 of 32 rows present\n",
         "rows.tga: too short for a 4 x 32 picture of 24 bits: pixel data: 3 of 32 rows present "
         "(-7 RESULT_READ_FAILED)"},
        {"named.tga", 1, "image ID:         30 bytes declared, the file ends after 0\n",
         "named.tga: image ID: 30 bytes declared, the file ends after 0 (-7 RESULT_READ_FAILED)"},
        {"alpha.tga", 0, "alpha:            " + kAlphaWords + "\nhost:             decodes it\n",
         ""},
        {"card.png", 1, "", "card.png: a PNG file, not TGA (-9 RESULT_BAD_FORMAT)"},
    };
    // The tool runs inside the test's folder and gets bare file names, so the expected messages
    // can be written without the folder's path. Each file is asked about twice, as text and as
    // JSON, and both must give the same verdict.
    for (const auto& c : cases) {
        const Outcome outcome = Run(InFolder(File("")) + ToolPath() + " info " + c.file);
        EXPECT_EQ(outcome.status, c.status) << c.file;
        EXPECT_TRUE(Contains(outcome.out, c.lines)) << c.file << ":\n" << outcome.out;
        EXPECT_EQ(outcome.err, c.message.empty() ? "" : "tgatool: " + c.message + "\n") << c.file;
        const Outcome json = Run(InFolder(File("")) + ToolPath() + " info --json " + c.file);
        const nlohmann::json object = nlohmann::json::parse(json.out);
        // A PNG is turned away before there is a header to report, so its object has an error and
        // no "decodable"; the checks after this would look for a field that is not there.
        if (c.file == "card.png") {
            EXPECT_EQ(object["error"], "a PNG file, not TGA");
            continue;
        }
        EXPECT_EQ(object["decodable"], c.status == 0) << c.file;
        EXPECT_EQ(object.contains("why"), c.status != 0) << c.file;
    }
    // Standard input is read like a file, and named "-".
    const Outcome piped = Run(ToolPath() + " info --json - <" + File("alpha.tga"));
    // The text named "-" stands for standard input in the object too. The alpha sentence is
    // compared whole, so the piped file gets the same answer as the one opened by name.
    EXPECT_EQ(piped.status, 0) << piped.err;
    const nlohmann::json object = nlohmann::json::parse(piped.out);
    EXPECT_EQ(object["file"], "-");
    EXPECT_EQ(object["width"], 1);
    EXPECT_EQ(object["alpha"], kAlphaWords);
}

// info says "decodes it" of a file exactly when decode decodes it, and check
// finds errors in it exactly when decode does not: run-length files cut short
// anywhere in their packets, colour maps that fltInfo describes and no
// picture can be drawn through (entries of 0 bits, entries beyond index
// 65535, more entries than the module reads), and a width or height of 0.
TEST_F(TgatoolTest, InfoDecodeAndCheckAgreeOnEveryFileCutShortOrWithAMapNothingReads) {
    REQUIRE_CORPUS();
    // Names are kept in the order they are passed to the tool, because the loop at the end pairs
    // objects[i] with names[i]. Adding a file through put keeps the list and the folder in step.
    std::vector<std::string> names;
    const auto put = [&](const std::string& name, const Bytes& bytes) {
        PutBytes(name, bytes);
        names.push_back(name);
    };
    for (const char* source :
         {"gimp/200x32_rgb_tl_rle.tga", "gimp/200x32_rgba_bl_rle.tga", "gimp/200x32_p_bl_rle.tga",
          "gimp/200x32_l_tl_rle.tga", "conformance/ccm8.tga", "conformance/ctc24.tga"}) {
        const Bytes whole = ReadBytes(Corpus(source));
        const std::string stem = fs::path(source).stem().string();
        // Five lengths for each source. The last is the whole file, which must decode, so
        // agreement is tested on good files as well; the one before lacks a single byte. Sizes are
        // multiplied before they are divided, so 9 / 10 does not round to 0. The length in the
        // name keeps the stems apart: decode -o refuses inputs that would write the same PNG.
        for (const std::size_t cut : {whole.size() / 4, whole.size() / 2, whole.size() * 9 / 10,
                                      whole.size() - 1, whole.size()}) {
            put(stem + "-" + std::to_string(cut) + ".tga",
                Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        }
    }
    // The common base of the colour-mapped files: four 8-bit indexes, 0 to 3. Each copy below
    // changes only its map, so the map is the reason it is refused.
    TgaFile mapped;
    mapped.colorMapType = 1;
    mapped.imageType = 1;
    mapped.pixelDepth = 8;
    mapped.width = 2;
    mapped.height = 2;
    mapped.pixels = {0, 1, 2, 3};
    TgaFile noBits = mapped;
    noBits.colorMapLength = 4;
    // Entries of 0 bits take no space, so the file is complete without any map bytes and cannot be
    // refused as cut short.
    noBits.colorMapEntrySize = 0;
    put("map-of-0-bits.tga", noBits.Build());
    TgaFile beyond = mapped;
    // Four entries from 65534 on would have the indexes 65534 to 65537, two of them past 65535.
    // The 12 map bytes are all there, 4 entries of 3 bytes, so only the range is at fault.
    beyond.firstEntryIndex = 65534;
    beyond.colorMapLength = 4;
    beyond.colorMapEntrySize = 24;
    beyond.colorMap = Bytes(12, 9);
    put("map-beyond-65535.tga", beyond.Build());
    // Copied from the file with 0-bit entries, so 65535 entries need no map bytes either.
    TgaFile large = noBits;
    large.colorMapLength = 65535;
    put("map-of-65535-entries.tga", large.Build());
    // Two files, each with one side of 0 and the other of 4, so neither side's check can stand in
    // for the other's.
    for (const bool wide : {false, true}) {
        TgaFile empty;
        empty.width = wide ? 4 : 0;
        empty.height = wide ? 0 : 4;
        put(wide ? "height-0.tga" : "width-0.tga", empty.Build());
    }

    std::string files;
    for (const std::string& name : names) files += " " + name;
    const Outcome info = Run(InFolder(File("")) + ToolPath() + " info --json" + files);
    const std::vector<std::string> objects = LinesOf(info.out);
    ASSERT_EQ(objects.size(), names.size()) << info.err;
    // The status is not tested, since some of the files are meant to fail. A batch goes on after a
    // failure, and what counts is which PNG files exist afterwards.
    const Outcome decode = Run(InFolder(File("")) + ToolPath() + " decode -o out" + files);
    const Outcome check = Run(InFolder(File("")) + ToolPath() + " check" + files);
    int refused = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool decoded = fs::exists(File("out/" + fs::path(name).stem().string() + ".png"));
        refused += decoded ? 0 : 1;
        EXPECT_EQ(nlohmann::json::parse(objects[i])["decodable"], decoded) << name;
        // The newline in front ties the name to the start of a line, so a name that is the end of
        // another one cannot match by accident.
        EXPECT_EQ(Contains(check.out, "\n" + name + ": errors\n"), !decoded) << name;
    }
    // The cuts at a quarter and a half are inside the pixel data; each map
    // and each empty size is refused.
    EXPECT_GE(refused, 6 * 2 + 3 + 2);
}

TEST_F(TgatoolTest, InfoShortGivesOneLinePerFile) {
    PutBytes("small.tga", SmallTga());
    TgaFile grey;  // two rows of one packet each
    grey.imageType = 11;
    grey.width = 4;
    grey.height = 2;
    grey.pixelDepth = 8;
    // 0x83 is a run-length packet of (0x83 & 0x7F) + 1 = 4 pixels, one full row. Two packets of 2
    // bytes and the 18 header bytes make the 22 bytes in the expected line.
    grey.pixels = {0x83, 9, 0x83, 200};
    PutBytes("grey.tga", grey.Build());
    RgbaImage translucent = OpaqueSample();
    // Every fourth byte from index 3 on is an alpha value. At 128 the picture is no longer opaque,
    // so encode writes 32 bits without being told a depth, and the short line says "alpha".
    for (std::size_t i = 3; i < translucent.pixels.size(); i += 4) translucent.pixels[i] = 128;
    ASSERT_TRUE(Succeeded(WritePngFile(File("translucent.png"), translucent, {})));
    ASSERT_EQ(Tool("encode --origin top-right " + File("translucent.png") + " " + File("tool.tga"))
                  .status,
              0);
    // 18 header bytes, 24 x 10 pixels of 4 bytes, the extension area and the footer.
    ASSERT_EQ(fs::file_size(File("tool.tga")), 18u + 960 + 495 + 26);
    TgaFile cut;  // 1 of its 2 rows
    cut.width = 3;
    cut.height = 2;
    // 9 bytes are one row of 3 pixels; the second row is missing. The line is still printed, with
    // status 1 and a message beside it.
    cut.pixels = Bytes(9, 1);
    PutBytes("cut.tga", cut.Build());

    const struct {
        std::string file;
        int status;
        std::string line;  // all of standard output
    } cases[] = {
        {"small.tga", 0,
         "small.tga: 3x2, 24-bit true colour, uncompressed, top-left, no alpha, TGA 1.0, 39 bytes"},
        {"grey.tga", 0,
         "grey.tga: 4x2, 8-bit grey, run-length, bottom-left, no alpha, TGA 1.0, 22 bytes"},
        {"tool.tga", 0,
         "tool.tga: 24x10, 32-bit true colour, uncompressed, top-right, alpha, TGA 2.0, "
         "1,499 bytes"},
        // What is there is shown; that the host cannot decode it is an error.
        {"cut.tga", 1,
         "cut.tga: 3x2, 24-bit true colour, uncompressed, bottom-left, no alpha, TGA 1.0, "
         "27 bytes"},
        {"translucent.png", 1, ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(InFolder(File("")) + ToolPath() + " info -s " + c.file);
        EXPECT_EQ(outcome.status, c.status) << c.file;
        // The whole of standard output is compared, so one extra line would fail. A file that is
        // not TGA prints nothing there, only its error.
        EXPECT_EQ(outcome.out, c.line.empty() ? "" : c.line + "\n") << c.file;
        EXPECT_EQ(LinesOf(outcome.err).size(), c.status == 0 ? 0u : 1u) << outcome.err;
    }
}

TEST_F(TgatoolTest, EachUsageErrorIsOneLineWithStatus2) {
    // The input exists and is valid, so the cases that use it cannot fail for the file's sake:
    // status 2 must come from the arguments.
    PutBytes("small.tga", SmallTga());
    const std::string small = File("small.tga");
    // Messages are compared in full, wording and punctuation included. A changed message in the
    // tool has to be changed here too, and a new option can alter the "did you mean" cases when
    // its name is nearer to the misspelling.
    const struct {
        std::string arguments;
        std::string line;  // the whole message
    } cases[] = {
        {"encode " + small + " a.tga --depth 12",
         "tgatool: --depth: 12 is not one of 8, 16, 24, 32"},
        {"decode --png-level 10 " + small, "tgatool: --png-level: 10 is not a level from 0 to 9"},
        {"decode --rows 5 " + small,
         "tgatool: --rows: 5 is not FIRST:COUNT, two whole numbers with COUNT at least 1"},
        {"decode --rows 0:0 " + small,
         "tgatool: --rows: 0:0 is not FIRST:COUNT, two whole numbers with COUNT at least 1"},
        {"encode --origin middle " + small + " a.tga",
         "tgatool: --origin: middle is not one of bottom-left, top-left, bottom-right, top-right"},
        {"decode -j 0 " + small, "tgatool: --jobs: 0 is not a number of threads from 1 to 1024"},
        {"encode --max-picture 0 " + small,
         "tgatool: --max-picture: 0 is not a size from 1 to 65536 MiB"},
        {"encode --depth", "tgatool: --depth: needs a value"},
        {"decode", "tgatool: IN is required"},
        {"decode a.tga b.png c.png",
         "tgatool: c.png: one IN and one OUT at most; -o DIR takes several inputs"},
        {"decode -o " + File("out") + " -",
         "tgatool: -: standard input cannot be read with -o; give IN and OUT"},
        // An empty DIR (an unset variable) would put the outputs beside the inputs.
        {"decode -o \"\" " + small, "tgatool: --output-dir: an empty name is not a folder"},
        {"encode " + small,
         "tgatool: " + File("small.tga") + ": is an input; the output would overwrite it"},
        {"decode -o " + File("out") + " " + small + " " + File("./small.tga"),
         "tgatool: " + File("out/small.png") + ": " + small + " and " + File("./small.tga") +
             " would both be written there"},
        {"decode --bogus " + small,
         "tgatool: --bogus: not an option here (tgatool decode --help lists them)"},
        // A misspelling gets the nearest name and the help that lists them.
        {"encode --depht 16 " + small + " a.tga",
         "tgatool: --depht: did you mean --depth? (tgatool encode --help)"},
        {"info --jsno " + small, "tgatool: --jsno: did you mean --json? (tgatool info --help)"},
        {"info --json --short " + small, "tgatool: --short: not with --json"},
        {"--modul x.so info " + small, "tgatool: --modul: did you mean --module? (tgatool --help)"},
        // An empty path (an unset variable) would load the module found by default.
        {"--module \"\" info " + small, "tgatool: --module: an empty path names no module"},
        // Standard input is read whole, once.
        {"info - -", "tgatool: -: standard input can be read only once"},
        {"check - -", "tgatool: -: standard input can be read only once"},
        // A command's option given before the command is named as such.
        {"--rows 0:1 decode " + small,
         "tgatool: --rows: an option of decode, given before it (tgatool decode --help)"},
        {"decod " + small, "tgatool: decod: not a command; did you mean decode? (tgatool --help)"},
        {"convert " + small, "tgatool: convert: not a command (info, decode, encode, check)"},
        {"",
         "tgatool: no command given: info, decode, encode or check (tgatool --help tells more)"},
    };
    // Status 2 is kept for wrong arguments; a file that fails gives 1. Standard output stays empty
    // so that a pipe behind the tool gets no half result.
    for (const auto& c : cases) {
        const Outcome outcome = Tool(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_EQ(outcome.err, c.line + "\n") << c.arguments;
        EXPECT_EQ(outcome.out, "") << c.arguments;
    }
    EXPECT_FALSE(fs::exists(File("out"))) << "nothing is made before the arguments are right";
    // Help that was asked for is a result and not an error: it goes to standard output with status
    // 0.
    const Outcome help = Tool("decode --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Contains(help.out, "--rows")) << help.out;
}

TEST_F(TgatoolTest, EachCommandsHelpEndsInExamplesOfIt) {
    for (const std::string command : {"info", "decode", "encode", "check"}) {
        const Outcome help = Tool(command + " --help");
        EXPECT_EQ(help.status, 0) << command;
        const std::vector<std::string> lines = LinesOf(help.out);
        const auto examples = std::find(lines.begin(), lines.end(), "Examples:");
        // This has to stop the test when the heading is missing, because examples + 1 would then
        // step past the end of the list.
        ASSERT_NE(examples, lines.end()) << help.out;
        // All lines after the heading count as examples, up to the end of the output. Any text
        // printed below them, even a blank line, therefore fails the check of their start.
        const std::vector<std::string> shown(examples + 1, lines.end());
        EXPECT_GE(shown.size(), 2u) << help.out;
        EXPECT_LE(shown.size(), 4u) << help.out;
        for (const std::string& line : shown) {
            EXPECT_EQ(line.rfind("  tgatool " + command + " ", 0), 0u) << line;
        }
    }
}

TEST_F(TgatoolTest, EachFileErrorIsOneLineWithTheResultCodeAndStatus1) {
    Bytes truncated = SmallTga();
    // Four bytes short leaves 14 of the 18 pixel bytes: the header and the ID are whole and only
    // the pixel data is cut.
    truncated.resize(truncated.size() - 4);
    PutBytes("truncated.tga", truncated);
    PutBytes("small.tga", SmallTga());
    PutBytes("text.tga", Bytes(64, 'x'));
    PutBytes("empty.tga", {});
    // A raw packet of six pixels with the bytes of one: long enough for the
    // size check, cut short for fltLoad.
    TgaFile cut;
    cut.imageType = 10;
    cut.width = 3;
    cut.height = 2;
    // 0x05 has its top bit clear, so it announces 5 + 1 = 6 raw pixels, 18 bytes, and 3 follow.
    cut.pixels = {0x05, 1, 2, 3};
    PutBytes("cut.tga", cut.Build());
    PutBytes("text.png", Bytes(64, 'x'));
    ASSERT_TRUE(Succeeded(WritePngFile(File("good.png"), OpaqueSample(), {})));
    // The folders no and no/such do not exist. With .png, .tga or .so added, the path serves as an
    // output that cannot be created and as a module that cannot be loaded.
    const std::string nowhere = File("no/such/place");
    // Where the middle of a message may vary, only its start and its code are given; an empty end
    // matches anything. The band 1:2 shows the border to the usage errors: it is well formed, but
    // asks for rows 1 and 2 of a picture that has rows 0 and 1. That is known only once the file
    // is open, so the status is 1 and not 2.
    const struct {
        std::string arguments;
        std::string start;  // the message begins so
        std::string end;    // and ends so
    } cases[] = {
        {"decode " + File("absent.tga") + " " + File("a.png"),
         File("absent.tga") + ": cannot be opened: no such file (-10 RESULT_OPEN_FAILED)", ""},
        {"decode " + File("text.tga") + " " + File("a.png"), File("text.tga") + ": ",
         "(-9 RESULT_BAD_FORMAT)"},
        {"decode " + File("truncated.tga") + " " + File("a.png"), File("truncated.tga") + ": ",
         "(-7 RESULT_READ_FAILED)"},
        {"decode --rows 1:2 " + File("small.tga") + " " + File("a.png"), File("small.tga") + ": ",
         "(-13 RESULT_BAD_PARAMETER)"},
        {"info " + File("text.tga"),
         File("text.tga") + ": not a TGA file the module reads: ", "(-9 RESULT_BAD_FORMAT)"},
        // The same fault, the same code from info and decode.
        {"info " + directory_.File(""),
         directory_.File("") + ": cannot be opened: is a folder (-10 RESULT_OPEN_FAILED)", ""},
        {"decode " + directory_.File("") + " " + File("a.png"),
         directory_.File("") + ": cannot be opened: is a folder (-10 RESULT_OPEN_FAILED)", ""},
        {"info " + File("empty.tga"), File("empty.tga") + ": an empty file (-7 RESULT_READ_FAILED)",
         ""},
        {"decode " + File("empty.tga") + " " + File("a.png"),
         File("empty.tga") + ": an empty file (-7 RESULT_READ_FAILED)", ""},
        // The result code appears once.
        {"decode " + File("cut.tga") + " " + File("a.png"),
         File("cut.tga") + ": fltLoad: read failed (-7 RESULT_READ_FAILED)", ""},
        {"decode " + File("small.tga") + " " + nowhere + ".png",
         nowhere + ".png: cannot be created: no folder " + File("no/such") +
             " (-14 RESULT_CREATE_FAILED)",
         ""},
        // A PNG's failures carry their code as a TGA's do.
        {"encode " + File("text.png") + " " + File("a.tga"), File("text.png") + ": ",
         "(-9 RESULT_BAD_FORMAT)"},
        {"encode " + File("good.png") + " " + nowhere + ".tga",
         nowhere + ".tga: cannot be created: no folder " + File("no/such") +
             " (-14 RESULT_CREATE_FAILED)",
         ""},
        {"--module " + nowhere + ".so info " + File("small.tga"),
         "cannot load the filter module: ", ""},
        {"decode \"\" " + File("a.png"),
         "an empty file name: cannot be opened (-10 RESULT_OPEN_FAILED)", ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Tool(c.arguments);
        EXPECT_EQ(outcome.status, 1) << c.arguments;
        const std::vector<std::string> lines = LinesOf(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << c.arguments << ": " << outcome.err;
        const std::string& line = lines.front();
        EXPECT_EQ(line.rfind("tgatool: " + c.start, 0), 0u) << line;
        // The length is compared first, since the subtraction is unsigned: with a line shorter
        // than the expected end it would wrap to a huge position and compare would throw.
        EXPECT_TRUE(line.size() >= c.end.size() &&
                    line.compare(line.size() - c.end.size(), c.end.size(), c.end) == 0)
            << line;
    }
    // The failing cases share these two output names, so one check at the end shows that none of
    // them left a file behind.
    EXPECT_FALSE(fs::exists(File("a.png")));
    EXPECT_FALSE(fs::exists(File("a.tga")));
}

TEST_F(TgatoolTest, ABatchOnFourThreadsWritesWhatOneAtATimeWrites) {
    REQUIRE_CORPUS();
    std::vector<std::string> inputs;
    for (const std::string& tga : CorpusTgaFiles()) {
        // The first twelve files of one family are taken, enough to keep four threads busy. The
        // assertion after the loop matters because the summary's "12 converted" is compared word
        // for word.
        if (tga.rfind("gimp/200x32_", 0) == 0 && inputs.size() < 12) inputs.push_back(Corpus(tga));
    }
    ASSERT_EQ(inputs.size(), 12u);
    PutBytes("broken.tga", Bytes(40, 'x'));
    std::string batch = "decode -j 4 -o " + File("batch");
    for (const std::string& input : inputs) batch += " " + input;
    const Outcome outcome = Tool(batch + " " + File("broken.tga"));
    // One bad file makes the status 1, yet the other twelve are still converted and counted.
    EXPECT_EQ(outcome.status, 1);
    // No progress on a pipe: the broken file's line and the summary only.
    const std::vector<std::string> lines = LinesOf(outcome.err);
    ASSERT_EQ(lines.size(), 2u) << outcome.err;
    EXPECT_EQ(lines[0].rfind("tgatool: " + File("broken.tga") + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("tgatool: 12 converted, 1 failed, ", 0), 0u) << lines[1];
    EXPECT_FALSE(fs::exists(File("batch/broken.png")));

    for (const std::string& input : inputs) {
        const std::string name = fs::path(input).stem().string() + ".png";
        const Outcome single = Tool("decode " + input + " " + File(name));
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(single.err, "") << "one file has no summary";
        // The PNG files are compared byte for byte, not pixel by pixel, so the number of threads
        // may not change how the data is compressed either.
        EXPECT_EQ(ReadText(File(name)), ReadText(File("batch/" + name))) << name;
    }
}

#ifndef _WIN32  // script(1) is a Linux program; Wine gives no console to test with
TEST_F(TgatoolTest, ProgressIsShownOnATerminal) {
    REQUIRE_CORPUS();
    // script(1) gives the tool a terminal for its standard error.
    if (Run("script --version").status != 0) GTEST_SKIP() << "script(1) is missing";
    // A name's terminal escape reaches the terminal escaped.
    const std::string clearing = File("clear\x1b[2J.tga");
    fs::copy_file(Corpus("gimp/200x32_l_bl_raw.tga"), clearing);
    // The second name is put in double quotes because the shell would read its bracket as a
    // pattern. The whole command then goes in single quotes for script, so no name in it may
    // contain a single quote.
    const std::string command = ToolPath() + " decode -j 2 -o " + File("out") + " " +
                                Corpus("gimp/200x32_rgb_bl_raw.tga") + " \"" + clearing + "\"";
    // With -e script returns the status of the command it ran; without it the status check would
    // say nothing about the tool. What the tool writes to its terminal, standard error included,
    // arrives in script's standard output, so the checks read outcome.out.
    const Outcome outcome = Run("script -qec '" + command + "' /dev/null");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(Contains(outcome.out, "2/2 done, ")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.out, "clear\\x1b[2J.tga")) << outcome.out;
    EXPECT_FALSE(Contains(outcome.out, "\x1b[2J")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.out, "files/s")) << outcome.out;
    EXPECT_TRUE(Contains(outcome.out, "tgatool: 2 converted, 0 failed, ")) << outcome.out;
}
#endif

TEST_F(TgatoolTest, RowsAreTheSameRowsOfAWholeDecode) {
    REQUIRE_CORPUS();
    const struct {
        std::string tga;
        bool runLength;
    } cases[] = {{"gimp/200x32_rgb_bl_raw.tga", false}, {"gimp/200x32_rgba_tl_rle.tga", true}};
    for (const auto& c : cases) {
        const Outcome whole = Tool("decode " + Corpus(c.tga) + " " + File("whole.png"));
        ASSERT_EQ(whole.status, 0) << whole.err;
        // 5:7 means first row 5, seven rows, that is rows 5 to 11 counted from the top of the
        // upright picture. In the bottom-up file these are the stored rows 26 down to 20 of 32, so
        // a band taken in file order would give the wrong rows.
        const Outcome band = Tool("decode --rows 5:7 " + Corpus(c.tga) + " " + File("band.png"));
        ASSERT_EQ(band.status, 0) << band.err;
        // A run-length file is said so, on one line.
        EXPECT_EQ(LinesOf(band.err).size(), c.runLength ? 1u : 0u) << band.err;
        // The notice is expected for the run-length file only. Such packets vary in length, so a
        // row's position cannot be computed from its number as it can in an uncompressed file.
        EXPECT_EQ(Contains(band.err, "run-length"), c.runLength) << band.err;

        const RgbaImage all = Png(File("whole.png"));
        const RgbaImage rows = Png(File("band.png"));
        ASSERT_EQ(rows.width, all.width) << c.tga;
        ASSERT_EQ(rows.height, 7) << c.tga;
        for (int32_t y = 0; y < rows.height; ++y) {
            // Whole rows are compared, all four channels, with row y of the band against row 5 + y
            // of the full picture.
            EXPECT_TRUE(std::equal(rows.Row(y), rows.Row(y) + rows.RowBytes(), all.Row(5 + y)))
                << c.tga << " row " << y;
        }
    }
}

// Files cut short (within their pixel data: these have no extension area
// behind it): refused without --partial; with it one warning line,
// exit 0, the stored rows present as the whole file's, the rest transparent.
TEST_F(TgatoolTest, PartialDecodesKeepTheRowsACutFileHolds) {
    REQUIRE_CORPUS();
    const struct {
        std::string tga;
        bool topFirst;
    } cases[] = {{"gimp/200x32_rgb_bl_raw.tga", false},
                 {"gimp/200x32_rgba_tl_raw.tga", true},
                 {"gimp/200x32_rgba_tl_rle.tga", true},
                 {"gimp/200x32_la_bl_rle.tga", false}};
    for (const auto& c : cases) {
        const Outcome whole = Tool("decode " + Corpus(c.tga) + " " + File("whole.png"));
        ASSERT_EQ(whole.status, 0) << whole.err;
        const RgbaImage all = Png(File("whole.png"));
        const Bytes bytes = ReadBytes(Corpus(c.tga));
        // Starts below 0 so that the first cut passes with any count, even 0; after that each
        // longer cut must hold more rows than the one before.
        int32_t lastPresent = -1;
        for (const std::size_t percent : {20, 50, 90}) {
            const std::string what = c.tga + " cut to " + std::to_string(percent) + " %";
            // The multiplication comes first: percent / 100 alone is 0 in whole numbers. The
            // percentage is of the file, header and ID included, so the number of rows is read
            // from the tool's message and not worked out here.
            PutBytes("cut.tga", Bytes(bytes.begin(), bytes.begin() + bytes.size() * percent / 100));
            const Outcome refused = Tool("decode " + File("cut.tga") + " " + File("cut.png"));
            EXPECT_EQ(refused.status, 1) << what;
            const Outcome partial =
                Tool("decode --partial " + File("cut.tga") + " " + File("cut.png"));
            ASSERT_EQ(partial.status, 0) << what << ": " << partial.err;
            const std::vector<std::string> lines = LinesOf(partial.err);
            ASSERT_EQ(lines.size(), 1u) << partial.err;
            const std::string prefix = "tgatool: " + File("cut.tga") + ": ";
            // Checking this text and the prefix with assertions protects the stoi below, which
            // throws if the message does not go on with a number. It reads the digits and stops at
            // " of ".
            const std::string tail = " of " + std::to_string(all.height) +
                                     " stored rows present; the rest left transparent";
            ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
            ASSERT_TRUE(Contains(lines[0], tail)) << lines[0];
            const int32_t present = std::stoi(lines[0].substr(prefix.size()));
            EXPECT_GT(present, lastPresent) << what;  // more of the file, more rows
            lastPresent = present;

            const RgbaImage cut = Png(File("cut.png"));
            ASSERT_EQ(cut.height, all.height) << what;
            for (int32_t stored = 0; stored < cut.height; ++stored) {
                // Stored rows run in file order. In a bottom-up file of 32 rows stored row 0 is
                // picture row 31, so a cut file keeps the lower part of the picture; in a top-down
                // one it keeps the upper part.
                const int32_t y = c.topFirst ? stored : cut.height - 1 - stored;
                const uint8_t* row = cut.Row(y);
                if (stored < present) {
                    EXPECT_TRUE(std::equal(row, row + cut.RowBytes(), all.Row(y)))
                        << what << ", stored row " << stored;
                    continue;
                }
                for (int32_t x = 0; x < cut.width; ++x) {
                    // Only the alpha byte has to be 0. The colour under a transparent pixel is
                    // left open.
                    ASSERT_EQ(row[x * 4 + 3], 0) << what << ", stored row " << stored;
                }
            }
        }
    }
}

// A 1024 x 512 picture is 2 MiB of RGBA: above a 1 MiB limit, within 2 MiB.
TEST_F(TgatoolTest, MaxPictureRefusesLargerPicturesAndTakesThoseWithin) {
    TgaFile file;
    file.imageType = 10;
    file.width = 1024;
    file.height = 512;
    // 1024 * 512 / 128 = 4096 packets. 0xFF is a run of 128 pixels and the three bytes after it
    // are their colour, so about 16 KiB of file stand for 2 MiB of picture. Eight packets fill a
    // row exactly, and none crosses into the next.
    for (int packet = 0; packet < 1024 * 512 / 128; ++packet) {
        file.pixels.insert(file.pixels.end(), {0xFF, 0x20, 0x40, 0x60});
    }
    PutBytes("large.tga", file.Build());
    const std::string tga = File("large.tga");
    const std::string png = File("large.png");

    const Outcome refused = Tool("decode --max-picture 1 " + tga + " " + png);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Contains(refused.err, "above the limit of 1048576")) << refused.err;
    EXPECT_FALSE(fs::exists(png));
    // The picture takes exactly 1024 * 512 * 4 = 2097152 bytes, the same as 2 MiB, so this also
    // pins that a picture of just the limit is accepted.
    const Outcome taken = Tool("decode --max-picture 2 " + tga + " " + png);
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(Png(png).height, 512);

    // The limit holds for each kind of input encode reads. The PNG comes from the decode above, so
    // that one has to succeed first.
    for (const std::string& input : {tga, png}) {
        SCOPED_TRACE(input);
        const Outcome encodeRefused =
            Tool("encode --max-picture 1 " + input + " " + File("out.tga"));
        EXPECT_EQ(encodeRefused.status, 1);
        EXPECT_TRUE(Contains(encodeRefused.err, "the limit of 1048576")) << encodeRefused.err;
        EXPECT_FALSE(fs::exists(File("out.tga")));
        EXPECT_EQ(Tool("encode --max-picture 2 " + input + " " + File("out.tga")).status, 0);
        // Removed so that the next input's check that nothing was written does not find the file
        // of this one.
        fs::remove(File("out.tga"));
    }
}

// WIC's encoder takes no level: there the tool says so, once, and goes on.
TEST_F(TgatoolTest, PngLevelChangesTheSizeAndNotThePicture) {
    REQUIRE_CORPUS();
    const std::string tga = Corpus("gimp/200x32_rgb_bl_raw.tga");
    // Level 0 stores the data without compressing it and level 9 compresses hardest, so the two
    // sizes must differ if the option reaches the encoder at all.
    const Outcome stored = Tool("decode --png-level 0 " + tga + " " + File("stored.png"));
    ASSERT_EQ(stored.status, 0);
    ASSERT_EQ(Tool("decode --png-level 9 " + tga + " " + File("smallest.png")).status, 0);
    if (kPngWriterTakesLevel) {
        EXPECT_EQ(stored.err, "");
        EXPECT_GT(fs::file_size(File("stored.png")), fs::file_size(File("smallest.png")));
    } else {
        EXPECT_EQ(stored.err,
                  "tgatool: --png-level: this build writes PNG through the Windows Imaging "
                  "Component, which chooses its own compression\n");
    }
    EXPECT_EQ(Png(File("stored.png")).pixels, Png(File("smallest.png")).pixels);
}

TEST_F(TgatoolTest, StandardStreamsCarryAWholeChainOfConversions) {
    REQUIRE_CORPUS();
    const std::string tga = Corpus("gimp/200x32_rgba_bl_raw.tga");
    ASSERT_EQ(Tool("decode " + tga + " " + File("direct.png")).status, 0);
    const std::string tool = ToolPath();
    // The middle step changes both the compression and the origin, so the last decode has to undo
    // real work. The status of a pipeline is usually that of its last command; the comparison of
    // the pixels is what vouches for the first two.
    const Outcome chain =
        Run(tool + " decode - - <" + tga + " | " + tool +
            " encode --rle --origin top-right - - | " + tool + " decode - " + File("chained.png"));
    ASSERT_EQ(chain.status, 0) << chain.err;
    EXPECT_EQ(chain.err, "");
    EXPECT_EQ(Png(File("chained.png")).pixels, Png(File("direct.png")).pixels);

    // Standard input's default output is standard output.
    const Outcome defaulted = Run(tool + " decode - <" + tga);
    EXPECT_EQ(defaulted.status, 0) << defaulted.err;
    // The bytes must equal those of the file written directly. Any text translation of line ends
    // on standard output would show here.
    EXPECT_EQ(defaulted.out, ReadText(File("direct.png")));
}

#ifndef _WIN32  // Pillow is a Linux program (see check_same_as_native.sh for win32)
namespace {

// Pillow, an independent reader, on what encode writes.
class TgatoolPillowTest : public TgatoolTest {
protected:
    // Encodes input with arguments; Pillow must read the file as it reads
    // reference, each channel within tolerance.
    void ExpectPillowReadsEncoded(const std::string& input, const std::string& arguments,
                                  const std::string& reference, int tolerance) const {
        SCOPED_TRACE(arguments);
        // The stream is a temporary and is closed at the end of this statement, so the script is
        // complete on disk before Python starts.
        std::ofstream(File("compare.py")) << kPillowCompare;
        const std::string tga = File("encoded.tga");
        const Outcome encoded = Tool("encode " + arguments + " " + input + " " + tga);
        // An assertion in a helper leaves the helper only. The test that called it goes on with
        // its next case, and the trace above says which arguments failed.
        ASSERT_EQ(encoded.status, 0) << encoded.err;
        const Outcome read = Run("/usr/bin/python3 " + File("compare.py") + " " + tga + " " +
                                 reference + " " + std::to_string(tolerance));
        EXPECT_EQ(read.out, "same\n") << read.err;
    }
};

}  // namespace

TEST_F(TgatoolPillowTest, TgaReencodedAtAnotherDepthAndOriginReadsUpright) {
    REQUIRE_CORPUS();
    if (!HavePillow()) GTEST_SKIP() << "/usr/bin/python3 with PIL is missing";
    // At 16 bits each channel keeps 5 bits. With the low three dropped, 248 becomes 31 and reads
    // back as 31 * 255 // 31 = 255, and 7 becomes 0: both are off by 7, the largest difference.
    // The other depths keep all 8 bits of a channel, so nothing may differ.
    const struct {
        std::string arguments;
        int tolerance;  // Pillow scales 5-bit channels as c * 255 // 31
    } cases[] = {
        {"--depth 16 --origin top-right", 7},
        {"--depth 32 --rle --origin bottom-right", 0},
        {"--depth 24 --rle --origin top-left", 0},
        {"--origin bottom-left", 0},
    };
    for (const auto& c : cases) {
        ExpectPillowReadsEncoded(Corpus("gimp/200x32_rgb_tl_rle.tga"), c.arguments,
                                 Corpus("gimp/200x32_rgb.png"), c.tolerance);
    }
}

TEST_F(TgatoolPillowTest, WhatEncodeWritesAtEveryDepthReadsAsThePicture) {
    if (!HavePillow()) GTEST_SKIP() << "/usr/bin/python3 with PIL is missing";
    const std::string source = File("source.png");
    ASSERT_TRUE(Succeeded(WritePngFile(source, OpaqueSample(), {})));
    // Every depth is tried with and without run-length packets, eight files in all. The tolerance
    // of 0 at depth 8 asks that the sample's colours survive 8 bits per pixel exactly.
    for (const int depth : {8, 16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            ExpectPillowReadsEncoded(
                source, "--depth " + std::to_string(depth) + (runLength ? " --rle" : ""), source,
                depth == 16 ? 7 : 0);
        }
    }
}
#endif

// JPEG photographs come in turned upright as their EXIF orientation says, as
// the host reads them; a CMYK one is refused in one line.
TEST_F(TgatoolTest, EncodeTakesJpegsUprightAndRefusesCmykInOneLine) {
    const std::string fixtures = TGAFILTER_JPEG_FIXTURES;
    const Outcome encoded = Tool("encode " + fixtures + "/turned.jpg " + File("turned.tga"));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    // Decoded again to a PNG so that the pixels can be read with the same helper as elsewhere.
    // Neither TGA nor PNG loses anything, so the result must equal what the host's JPEG reader
    // gives.
    ASSERT_EQ(Tool("decode " + File("turned.tga") + " " + File("turned.png")).status, 0);
    RgbaImage host;
    ASSERT_TRUE(Succeeded(ReadJpegFile(fixtures + "/turned.jpg", host)));
    const RgbaImage tool = Png(File("turned.png"));
    EXPECT_EQ(tool.width, 24);
    EXPECT_EQ(tool.pixels, host.pixels);

    const std::string cmyk = fixtures + "/cmyk.jpg";
    const Outcome refused = Tool("encode " + cmyk + " " + File("cmyk.tga"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tgatool: " + cmyk +
                               ": a CMYK JPEG: only grey and colour JPEGs are read (-9 "
                               "RESULT_BAD_FORMAT)\n");
}

// A TGA file with every field of its extension area set.
Bytes TgaWithEveryNote() {
    // The values are chosen to be told apart after a round trip. The stamp is given as month, day,
    // year, hour, minute, second: 14 July 2024, 16:05:09. Version 412 with the letter b is shown
    // as 4.12b, and the gamma is the fraction 22 / 10 = 2.2.
    TgaExtensionArea area;
    area.authorName = "Ada Lovelace";
    area.authorComment = "two lines\nof comment";
    area.stamp = TgaDateTime{7, 14, 2024, 16, 5, 9};
    area.jobName = "engine";
    area.jobHours = 3;
    area.jobMinutes = 25;
    area.jobSeconds = 1;
    area.softwareId = "Painter";
    area.softwareVersion = 412;
    area.softwareLetter = 'b';
    area.keyColor = 0x11223344;
    area.aspectNumerator = 3;
    area.aspectDenominator = 2;
    area.gammaNumerator = 22;
    area.gammaDenominator = 10;
    return TgaWithArea(area);
}

TgaExtensionArea AreaOf(const std::string& path) {
    TgaFileFacts facts;
    // The function returns a value, so an assertion that leaves it cannot be used here. If the
    // file cannot be read or has no extension area, the caller gets an area with default values,
    // and its checks for set fields then fail without touching a missing value.
    EXPECT_TRUE(Succeeded(ReadTgaFileFacts(FileSystemContext(), path, facts)));
    return facts.extension.value_or(TgaExtensionArea{});
}

// What a TGA file says of its picture goes into a PNG made of it, in the
// chunks PNG readers know, and comes back into a TGA made of that: author,
// comment, software, gamma, pixel aspect and time. Where the system's PNG
// writer cannot write a note (WIC without a metadata writer), the decode
// says which in one line.
TEST_F(TgatoolTest, NotesGoThroughPngAndBack) {
    PutBytes("noted.tga", TgaWithEveryNote());
    const Outcome decoded = Tool("decode " + File("noted.tga") + " " + File("noted.png"));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    RgbaImage picture;
    PngNotes notes;
    ASSERT_TRUE(Succeeded(ReadPngFile(File("noted.png"), picture, kMaxRgbaImageBytes, &notes)));
#ifdef _WIN32
    // An empty standard error means that the notes were written, and the test goes on as on other
    // systems. Otherwise the one line must name exactly what was dropped, and there is nothing
    // left to follow through the PNG.
    if (!decoded.err.empty()) {
        // WIC without metadata writers (Wine's): the picture's own notes are
        // named; the software and time, which every file carries, are not.
        EXPECT_EQ(decoded.err, "tgatool: " + File("noted.png") +
                                   ": left out, as this system's PNG writer cannot write them: "
                                   "author, comment, gamma, pixel aspect\n");
        return;
    }
#endif
    EXPECT_EQ(decoded.err, "");
    EXPECT_EQ(notes.author, "Ada Lovelace");
    EXPECT_EQ(notes.comment, "two lines\nof comment");
    EXPECT_EQ(notes.software, "Painter 4.12b");
    // PNG keeps the inverse of the gamma times 100000: 100000 / 2.2 = 45454.5, rounded to 45455.
    EXPECT_EQ(notes.gamma, 45455u);  // 1 / 2.2
    ASSERT_TRUE(notes.pixels.has_value());
    EXPECT_EQ(notes.pixels->perUnitX, 2u);  // pixels 3 wide to 2 high: fewer across
    EXPECT_EQ(notes.pixels->perUnitY, 3u);
    // Without a unit the two numbers are a ratio only, which is all the TGA file knew.
    EXPECT_FALSE(notes.pixels->perMetre);
    EXPECT_TRUE(notes.time.has_value());

    ASSERT_EQ(Tool("encode " + File("noted.png") + " " + File("back.tga")).status, 0);
    const TgaExtensionArea back = AreaOf(File("back.tga"));
    EXPECT_EQ(back.authorName, "Ada Lovelace");
    EXPECT_EQ(back.authorComment, "two lines\nof comment");
    // The single PNG text "Painter 4.12b" is taken apart again into the name, the number 412 and
    // the letter.
    EXPECT_EQ(back.softwareId, "Painter");
    EXPECT_EQ(back.softwareVersion, 412);
    EXPECT_EQ(back.softwareLetter, 'b');
    // The way back must find the plain fraction: 100000 / 45455 is 2.19998, and is stored as 22 /
    // 10.
    EXPECT_EQ(back.gammaNumerator, 22);
    EXPECT_EQ(back.gammaDenominator, 10);
    // PNG counts pixels per unit, TGA gives width to height, so 2 across and 3 down turn back into
    // 3 : 2.
    EXPECT_EQ(back.aspectNumerator, 3);
    EXPECT_EQ(back.aspectDenominator, 2);
    const TgaDateTime& stamp = back.stamp;
    // The time is the one from the first TGA file and not that of the encoding, so the test does
    // not depend on the clock.
    EXPECT_EQ(std::vector<int>(
                  {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second}),
              std::vector<int>({2024, 7, 14, 16, 5, 9}));

    // --strip carries none of them; --author and --comment set their own.
    ASSERT_EQ(Tool("encode --strip --comment \"said here\" " + File("noted.png") + " " +
                   File("stripped.tga"))
                  .status,
              0);
    const TgaExtensionArea stripped = AreaOf(File("stripped.tga"));
    EXPECT_EQ(stripped.authorName, "");
    EXPECT_EQ(stripped.authorComment, "said here");
    EXPECT_EQ(stripped.softwareId, "tgatool");
    // A denominator of 0 is how TGA 2.0 marks a ratio as not given. The software name is the
    // tool's own now, as the one carried over was stripped.
    EXPECT_EQ(stripped.gammaDenominator, 0);
    EXPECT_EQ(stripped.aspectDenominator, 0);
}

TEST_F(TgatoolTest, AuthorAndCommentAreRefusedWhereTheyCannotBeKept) {
    PutBytes("small.tga", SmallTga());
    const std::string small = File("small.tga"), out = File("out.tga");
    // One byte more than the 40 the author field holds. The tool refuses it as a usage error and
    // does not cut the name short.
    const std::string fortyOne(41, 'a');
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"encode --tga1 --author Ada " + small + " " + out, "tgatool: --tga1 excludes --author"},
        {"encode --author " + fortyOne + " " + small + " " + out,
         "tgatool: --author: " + fortyOne + " is not at most 40 bytes"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Tool(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_EQ(outcome.err, c.message + "\n") << c.arguments;
    }
    // The input is a TGA 1.0 file without an extension area, so the author must come from the
    // option, and the output gets an area to hold it. Under --tga1 there would be no such area,
    // which is why the two options exclude each other.
    ASSERT_EQ(Tool("encode --author Ada " + small + " " + out).status, 0);
    EXPECT_EQ(AreaOf(out).authorName, "Ada");
}

#ifndef _WIN32  // Pillow is a Linux program
// A picture of several bands, deflated on four threads, reads in Pillow as
// the TGA file it came from.
TEST_F(TgatoolTest, PillowReadsAPngDeflatedInBandsOnSeveralThreads) {
    if (!HavePillow()) GTEST_SKIP() << "/usr/bin/python3 with PIL is missing";
    std::ofstream(File("compare.py")) << kPillowCompare;
    RgbaImage picture;
    ASSERT_TRUE(ResizeRgbaImage(picture, 1024, 700));
    // Each channel follows a different pattern, so swapped channels, shifted rows or bands joined
    // in the wrong order all show. The casts wrap values above 255 on purpose. Alpha runs from 255
    // down to 128 and does not reach 0.
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = picture.Row(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x ^ y);
            p[1] = static_cast<uint8_t>(x / 4);
            p[2] = static_cast<uint8_t>(y * 3);
            p[3] = static_cast<uint8_t>(255 - x / 8);
        }
    }
    // 1024 * 700 * 4 = 2867200 bytes. If the band size is ever raised above that, this stops the
    // test, which would otherwise pass with a single band.
    ASSERT_GT(picture.pixels.size(), kPngBandBytes) << "more than one band";
    ASSERT_TRUE(Succeeded(WritePngFile(File("source.png"), picture, {})));
    ASSERT_EQ(Tool("encode " + File("source.png") + " " + File("in.tga")).status, 0);
    const Outcome decoded = Tool("decode -j 4 " + File("in.tga") + " " + File("out.png"));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    // Pillow reads both files itself, so the tool's own PNG reader has no part in the comparison,
    // and no difference is allowed.
    const Outcome read = Run("/usr/bin/python3 " + File("compare.py") + " " + File("in.tga") + " " +
                             File("out.png") + " 0");
    EXPECT_EQ(read.out, "same\n") << read.err;
}
#endif

#ifndef _WIN32  // cmake runs on the build machine (see check_install.sh for win32)
TEST_F(TgatoolTest, AnInstalledCopyWorksFromAnyFolder) {
    const std::string prefix = Install();
    for (const char* file : {"bin/tgatool", "lib/libtgafilter.so", "lib/libimgkernel.so",
                             "include/tgafilter/records.h", "include/tgafilter/kernel.h",
                             "lib/cmake/tgafilter/tgafilterConfig.cmake"}) {
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    }

    fs::create_directories(File("elsewhere"));
    PutBytes("elsewhere/small.tga", SmallTga());
    // The copy is run from a folder that has nothing to do with the prefix, so it cannot find its
    // module through the current folder.
    const std::string inElsewhere = "cd " + File("elsewhere") + " && ";
    const Outcome version = Run(inElsewhere + prefix + "/bin/tgatool --version");
    EXPECT_EQ(version.status, 0) << version.err;
    // The module's path is printed with links resolved, so the expected one goes through canonical
    // too. Tool and module must both report the version of this build.
    EXPECT_EQ(version.out, "tgatool " TGATOOL_VERSION "\nmodule " TGATOOL_VERSION " (" +
                               fs::canonical(prefix + "/lib/libtgafilter.so").string() + ")\n");
    // With no OUT given, the PNG takes the input's name and lies beside it.
    const Outcome decoded = Run(inElsewhere + prefix + "/bin/tgatool decode small.tga");
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_TRUE(fs::exists(File("elsewhere/small.png")));

    // The environment chooses the module as --module does.
    const Outcome chosen = Run(inElsewhere + "TGAFILTER_MODULE=" + File("nowhere.so") + " " +
                               prefix + "/bin/tgatool info small.tga");
    EXPECT_EQ(chosen.status, 1);
    EXPECT_TRUE(Contains(chosen.err, "nowhere.so")) << chosen.err;
}

TEST_F(TgatoolTest, AnotherProjectBuildsAgainstTheInstall) {
#ifdef TGATOOL_SANITIZED
    GTEST_SKIP() << "the installed kernel needs the sanitizer runtime: no plain host can link it";
#endif
    const std::string prefix = Install();
    PutBytes("small.tga", SmallTga());
    // Configuring and building are joined by &&, so the status covers both steps. The prefix path
    // is the only hint the consumer project gets about where the package lies.
    const Outcome built =
        Run(std::string(TGATOOL_CMAKE) +
            " -S " TGATOOL_SOURCE_DIR "/tests/tool/package_consumer -B " + File("consumer") +
            " -DCMAKE_PREFIX_PATH=" + prefix + " && " TGATOOL_CMAKE " --build " + File("consumer"));
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    const Outcome asked = Run(File("consumer/consumer") + " " + File("small.tga"));
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out, "1 3 x 2\n");
}
#endif

// Names in UTF-8 on POSIX systems; on Windows the tool takes its arguments in
// UTF-16 and opens files through the wide API, whatever the code page.
TEST_F(TgatoolTest, NamesBeyondAsciiWorkForInputsOutputsAndFolders) {
    // The names are written as UTF-8 bytes so that the encoding of this source does not matter. A
    // hex escape takes in every hex digit that follows it, so the characters after one here are a
    // dash, a dot or a "t"; a letter from a to f would have to start a new string literal.
    const std::string tga = File("Bild-\xC3\xBC-\xE6\x97\xA5\xE6\x9C\xAC.tga");
    const std::string png = File("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.png");
    const std::string folder = File("\xC3\xA9t\xC3\xA9");
    // PutBytes wants a name inside the test's folder. Going through u8path makes the bytes count
    // as UTF-8 on Windows as well, where a plain path would read them in the code page.
    PutBytes(fs::u8path(tga).filename().u8string(), SmallTga());

    const Outcome info = Tool("info " + tga);
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(Contains(info.out, "file:             " + tga + "\n")) << info.out;
    const Outcome decoded = Tool("decode " + tga + " " + png);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(Png(png).width, 3);
    const Outcome batch = Tool("encode -o " + folder + " " + png);
    ASSERT_EQ(batch.status, 0) << batch.err;
    // encode -o keeps the stem of the input and changes the extension, so the file in the folder
    // is the PNG's name with .tga.
    const std::string encoded = fs::u8path(png).replace_extension(".tga").filename().u8string();
    const Outcome checked = Tool("check -r " + folder);
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_TRUE(Contains(checked.out, encoded + ": ok\n")) << checked.out;

    std::vector<std::string> names;
    // The whole tree is listed, so a file created under a garbled name is found even if the tool
    // can read it back by the same wrong name.
    for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(File("")))) {
        names.push_back(entry.path().filename().u8string());
    }
    std::sort(names.begin(), names.end());
    // Everything that may exist: the input, the PNG, the folder, the TGA file inside it, and the
    // two files that hold the output of the last run. Both lists are sorted because a directory is
    // read in no fixed order.
    std::vector<std::string> expected = {fs::u8path(tga).filename().u8string(),
                                         fs::u8path(png).filename().u8string(),
                                         fs::u8path(folder).filename().u8string(),
                                         encoded,
                                         "stderr",
                                         "stdout"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}
