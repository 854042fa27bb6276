// Pictures through PNG and TGA files, with 8-bit palettes from libimagequant
// natively and WIC on Windows: every corpus file with a reference picture
// decodes to that picture, and pictures survive the trip through a TGA file
// at every depth, with alpha, large enough for the page warmer, and under
// names beyond ASCII; both writers keep a file there already when asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/png/palette_quantizer.h"
#include "host/png/png_file.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_saver.h"
#include "tests/host/tga/saved_pictures_load_back.h"
#include "tests/support/corpus_files.h"
#include "tests/support/gradient_picture.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/pictures_near.h"
#include "tests/support/temporary_directory.h"

using namespace tgahost;

namespace {

namespace fs = std::filesystem;

// GIMP's W x H_mode_origin_compression.tga is pictured by W x H_mode.png,
// every other NAME.tga by NAME.tga.png. The colour-mapped conformance files
// have none of their own: they hold the picture of the 24-bit ones.
std::string ReferenceOf(const std::string& tgaPath) {
    if (tgaPath == "conformance/ucm8.tga" || tgaPath == "conformance/ccm8.tga") {
        return "conformance/utc24.tga.png";
    }
    const fs::path path(tgaPath);
    if (path.parent_path() == "gimp") {
        const std::string stem = path.stem().string();
        const std::size_t originMark = stem.find('_', stem.find('_') + 1);
        return "gimp/" + stem.substr(0, originMark) + ".png";
    }
    return tgaPath + ".png";
}

// 5-bit channels of 16-bit pixels are scaled to 8 bits differently by
// different readers; 15- and 16-bit colour-map entries are scaled as the
// host scales pixels, which is within 1 of the references.
int ChannelTolerance(const Bytes& header) {
    const TgaHeader fields = TgaParseHeader(header.data());
    const bool fiveBitMap = fields.ColorMapType == 1 && fields.PixelDepth <= 8 &&
                            TgaColorMapChannelBits(fields.ColorMapEntrySize) == 5;
    if (fields.PixelDepth == 16) return 7;
    return fiveBitMap ? 1 : 0;
}

// utc32.tga declares its alpha bytes undefined (attributes type 2) and they
// are 0 everywhere, so it is shown opaque; its reference is transparent.
void ApplyShownAlpha(const std::string& tga, RgbaImage& reference) {
    if (tga != "conformance/utc32.tga") return;
    for (std::size_t i = 3; i < reference.pixels.size(); i += 4) reference.pixels[i] = 255;
}

RgbaImage ReadReference(const std::string& path) {
    RgbaImage image;
    EXPECT_TRUE(Succeeded(ReadPngFile(path, image))) << path;
    return image;
}

TgaSaveOptions EncodeOptions(int32_t depth, bool runLength = false) {
    TgaSaveOptions options;
    options.bitsPerPixel = depth;
    options.runLength = runLength;
    options.quantize = QuantizeToPalette;
    return options;
}

Bytes PixelBytes(const RgbaImage& image) {
    return Bytes(image.pixels.begin(), image.pixels.end());
}

}  // namespace

TEST(PngAndTgaFiles, CorpusFilesDecodeToTheirReferencePictures) {
    REQUIRE_CORPUS();
    ThreadContext files = FileSystemContext();
    int compared = 0;
    for (const std::string& tga : CorpusTgaFiles()) {
        const std::string reference = CorpusDirectory() + "/" + ReferenceOf(tga);
        if (!fs::exists(reference)) continue;
        RgbaImage decoded;
        ASSERT_EQ(LoadTga(Module(), files, CorpusDirectory() + "/" + tga, decoded).status.result,
                  RESULT_SUCCESS)
            << tga;
        RgbaImage expected = ReadReference(reference);
        ApplyShownAlpha(tga, expected);
        EXPECT_TRUE(PicturesNear(decoded, expected, ChannelTolerance(ReadCorpusFile(tga)), 0))
            << tga;
        ++compared;
    }
    // Every file but utc16.tga, which the corpus gives no reference for.
    EXPECT_EQ(compared, static_cast<int>(CorpusTgaFiles().size()) - 1);
}

TEST(PngAndTgaFiles, PngPicturesSurviveATgaFileAtEveryDepth) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    const RgbaImage original = GradientPicture(false);
    ASSERT_TRUE(Succeeded(WritePngFile(directory.File("source.png"), original, {})));
    const RgbaImage source = ReadReference(directory.File("source.png"));
    ASSERT_TRUE(PicturesNear(source, original, 0));

    // At 8 bits the palette keeps every colour of a picture of at most 256.
    const std::string tga = directory.File("out.tga");
    const TgaMedium realFiles = {
        [&tga](const RgbaImage& image, const TgaSaveOptions& options) {
            return SaveTgaFile(Module(), image, tga, options);
        },
        [&tga, &files](RgbaImage& image) { return LoadTga(Module(), files, tga, image); }};
    ExpectSavedPicturesLoadBack(source, QuantizeToPalette, realFiles);
}

// Above 8 MiB a second thread backs the picture's pages while the decoder
// fills them; the pixels must come out as they went in.
TEST(PngAndTgaFiles, PicturesLargeEnoughForAPageWarmerDecodeExactly) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    RgbaImage original;
    ASSERT_TRUE(ResizeRgbaImage(original, 1600, 1400));
    uint32_t noise = 1;
    for (uint8_t& byte : original.pixels) {
        noise = noise * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(noise >> 24);
    }
    ASSERT_GT(original.pixels.size(), std::size_t{8} << 20);

    RgbaImage fromPng;
    ASSERT_TRUE(Succeeded(WritePngFile(directory.File("big.png"), original, {})));
    ASSERT_TRUE(Succeeded(ReadPngFile(directory.File("big.png"), fromPng)));
    EXPECT_EQ(PixelBytes(fromPng), PixelBytes(original));

    for (const bool runLength : {false, true}) {
        const std::string tga = directory.File("big.tga");
        ASSERT_EQ(SaveTgaFile(Module(), original, tga, EncodeOptions(32, runLength)).status.result,
                  RESULT_SUCCESS);
        RgbaImage fromTga;
        ASSERT_EQ(LoadTga(Module(), files, tga, fromTga).status.result, RESULT_SUCCESS);
        EXPECT_EQ(PixelBytes(fromTga), PixelBytes(original)) << "run-length " << runLength;
    }
}

