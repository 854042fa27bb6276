// The reference host with PNG files and 8-bit palettes, through libpng and
// libimagequant natively and through WIC on Windows, on the same cases.
// Every corpus file with a reference picture decodes to that picture, PNG
// files of every colour type read as other readers see them, PNG output
// takes the smallest colour type the build writes, and pictures survive the
// trip through a TGA file at every depth.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "tests/host/saved_pictures_load_back.h"
#include "tests/support/corpus_files.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/png_fixture.h"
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

// The first difference beyond tolerance, or success.
testing::AssertionResult SamePicture(const RgbaImage& actual, const RgbaImage& expected,
                                     int colourTolerance, int alphaTolerance = 0) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure()
               << actual.width << " x " << actual.height << " instead of " << expected.width
               << " x " << expected.height;
    }
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const int tolerance = i % 4 == 3 ? alphaTolerance : colourTolerance;
        if (std::abs(actual.pixels[i] - expected.pixels[i]) > tolerance) {
            const std::size_t pixel = i / 4;
            return testing::AssertionFailure()
                   << "pixel (" << pixel % actual.width << ", " << pixel / actual.width
                   << ") channel " << i % 4 << " is " << int{actual.pixels[i]} << ", not "
                   << int{expected.pixels[i]};
        }
    }
    return testing::AssertionSuccess();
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

// 16 x 12 opaque pixels of fewer than 256 colours, or of 192 x 12 all
// different ones when many is set.
RgbaImage Gradient(bool many) {
    RgbaImage image;
    const int32_t width = many ? 192 : 16;
    EXPECT_TRUE(ResizeRgbaImage(image, width, 12));
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* p = image.Row(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 20);
            p[2] = static_cast<uint8_t>((x + y) * 7);
            p[3] = 255;
        }
    }
    return image;
}

TgaSaveOptions EncodeOptions(int32_t depth, bool runLength = false) {
    TgaSaveOptions options;
    options.bitsPerPixel = depth;
    options.runLength = runLength;
    options.quantize = QuantizeToPalette;
    return options;
}

RgbaImage ReadPng(const Bytes& png) {
    RgbaImage image;
    EXPECT_TRUE(Succeeded(ReadPngBytes(png.data(), png.size(), image)));
    return image;
}

Bytes PixelBytes(const RgbaImage& image) {
    return Bytes(image.pixels.begin(), image.pixels.end());
}

Bytes ReadRealFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The colour type byte of a PNG's IHDR chunk.
constexpr std::size_t kColorTypeOffset = 25;

RgbaImage OnePixelRow(const Bytes& rgba) {
    RgbaImage image;
    image.width = static_cast<int32_t>(rgba.size() / 4);
    image.height = 1;
    image.pixels.assign(rgba.begin(), rgba.end());
    return image;
}

}  // namespace

TEST(HostMedia, CorpusFilesDecodeToTheirReferencePictures) {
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
        EXPECT_TRUE(SamePicture(decoded, expected, ChannelTolerance(ReadCorpusFile(tga)))) << tga;
        ++compared;
    }
    // Every file but utc16.tga, which the corpus gives no reference for.
    EXPECT_EQ(compared, static_cast<int>(CorpusTgaFiles().size()) - 1);
}

TEST(HostMedia, PngPicturesSurviveATgaFileAtEveryDepth) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    const RgbaImage original = Gradient(false);
    ASSERT_TRUE(Succeeded(WritePngFile(directory.File("source.png"), original, {})));
    const RgbaImage source = ReadReference(directory.File("source.png"));
    ASSERT_TRUE(SamePicture(source, original, 0));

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
TEST(HostMedia, PicturesLargeEnoughForAPageWarmerDecodeExactly) {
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

TEST(HostMedia, PalettesOfManyColoursStayClose) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    const RgbaImage source = Gradient(true);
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

// Each pass is read apart and spread over the picture at the end; sizes
// where passes are empty or one pixel wide included.
TEST(HostMedia, InterlacedPngsReadAsThePicturesTheyHold) {
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {2, 3}, {5, 1}, {1, 9}, {7, 9}, {33, 17}, {64, 5}};
    uint32_t noise = 7;
    for (const auto& size : sizes) {
        RgbaImage picture;
        ASSERT_TRUE(ResizeRgbaImage(picture, size.width, size.height));
        for (uint8_t& byte : picture.pixels) {
            noise = noise * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(noise >> 24);
        }
        EXPECT_EQ(PixelBytes(ReadPng(InterlacedPngFixture(static_cast<uint32_t>(picture.width),
                                                          static_cast<uint32_t>(picture.height),
                                                          kPngRgba, PixelBytes(picture)))),
                  PixelBytes(picture))
            << size.width << " x " << size.height;
    }
}

