// The reference host with PNG files and libimagequant palettes (native
// build only: libpng and libimagequant are not part of the win32 build).
// Every corpus file with a reference picture decodes to that picture, and
// PNG pictures survive the trip through a TGA file at every depth.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "host/host_files.h"
#include "host/palette_quantizer.h"
#include "host/png_file.h"
#include "host/tga_loader.h"
#include "host/tga_saver.h"
#include "tests/support/corpus_files.h"
#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

// GIMP's W x H_mode_origin_compression.tga is pictured by W x H_mode.png,
// every other NAME.tga by NAME.tga.png.
std::string ReferenceOf(const std::string& tgaPath) {
    const fs::path path(tgaPath);
    if (path.parent_path() == "gimp") {
        const std::string stem = path.stem().string();
        const std::size_t originMark = stem.find('_', stem.find('_') + 1);
        return "gimp/" + stem.substr(0, originMark) + ".png";
    }
    return tgaPath + ".png";
}

// 5-bit channels, of 16-bit pixels or of 15- and 16-bit colour-map entries,
// are scaled to 8 bits differently by different readers.
int ChannelTolerance(const Bytes& header) {
    const uint8_t colorMapEntrySize = header[7];
    const uint8_t pixelDepth = header[16];
    const bool fiveBitMap = header[1] == 1 && pixelDepth <= 8 &&
                            (colorMapEntrySize == 15 || colorMapEntrySize == 16);
    return pixelDepth == 16 || fiveBitMap ? 7 : 0;
}

// The first difference beyond tolerance, or success.
testing::AssertionResult SamePicture(const RgbaImage& actual, const RgbaImage& expected,
                                     int colourTolerance, int alphaTolerance = 0) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return testing::AssertionFailure() << actual.width << " x " << actual.height
                                           << " instead of " << expected.width << " x "
                                           << expected.height;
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

RgbaImage ReadReference(const std::string& path) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPngFile(path, image, error)) << path << ": " << error;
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

}  // namespace

TEST(HostMedia, CorpusFilesDecodeToTheirReferencePictures) {
    REQUIRE_CORPUS();
    ThreadContext files = FileSystemContext();
    int compared = 0;
    for (const std::string& tga : CorpusTgaFiles()) {
        const std::string reference = CorpusDirectory() + "/" + ReferenceOf(tga);
        if (!fs::exists(reference)) continue;
        RgbaImage decoded;
        ASSERT_EQ(LoadTga(Module(), files, CorpusDirectory() + "/" + tga, decoded), RESULT_SUCCESS)
            << tga;
        EXPECT_TRUE(SamePicture(decoded, ReadReference(reference),
                                ChannelTolerance(ReadCorpusFile(tga))))
            << tga;
        ++compared;
    }
    // Every file but the three the corpus gives no reference for.
    EXPECT_EQ(compared, static_cast<int>(CorpusTgaFiles().size()) - 3);
}

TEST(HostMedia, PngPicturesSurviveATgaFileAtEveryDepth) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    const RgbaImage original = Gradient(false);
    std::string error;
    ASSERT_TRUE(WritePngFile(directory.File("source.png"), original, error)) << error;
    const RgbaImage source = ReadReference(directory.File("source.png"));
    ASSERT_TRUE(SamePicture(source, original, 0));

    for (const int32_t depth : {8, 16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            const std::string what = std::to_string(depth) + (runLength ? " bits, run-length" : " bits");
            const std::string tga = directory.File("out.tga");
            ASSERT_EQ(SaveTga(Module(), files, source, tga, {depth, runLength, QuantizeToPalette}),
                      RESULT_SUCCESS)
                << what;
            RgbaImage loaded;
            ASSERT_EQ(LoadTga(Module(), files, tga, loaded), RESULT_SUCCESS) << what;
            // At 8 bits a picture of at most 256 colours keeps every one.
            EXPECT_TRUE(SamePicture(loaded, source, depth == 16 ? 7 : 0)) << what;
        }
    }
}

TEST(HostMedia, PalettesOfManyColoursStayClose) {
    const TemporaryDirectory directory;
    ThreadContext files = FileSystemContext();
    const RgbaImage source = Gradient(true);
    const std::string tga = directory.File("many.tga");
    ASSERT_EQ(SaveTga(Module(), files, source, tga, {8, true, QuantizeToPalette}), RESULT_SUCCESS);
    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), files, tga, loaded), RESULT_SUCCESS);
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

#endif  // _WIN32
