// PNG files through libpng natively and through WIC on Windows, on the same
// cases: PNG files of every colour type read as other readers see them, PNG
// output takes the smallest colour type the build writes, streams and bytes
// carry the same picture, and a failed write leaves the old file.
#include "host/png/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/gradient_picture.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/packed_copy.h"
#include "tests/support/pictures_near.h"
#include "tests/support/png_fixture.h"
#include "tests/support/temporary_directory.h"

using namespace tgahost;

namespace {

namespace fs = std::filesystem;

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

// Each pass is read apart and spread over the picture at the end; sizes
// where passes are empty or one pixel wide included.
TEST(PngFile, InterlacedPngsReadAsThePicturesTheyHold) {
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

TEST(PngFile, SixteenBitSamplesBecomeEightBitsWithoutGamma) {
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

TEST(PngFile, GreyPaletteAndTransparentPngsReadAsStored) {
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

// A PNG that can hold no transparency is read packed, the samples of its
// RGBA read: grey levels for grey, RGB for colour and palettes, at any bit
// depth, interlaced or not. Any alpha or tRNS keeps RGBA.
TEST(PngFile, PngsWithoutTransparencyReadPacked) {
    const Bytes palette = {200, 10, 20, 30, 40, 50, 1, 2, 3};
    Bytes noise(9 * 7 * 3);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37 + 11);
    const struct {
        const char* what;
        Bytes png;
        std::size_t pixelBytes;
    } cases[] = {
        {"grey", PngFixture(3, 1, 8, kPngGrey, {0, 90, 255}), kGreyBytes},
        {"2-bit grey", PngFixture(4, 1, 2, kPngGrey, {0x1B}), kGreyBytes},
        {"16-bit grey", PngFixture(2, 1, 16, kPngGrey, BigEndianSamples({255, 40000})), kGreyBytes},
        {"RGB", PngFixture(2, 1, 8, kPngRgb, {1, 2, 3, 4, 5, 6}), kRgbBytes},
        {"16-bit RGB", PngFixture(1, 1, 16, kPngRgb, BigEndianSamples({16000, 0, 64535})),
         kRgbBytes},
        {"4-bit palette", PngFixture(3, 1, 4, kPngPalette, {0x20, 0x10}, palette), kRgbBytes},
        {"interlaced RGB", InterlacedPngFixture(9, 7, kPngRgb, noise), kRgbBytes},
        {"interlaced grey",
         InterlacedPngFixture(9, 7, kPngGrey, Bytes(noise.begin(), noise.begin() + 63)),
         kGreyBytes},
        {"grey with tRNS", PngFixture(2, 1, 8, kPngGrey, {7, 9}, {}, {0, 9}), kRgbaBytes},
        {"grey and alpha", PngFixture(1, 1, 8, kPngGreyAlpha, {90, 128}), kRgbaBytes},
        {"RGB with tRNS", PngFixture(2, 1, 8, kPngRgb, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}),
         kRgbaBytes},
        {"palette with tRNS", PngFixture(3, 1, 8, kPngPalette, {2, 0, 1}, palette, {0, 255}),
         kRgbaBytes},
        {"RGBA", PngFixture(1, 1, 8, kPngRgba, {1, 2, 3, 4}), kRgbaBytes},
    };
    for (const auto& c : cases) {
        PackedPicture packed;
        ASSERT_TRUE(Succeeded(ReadPngBytes(c.png.data(), c.png.size(), packed))) << c.what;
        const std::size_t pixelBytes = kPngReaderPacks ? c.pixelBytes : kRgbaBytes;
        EXPECT_EQ(packed.pixelBytes, pixelBytes) << c.what;
        const PackedPicture expected = PackedCopy(ReadPng(c.png), pixelBytes);
        EXPECT_EQ(packed.width, expected.width) << c.what;
        EXPECT_EQ(Bytes(packed.pixels.begin(), packed.pixels.end()),
                  Bytes(expected.pixels.begin(), expected.pixels.end()))
            << c.what;
    }

    // The limit is of RGBA whatever the layout: 5 x 5 pixels take 100 bytes.
    const Bytes rgb = PngFixture(5, 5, 8, kPngRgb, Bytes(75, 7));
    PackedPicture packed;
    EXPECT_TRUE(Succeeded(ReadPngBytes(rgb.data(), rgb.size(), packed, 100)));
    EXPECT_EQ(ReadPngBytes(rgb.data(), rgb.size(), packed, 99).result, RESULT_NO_MEMORY);
    EXPECT_TRUE(packed.pixels.empty());
}

TEST(PngFile, PngOutputTakesTheSmallestColourType) {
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

TEST(PngFile, PngStreamsAndBytesCarryTheSamePicture) {
    const RgbaImage picture = GradientPicture(true);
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
    EXPECT_TRUE(PicturesNear(fromStream, picture, 0));

    const TemporaryDirectory directory;
    PngWriteOptions smallest;
    smallest.zlibLevel = 9;
    ASSERT_TRUE(Succeeded(WritePngFile(directory.File("small.png"), picture, smallest)));
    const Bytes small = ReadRealFile(directory.File("small.png"));
    if (kPngWriterTakesLevel) {
        EXPECT_LT(static_cast<long>(small.size()), storedSize) << "the level reaches zlib";
    }
    EXPECT_TRUE(PicturesNear(ReadPng(small), picture, 0));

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

TEST(PngFile, AFailedPngWriteLeavesTheOldFile) {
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