TEST(PngAndTgaFiles, PalettesOfManyColoursStayClose) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    const RgbaImage source = GradientPicture(true);
    const std::string tga = directory.File("many.tga");
    ASSERT_EQ(SaveTgaFile(Module(), source, tga, EncodeOptions(8, true)).status.result,
              RESULT_SUCCESS);
    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), files, tga, loaded).status.result, RESULT_SUCCESS);
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i < loaded.pixels.size(); i += 4) {
        colours.insert(loaded.pixels[i] << 16 | loaded.pixels[i + 1] << 8 | loaded.pixels[i + 2]);
    }
    EXPECT_LE(colours.size(), 256u);
    EXPECT_GT(colours.size(), 64u) << "the palette uses its room";
    // Quantising may move a pixel far; on the whole the picture stays.
    ASSERT_EQ(loaded.pixels.size(), source.pixels.size());
    double error = 0;
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        error += std::abs(loaded.pixels[i] - source.pixels[i]);
    }
    EXPECT_LT(error / static_cast<double>(source.pixels.size()), 8.0);
}

TEST(PngAndTgaFiles, AlphaSurvivesEncodeAndDecode) {
    const TemporaryDirectory directory;
    RgbaImage translucent = GradientPicture(false);
    for (std::size_t i = 3; i < translucent.pixels.size(); i += 4) {
        translucent.pixels[i] = static_cast<uint8_t>(i);
    }
    ASSERT_TRUE(Succeeded(WritePngFile(directory.File("rgba.png"), translucent, {})));
    RgbaImage source;
    ASSERT_TRUE(Succeeded(ReadPngFile(directory.File("rgba.png"), source)));
    for (const int32_t depth : {kDepthByAlpha, 32}) {
        ASSERT_EQ(SaveTgaFile(Module(), source, directory.File("a.tga"), EncodeOptions(depth))
                      .status.result,
                  RESULT_SUCCESS);
        ThreadContext files = FileSystemContext();
        RgbaImage decoded;
        ASSERT_EQ(LoadTga(Module(), files, directory.File("a.tga"), decoded).status.result,
                  RESULT_SUCCESS);
        ASSERT_TRUE(Succeeded(WritePngFile(directory.File("b.png"), decoded, {})));
        EXPECT_TRUE(PicturesNear(ReadReference(directory.File("b.png")), translucent, 0)) << depth;
    }
}

// The host's file names are UTF-8 on every system; on Windows they reach the
// wide API, so a name outside the system's code page works too.
TEST(PngAndTgaFiles, FilesWithNamesBeyondAsciiAreWrittenAndRead) {
    const TemporaryDirectory directory;
    const std::string png = directory.File("Bild \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.png");
    const std::string tga = directory.File("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.tga");
    const RgbaImage picture = GradientPicture(false);
    ASSERT_TRUE(Succeeded(WritePngFile(png, picture, {})));
    EXPECT_TRUE(PicturesNear(ReadReference(png), picture, 0));
    ASSERT_EQ(SaveTgaFile(Module(), picture, tga, EncodeOptions(24)).status.result, RESULT_SUCCESS);
    ThreadContext files = FileSystemContext();
    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), files, tga, loaded).status.result, RESULT_SUCCESS);
    EXPECT_TRUE(PicturesNear(loaded, picture, 0));

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::u8path(directory.File("")))) {
        names.insert(entry.path().filename().u8string());
    }
    EXPECT_EQ(names, (std::set<std::string>{fs::u8path(png).filename().u8string(),
                                            fs::u8path(tga).filename().u8string()}));
}

// Asked to keep a file that is there already, neither writer replaces it;
// by default both do.
TEST(PngAndTgaFiles, BothWritersKeepAFileThereAlreadyWhenAsked) {
    const TemporaryDirectory directory;
    const std::string png = directory.File("out.png"), tga = directory.File("out.tga");
    const auto theirs = [](const std::string& path) {
        std::ifstream in(fs::u8path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}) == "theirs";
    };
    std::ofstream(fs::u8path(png), std::ios::binary) << "theirs";
    std::ofstream(fs::u8path(tga), std::ios::binary) << "theirs";
    const RgbaImage picture = GradientPicture(false);

    PngWriteOptions keptPng;
    keptPng.existing = ExistingFile::Kept;
    EXPECT_TRUE(KeptAsItWas(WritePngFile(png, picture, keptPng)));
    TgaSaveOptions keptTga = EncodeOptions(24);
    keptTga.existing = ExistingFile::Kept;
    EXPECT_TRUE(KeptAsItWas(SaveTgaFile(Module(), picture, tga, keptTga).status));
    EXPECT_TRUE(theirs(png));
    EXPECT_TRUE(theirs(tga));

    ASSERT_TRUE(Succeeded(WritePngFile(png, picture, {})));
    ASSERT_EQ(SaveTgaFile(Module(), picture, tga, EncodeOptions(24)).status.result, RESULT_SUCCESS);
    EXPECT_TRUE(PicturesNear(ReadReference(png), picture, 0));
    EXPECT_FALSE(theirs(tga));
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::u8path(directory.File(""))), {}), 2)
        << "no temporary file is left";
}