TEST(HostMedia, SixteenBitSamplesBecomeEightBitsWithoutGamma) {
    const struct {
        const char* what;
        Bytes png;
        Bytes rgba;
    } cases[] = {
        {"RGB",
         PngFixture(1, 1, 16, kPngRgb, BigEndianSamples({16000, 0, 64535})),
         {62, 0, 251, 255}},
        {"RGBA",
         PngFixture(1, 1, 16, kPngRgba, BigEndianSamples({16000, 128, 129, 32896})),
         {62, 0, 1, 128}},
        {"grey and alpha",
         PngFixture(1, 1, 16, kPngGreyAlpha, BigEndianSamples({255, 65535})),
         {1, 1, 1, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(PixelBytes(ReadPng(c.png)), c.rgba) << c.what;

    // Every 16-bit value, as grey: v / 257 rounded.
    std::vector<uint16_t> values(65536);
    for (std::size_t v = 0; v < values.size(); ++v) values[v] = static_cast<uint16_t>(v);
    const RgbaImage grey = ReadPng(PngFixture(256, 256, 16, kPngGrey, BigEndianSamples(values)));
    ASSERT_EQ(grey.pixels.size(), 4 * values.size());
    for (std::size_t v = 0; v < values.size(); ++v) {
        ASSERT_EQ(grey.pixels[4 * v], (v + 128) / 257) << "sample " << v;
    }
}

TEST(HostMedia, GreyPaletteAndTransparentPngsReadAsStored) {
    const Bytes palette = {200, 10, 20, 30, 40, 50, 1, 2, 3};
    const struct {
        const char* what;
        Bytes png;
        Bytes rgba;
    } cases[] = {
        {"grey",
         PngFixture(3, 1, 8, kPngGrey, {0, 90, 255}),
         {0, 0, 0, 255, 90, 90, 90, 255, 255, 255, 255, 255}},
        {"2-bit grey",
         PngFixture(4, 1, 2, kPngGrey, {0x1B}),
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"grey with tRNS",
         PngFixture(2, 1, 8, kPngGrey, {7, 9}, {}, {0, 9}),
         {7, 7, 7, 255, 9, 9, 9, 0}},
        {"grey and alpha",
         PngFixture(3, 1, 8, kPngGreyAlpha, {0, 0, 90, 128, 255, 255}),
         {0, 0, 0, 0, 90, 90, 90, 128, 255, 255, 255, 255}},
        {"RGB with tRNS",
         PngFixture(2, 1, 8, kPngRgb, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}),
         {1, 2, 3, 255, 4, 5, 6, 0}},
        {"palette with tRNS",
         PngFixture(3, 1, 8, kPngPalette, {2, 0, 1}, palette, {0, 255}),
         {1, 2, 3, 255, 200, 10, 20, 0, 30, 40, 50, 255}},
        {"4-bit palette",
         PngFixture(3, 1, 4, kPngPalette, {0x20, 0x10}, palette),
         {1, 2, 3, 255, 200, 10, 20, 255, 30, 40, 50, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(PixelBytes(ReadPng(c.png)), c.rgba) << c.what;
}

TEST(HostMedia, PngOutputTakesTheSmallestColourType) {
    // PNG colour types: 0 grey, 4 grey and alpha, 2 RGB, 6 RGBA. Without grey
    // types (WIC) grey pictures are written as RGB or RGBA.
    const struct {
        Bytes rgba;
        int colorType;
        int colorTypeWithoutGrey;
    } cases[] = {
        {{7, 7, 7, 255, 9, 9, 9, 255}, kPngGrey, kPngRgb},
        {{7, 7, 7, 255, 9, 9, 9, 3}, kPngGreyAlpha, kPngRgba},
        {{7, 7, 7, 255, 9, 8, 9, 255}, kPngRgb, kPngRgb},
        {{7, 7, 7, 0, 9, 8, 9, 255}, kPngRgba, kPngRgba},
    };
    const TemporaryDirectory directory;
    for (const auto& c : cases) {
        const std::string path = directory.File("out.png");
        ASSERT_TRUE(Succeeded(WritePngFile(path, OnePixelRow(c.rgba), {})));
        const Bytes written = ReadRealFile(path);
        ASSERT_GT(written.size(), kColorTypeOffset);
        EXPECT_EQ(written[kColorTypeOffset],
                  kPngWriterHasGrey ? c.colorType : c.colorTypeWithoutGrey);
        EXPECT_EQ(PixelBytes(ReadPng(written)), c.rgba) << "colour type " << c.colorType;
    }
}

TEST(HostMedia, PngStreamsAndBytesCarryTheSamePicture) {
    const RgbaImage picture = Gradient(true);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    PngWriteOptions stored;
    stored.zlibLevel = 0;
    ASSERT_TRUE(Succeeded(WritePngStream(stream, picture, stored)));
    const long storedSize = std::ftell(stream);
    std::rewind(stream);
    RgbaImage fromStream;
    EXPECT_TRUE(Succeeded(ReadPngStream(stream, fromStream)));
    std::fclose(stream);
    EXPECT_TRUE(SamePicture(fromStream, picture, 0));

    const TemporaryDirectory directory;
    PngWriteOptions smallest;
    smallest.zlibLevel = 9;
    ASSERT_TRUE(Succeeded(WritePngFile(directory.File("small.png"), picture, smallest)));
    const Bytes small = ReadRealFile(directory.File("small.png"));
    if (kPngWriterTakesLevel) {
        EXPECT_LT(static_cast<long>(small.size()), storedSize) << "the level reaches zlib";
    }
    EXPECT_TRUE(SamePicture(ReadPng(small), picture, 0));

    RgbaImage cut;
    const HostStatus half = ReadPngBytes(small.data(), small.size() / 2, cut);
#ifdef _WIN32
    EXPECT_EQ(half.result, RESULT_BAD_FORMAT);  // WIC tells only that the data is no picture
#else
    EXPECT_EQ(half.result, RESULT_READ_FAILED);  // libpng tells the early end
#endif
    EXPECT_FALSE(half.message.empty());
    EXPECT_TRUE(cut.pixels.empty());
    EXPECT_FALSE(Succeeded(ReadPngBytes(small.data(), small.size(), cut, 100)))
        << "above the limit";

    // A few bytes declaring 60000 x 60000 pixels are refused for their size,
    // before a decoder allocates the picture they declare.
    const Bytes huge = WithDeclaredSize(PngFixture(1, 1, 8, kPngGrey, {7}), 60000, 60000);
    const HostStatus tooLarge = ReadPngBytes(huge.data(), huge.size(), cut);
    EXPECT_EQ(tooLarge.result, RESULT_NO_MEMORY);
    EXPECT_NE(tooLarge.message.find("60000"), std::string::npos) << tooLarge.message;
    EXPECT_TRUE(cut.pixels.empty());
}

TEST(HostMedia, AFailedPngWriteLeavesTheOldFile) {
    const TemporaryDirectory directory;
    const std::string target = directory.File("picture.png");
    std::ofstream(target, std::ios::binary) << "old";
    // A picture of no pixels is refused before anything is written.
    const HostStatus written = WritePngFile(target, RgbaImage{}, {});
    EXPECT_EQ(written.result, RESULT_BAD_PARAMETER);
    EXPECT_EQ(written.message, "a 0 x 0 picture has no pixels");
    EXPECT_EQ(ReadRealFile(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(target).parent_path()),
                            fs::directory_iterator()),
              1);
}

TEST(HostMedia, AlphaSurvivesEncodeAndDecode) {
    const TemporaryDirectory directory;
    RgbaImage translucent = Gradient(false);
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
        EXPECT_TRUE(SamePicture(ReadReference(directory.File("b.png")), translucent, 0)) << depth;
    }
}

// The host's file names are UTF-8 on every system; on Windows they reach the
// wide API, so a name outside the system's code page works too.
TEST(HostMedia, FilesWithNamesBeyondAsciiAreWrittenAndRead) {
    const TemporaryDirectory directory;
    const std::string png = directory.File("Bild \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.png");
    const std::string tga = directory.File("\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.tga");
    const RgbaImage picture = Gradient(false);
    ASSERT_TRUE(Succeeded(WritePngFile(png, picture, {})));
    EXPECT_TRUE(SamePicture(ReadReference(png), picture, 0));
    ASSERT_EQ(SaveTgaFile(Module(), picture, tga, EncodeOptions(24)).status.result, RESULT_SUCCESS);
    ThreadContext files = FileSystemContext();
    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), files, tga, loaded).status.result, RESULT_SUCCESS);
    EXPECT_TRUE(SamePicture(loaded, picture, 0));

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::u8path(directory.File("")))) {
        names.insert(entry.path().filename().u8string());
    }
    EXPECT_EQ(names, (std::set<std::string>{fs::u8path(png).filename().u8string(),
                                            fs::u8path(tga).filename().u8string()}));
}
