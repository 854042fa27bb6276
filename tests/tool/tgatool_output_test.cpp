// What tgatool writes: the output's name says its format, so that a second
// input is never written over; TGA to TGA keeps what the file says about
// itself unless stripped, and a mask its extension area denies; a FIFO
// gets the whole file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/png/png_file.h"
#include "host/tga/tga_extension_writer.h"
#include "tests/support/corpus_files.h"
#include "tests/support/host_status_checks.h"
#include "tests/tool/tgatool_fixture.h"

using namespace tgahost;

namespace fs = std::filesystem;

namespace {

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsAsPng(const Bytes& bytes) {
    return bytes.size() > kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// Wine makes no symbolic links: the cases of links run on POSIX systems.
#ifdef _WIN32
constexpr bool kSymbolicLinks = false;
#else
constexpr bool kSymbolicLinks = true;
#endif

// Windows' file systems take A.TGA and a.tga for one file.
#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

bool NamesALink(const std::string& arguments) {
    return Contains(arguments, "link.png") || Contains(arguments, "alias.png");
}

}  // namespace

TEST_F(TgatoolTest, TheOutputsNameSaysItsFormat) {
    PutBytes("a.tga", SmallTga());
    PutBytes("b.tga", SmallTga());
    ASSERT_TRUE(Succeeded(WritePngFile(File("a.png"), OpaqueSample(), {})));
    ASSERT_TRUE(Succeeded(WritePngFile(File("b.png"), OpaqueSample(), {})));
    fs::create_directory(File("pictures"));
    PutBytes("target.png", Bytes(5, 'x'));
    PutBytes("notes.pdf", {'%', 'P', 'D', 'F', '-', '1', '.', '4'});
    if (kSymbolicLinks) {
        fs::create_symlink("a.tga", File("alias.png"));
        fs::create_symlink("target.png", File("link.png"));
    }

    const struct {
        std::string arguments;  // run in the test's directory
        int status;
        std::string message;  // all of standard error
        std::string written;  // a file that then holds the output, or ""
    } cases[] = {
        // Two files of a glob: the second is not taken for the output.
        {"decode a.tga b.tga", 2,
         "tgatool: b.tga: the output of decode must end in .png (to decode several files, use -o "
         "DIR)\n",
         ""},
        {"encode a.png b.png", 2,
         "tgatool: b.png: the output of encode must end in .tga (to encode several files, use -o "
         "DIR)\n",
         ""},
        {"decode a.tga notes.txt", 2,
         "tgatool: notes.txt: the output of decode must end in .png (to decode several files, use "
         "-o DIR)\n",
         ""},
        {"decode - pictures <a.tga", 2,
         "tgatool: pictures: the output of decode must end in .png (to decode several files, use "
         "-o DIR)\n",
         ""},
        // Any case of the extension; a directory takes the input's name.
        {"decode a.tga OUT.PNG", 0, "", "OUT.PNG"},
        {"encode a.png Out.Tga", 0, "", "Out.Tga"},
        {"decode a.tga pictures", 0, "", "pictures/a.png"},
        {"encode b.png pictures/", 0, "", "pictures/b.tga"},
        {"decode a.tga - >piped.png", 0, "", "piped.png"},
        // A link is written through, to the file it points to; one to the
        // input is the input.
        {"decode a.tga link.png", 0, "", "target.png"},
        {"decode a.tga alias.png", 2,
         "tgatool: alias.png: is an input; the output would overwrite it\n", ""},
        {"decode a.tga nowhere/a.png", 1,
         "tgatool: nowhere/a.png: cannot be created: no folder nowhere (-14 "
         "RESULT_CREATE_FAILED)\n",
         ""},
        // A file plainly of another format is said so, and never written over.
        {"decode b.png", 1, "tgatool: b.png: a PNG file, not TGA (-9 RESULT_BAD_FORMAT)\n", ""},
        {"encode notes.pdf", 1,
         "tgatool: notes.pdf: a PDF file, not PNG, JPEG or TGA (-9 RESULT_BAD_FORMAT)\n", ""},
    };
    const Bytes tgaBefore = ReadBytes(File("b.tga"));
    const Bytes pngBefore = ReadBytes(File("b.png"));
    for (const auto& c : cases) {
        if (!kSymbolicLinks && NamesALink(c.arguments)) continue;
        const Outcome outcome = Run(InFolder(File("")) + ToolPath() + " " + c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << ": " << outcome.err;
        EXPECT_EQ(outcome.err, c.message) << c.arguments;
        if (c.written.empty()) continue;
        const Bytes written = ReadBytes(File(c.written));
        const bool png = c.arguments.rfind("decode", 0) == 0;
        EXPECT_EQ(StartsAsPng(written), png) << c.arguments << " wrote " << c.written;
        EXPECT_GT(written.size(), 18u) << c.arguments;
    }
    EXPECT_EQ(ReadBytes(File("b.tga")), tgaBefore);
    EXPECT_EQ(ReadBytes(File("b.png")), pngBefore);
    EXPECT_EQ(fs::is_symlink(File("alias.png")), kSymbolicLinks);
    EXPECT_EQ(fs::is_symlink(File("link.png")), kSymbolicLinks) << "the link is kept";
    EXPECT_FALSE(fs::exists(File("nowhere")));
    EXPECT_FALSE(fs::exists(File("notes.tga")));
}

TEST_F(TgatoolTest, AnOutputNamingTheInputInAnotherCaseIsTheInputWhereCaseIsIgnored) {
    PutBytes("W.TGA", SmallTga());
    const Bytes before = ReadBytes(File("W.TGA"));
    for (const std::string arguments : {"encode --rle W.TGA w.tga", "encode --rle -o . W.TGA"}) {
        const Outcome outcome = Run(InFolder(File("")) + ToolPath() + " " + arguments);
        if (kNamesIgnoreCase) {
            EXPECT_EQ(outcome.status, 2) << arguments << ": " << outcome.err;
            EXPECT_NE(outcome.err.find(": is an input; the output would overwrite it"),
                      std::string::npos)
                << arguments << ": " << outcome.err;
            EXPECT_EQ(ReadBytes(File("W.TGA")), before) << arguments;
        } else {
            // Two files: W.TGA stays as it was beside the new one.
            EXPECT_EQ(outcome.status, 0) << arguments << ": " << outcome.err;
            EXPECT_EQ(ReadBytes(File("W.TGA")), before) << arguments;
        }
    }
}

TEST_F(TgatoolTest, TgaToTgaKeepsWhatTheFileSaysAboutItself) {
    REQUIRE_CORPUS();
    const std::string source = Corpus("conformance/utc24.tga");
    const Outcome kept = Tool("encode --rle " + source + " " + File("kept.tga"));
    ASSERT_EQ(kept.status, 0) << kept.err;
    // Its postage stamp would no longer match.
    EXPECT_EQ(kept.err, "tgatool: " + File("kept.tga") +
                            ": not carried from the input: postage stamp (no longer matching the "
                            "picture)\n");
    const Outcome stripped = Tool("encode --strip " + source + " " + File("stripped.tga"));
    ASSERT_EQ(stripped.status, 0) << stripped.err;
    EXPECT_EQ(stripped.err, "");
    const Outcome bare = Tool("encode --tga1 " + source + " " + File("bare.tga"));
    ASSERT_EQ(bare.status, 0) << bare.err;

    const Outcome info = Tool("info --json " + File("kept.tga") + " " + File("stripped.tga") + " " +
                              File("bare.tga"));
    ASSERT_EQ(info.status, 0) << info.err;
    const std::vector<std::string> lines = LinesOf(info.out);
    ASSERT_EQ(lines.size(), 3u) << info.out;
    const nlohmann::json keptFacts = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(keptFacts["imageId"], "Truevision(R) Sample Image");
    const nlohmann::json& area = keptFacts["extension"];
    EXPECT_EQ(area["authorName"], "Ricky True");
    EXPECT_EQ(area["authorComment"], "Sample 24 bit uncompressed true color image");
    EXPECT_EQ(area["jobName"], "TGA Utilities");
    EXPECT_EQ(area["softwareId"], "TGAEdit");
    EXPECT_EQ(area["postageStampOffset"], 0);
    EXPECT_EQ(area["attributesType"], 0);

    const nlohmann::json strippedFacts = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(strippedFacts["imageId"], "");
    EXPECT_EQ(strippedFacts["extension"]["authorName"], "");
    EXPECT_EQ(strippedFacts["extension"]["softwareId"], "tgatool");
    EXPECT_EQ(strippedFacts["extension"]["softwareVersion"], 100);

    // A TGA 1.0 file has no footer; the image ID is still the file's.
    const nlohmann::json bareFacts = nlohmann::json::parse(lines[2]);
    EXPECT_FALSE(bareFacts.contains("footer"));
    EXPECT_EQ(bareFacts["imageId"], "Truevision(R) Sample Image");
    for (const char* tga : {"kept.tga", "stripped.tga", "bare.tga"}) {
        ASSERT_EQ(Tool("decode " + File(tga) + " " + File(std::string(tga) + ".png")).status, 0);
    }
    EXPECT_EQ(Png(File("kept.tga.png")).pixels, Png(File("bare.tga.png")).pixels);
    EXPECT_EQ(Png(File("stripped.tga.png")).pixels, Png(File("bare.tga.png")).pixels);
}

// A writer that declared no alpha (attributes type 0) over a real mask: the
// mask is kept, and an encode that drops it says so in one line.
TEST_F(TgatoolTest, ReencodingKeepsAMaskTheExtensionAreaDenies) {
    TgaFile file;
    file.imageType = 2;
    file.width = 3;
    file.height = 1;
    file.pixelDepth = 32;
    file.imageDescriptor = 0x20;
    file.pixels = {1, 2, 3, 0, 4, 5, 6, 90, 7, 8, 9, 255};
    TgaExtensionArea area;
    area.attributesType = TGA_ATTRIBUTES_NO_ALPHA;
    TgaFooter footer;
    footer.extensionOffset = static_cast<uint32_t>(file.Build().size());
    file.trailer = TgaExtensionAreaBytes(area);
    const Bytes footerBytes = TgaFooterBytes(footer);
    file.trailer.insert(file.trailer.end(), footerBytes.begin(), footerBytes.end());
    PutBytes("denied.tga", file.Build());

    const Outcome kept = Tool("encode " + File("denied.tga") + " " + File("kept.tga"));
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.err, "");
    const Bytes written = ReadBytes(File("kept.tga"));
    EXPECT_EQ(written[TGA_PIXEL_DEPTH_OFFSET], 32);
    EXPECT_EQ(written[TGA_IMAGE_DESCRIPTOR_OFFSET], 0x28) << "top-left, 8 attribute bits";
    const std::size_t areaAt = written.size() - TGA_FOOTER_BYTES - TGA_EXTENSION_AREA_BYTES;
    EXPECT_EQ(written[areaAt + TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET], TGA_ATTRIBUTES_ALPHA);
    ASSERT_EQ(Tool("decode " + File("kept.tga") + " " + File("kept.png")).status, 0);
    const RgbaImage image = Png(File("kept.png"));
    ASSERT_EQ(image.pixels.size(), 12u);
    EXPECT_EQ((Bytes{image.pixels[3], image.pixels[7], image.pixels[11]}), (Bytes{0, 90, 255}));

    for (const char* dropping : {"--depth 24", "--alpha opaque", "--alpha declared"}) {
        const Outcome dropped = Tool(std::string("encode ") + dropping + " " + File("denied.tga") +
                                     " " + File("dropped.tga"));
        ASSERT_EQ(dropped.status, 0) << dropping << ": " << dropped.err;
        const std::vector<std::string> lines = LinesOf(dropped.err);
        ASSERT_EQ(lines.size(), 1u) << dropping << ":\n" << dropped.err;
        EXPECT_TRUE(Contains(lines[0], "alpha dropped")) << lines[0];
    }
}

#ifndef _WIN32  // FIFOs and sh's jobs are POSIX
// A FIFO cannot be read back: the file is made whole before it is written.
TEST_F(TgatoolTest, AFifoGetsTheWholeFileWithWhatTheHostAdds) {
    ASSERT_TRUE(Succeeded(WritePngFile(File("a.png"), OpaqueSample(), {})));
    ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
    const std::string encode = ToolPath() + " encode --depth 32 --origin top-left " + File("a.png");
    const Outcome piped = Run("cat " + File("fifo") + " >" + File("piped.tga") + " & " + encode +
                              " " + File("fifo") + "; status=$?; wait; exit $status");
    ASSERT_EQ(piped.status, 0) << piped.err;
    ASSERT_EQ(Tool("encode --depth 32 --origin top-left " + File("a.png") + " " + File("plain.tga"))
                  .status,
              0);
    Bytes fromFifo = ReadBytes(File("piped.tga"));
    Bytes plain = ReadBytes(File("plain.tga"));
    ASSERT_EQ(fromFifo.size(), plain.size());
    // The time of writing may differ by a second.
    const std::size_t stamp =
        plain.size() - TGA_FOOTER_BYTES - TGA_EXTENSION_AREA_BYTES + TGA_EXTENSION_DATE_TIME_OFFSET;
    std::fill(fromFifo.begin() + stamp, fromFifo.begin() + stamp + 12, 0);
    std::fill(plain.begin() + stamp, plain.begin() + stamp + 12, 0);
    EXPECT_EQ(fromFifo, plain);
}
#endif
