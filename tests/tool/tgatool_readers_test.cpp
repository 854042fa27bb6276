// Every file tgatool writes reads right in other readers: each depth,
// compression and origin, with the TGA 2.0 extension area and footer and
// without, read back by Pillow, ImageMagick, stb_image and the host, pixels
// equal and the alpha of 32-bit files seen by all; the bytes declare the
// attribute bits and end in the footer.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/png/png_file.h"
#include "tests/support/alpha_table.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/pictures_near.h"
#include "tests/tool/tgatool_fixture.h"

using namespace tgahost;

namespace {

// 24 x 10 pixels of 240 colours; alpha from 0 up when translucent.
RgbaImage Sample(bool translucent) {
    RgbaImage image = OpaqueSample();
    if (!translucent) return image;
    for (std::size_t pixel = 0; pixel < image.pixels.size() / 4; ++pixel) {
        image.pixels[4 * pixel + 3] = static_cast<uint8_t>(pixel);
    }
    return image;
}

RgbaImage ReadWithStb(const std::string& path) {
    RgbaImage image;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

// Reads each TGA named on standard input (one "TGA PNG" pair a line) with
// Pillow and writes it as RGBA to PNG.
const char* const kPillowToPng = R"(
import sys
from PIL import Image
for line in sys.stdin:
    tga, png = line.split()
    Image.open(tga).convert('RGBA').save(png)
)";

struct Variant {
    int depth;
    bool runLength;
    const char* origin;
    bool tga1;
    std::string Arguments() const {
        return std::string("--depth ") + std::to_string(depth) + (runLength ? " --rle" : "") +
               " --origin " + origin + (tga1 ? " --tga1" : "");
    }
    std::string Name() const {
        return std::to_string(depth) + (runLength ? "_rle_" : "_raw_") + origin +
               (tga1 ? "_tga1" : "");
    }
};

std::vector<Variant> EveryVariant() {
    std::vector<Variant> variants;
    for (const int depth : {8, 16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            for (const char* origin : {"bottom-left", "top-left", "bottom-right", "top-right"}) {
                for (const bool tga1 : {false, true}) {
                    variants.push_back({depth, runLength, origin, tga1});
                }
            }
        }
    }
    return variants;
}

uint32_t Word32(const Bytes& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The attribute bits and, unless tga1, the extension area and footer.
void ExpectDeclared(const Bytes& file, const Variant& v) {
    EXPECT_EQ(file[TGA_IMAGE_DESCRIPTOR_OFFSET] & TGA_DESCRIPTOR_ATTRIBUTE_BITS,
              v.depth == 32 ? 8 : 0);
    const std::size_t trailer = TGA_EXTENSION_AREA_BYTES + TGA_FOOTER_BYTES;
    const std::string signature(TGA_FOOTER_SIGNATURE, TGA_FOOTER_SIGNATURE_BYTES);
    const std::string end(file.end() - TGA_FOOTER_SIGNATURE_BYTES, file.end());
    EXPECT_EQ(end == signature, !v.tga1);
    if (v.tga1) return;
    const std::size_t area = file.size() - trailer;
    EXPECT_EQ(Word32(file, file.size() - TGA_FOOTER_BYTES), area);
    EXPECT_EQ(file[area] | file[area + 1] << 8, TGA_EXTENSION_AREA_BYTES);
    const std::string software(file.begin() + area + TGA_EXTENSION_SOFTWARE_ID_OFFSET,
                               file.begin() + area + TGA_EXTENSION_SOFTWARE_ID_OFFSET + 8);
    EXPECT_EQ(software, std::string("tgatool", 8));
    EXPECT_EQ(file[area + TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET], v.depth == 32 ? 3 : 0);
}

}  // namespace

TEST_F(TgatoolTest, EveryVariantReadsTheSameInPillowImageMagickStbAndTheHost) {
    if (!HavePillow() || !HaveImageMagick()) GTEST_SKIP() << "Pillow or ImageMagick is missing";
    const RgbaImage opaque = Sample(false), translucent = Sample(true);
    ASSERT_TRUE(Succeeded(WritePngFile(File("opaque.png"), opaque, {})));
    ASSERT_TRUE(Succeeded(WritePngFile(File("translucent.png"), translucent, {})));

    const std::vector<Variant> variants = EveryVariant();
    std::ostringstream pillowPairs;
    for (const Variant& v : variants) {
        const std::string source = File(v.depth == 32 ? "translucent.png" : "opaque.png");
        const std::string tga = File(v.Name() + ".tga");
        const Outcome encoded = Tool("encode " + v.Arguments() + " " + source + " " + tga);
        ASSERT_EQ(encoded.status, 0) << v.Name() << ": " << encoded.err;
        const Outcome decoded = Tool("decode " + tga + " " + File(v.Name() + ".host.png"));
        ASSERT_EQ(decoded.status, 0) << v.Name() << ": " << decoded.err;
        const Outcome magick =
            Run("convert " + tga + " -auto-orient PNG32:" + File(v.Name() + ".magick.png"));
        EXPECT_EQ(magick.status, 0) << v.Name() << ": " << magick.err;
        pillowPairs << tga << " " << File(v.Name() + ".pillow.png") << "\n";
    }
    std::ofstream(File("pillow.py")) << kPillowToPng;
    std::ofstream(File("pairs.txt")) << pillowPairs.str();
    const Outcome pillow = Run("/usr/bin/python3 " + File("pillow.py") + " <" + File("pairs.txt"));
    ASSERT_EQ(pillow.status, 0) << pillow.err;

    for (const Variant& v : variants) {
        SCOPED_TRACE(v.Name());
        const RgbaImage& expected = v.depth == 32 ? translucent : opaque;
        // 5-bit channels come back within 4 of the source, and readers
        // scale them up differently by up to 4 more.
        const int tolerance = v.depth == 16 ? 8 : 0;
        const std::string tga = File(v.Name() + ".tga");
        ExpectDeclared(ReadBytes(tga), v);
        EXPECT_TRUE(PicturesNear(Png(File(v.Name() + ".host.png")), expected, tolerance)) << "host";
        EXPECT_TRUE(PicturesNear(Png(File(v.Name() + ".pillow.png")), expected, tolerance))
            << "Pillow";
        EXPECT_TRUE(PicturesNear(Png(File(v.Name() + ".magick.png")), expected, tolerance))
            << "ImageMagick";
        // stb_image ignores the right-to-left bit.
        if (std::string(v.origin).find("right") == std::string::npos) {
            EXPECT_TRUE(PicturesNear(ReadWithStb(tga), expected, tolerance)) << "stb_image";
        }
    }
}

// Every crafted file of the alpha table, written again by encode, reads the
// same in Pillow, ImageMagick and the host, and as the host read the file
// it came from. ImageMagick 6 reads 16-bit grey as 5-5-5 colour, whoever
// wrote it, so it is held to the 32-bit files only.
TEST_F(TgatoolTest, CraftedAlphaFilesWrittenByEncodeReadTheSameInPillowImageMagickAndTheHost) {
    if (!HavePillow() || !HaveImageMagick()) GTEST_SKIP() << "Pillow or ImageMagick is missing";
    std::ostringstream pillowPairs;
    std::vector<std::pair<std::string, const AlphaTableRow*>> written;
    const std::vector<AlphaTableRow> rows = ReadAlphaTable();
    for (const AlphaTableRow& row : rows) {
        for (const int bits : kAlphaTableDepths) {
            const std::string name = row.Name(bits);
            PutBytes(name + ".crafted.tga", row.File(bits));
            const std::string tga = File(name + ".tga");
            const Outcome encoded =
                Tool("encode --no-sync " + File(name + ".crafted.tga") + " " + tga);
            ASSERT_EQ(encoded.status, 0) << name << ": " << encoded.err;
            ASSERT_EQ(Tool("decode --no-sync " + tga + " " + File(name + ".host.png")).status, 0);
            if (bits == 32) {
                const Outcome magick =
                    Run("convert " + tga + " -auto-orient PNG32:" + File(name + ".magick.png"));
                EXPECT_EQ(magick.status, 0) << name << ": " << magick.err;
            }
            pillowPairs << tga << " " << File(name + ".pillow.png") << "\n";
            written.push_back({name, &row});
        }
    }
    std::ofstream(File("pillow.py")) << kPillowToPng;
    std::ofstream(File("pairs.txt")) << pillowPairs.str();
    const Outcome pillow = Run("/usr/bin/python3 " + File("pillow.py") + " <" + File("pairs.txt"));
    ASSERT_EQ(pillow.status, 0) << pillow.err;

    for (const auto& [name, row] : written) {
        SCOPED_TRACE(name);
        const RgbaImage host = Png(File(name + ".host.png"));
        EXPECT_EQ(Bytes(host.pixels.begin(), host.pixels.end()), row->Picture("auto"));
        EXPECT_TRUE(PicturesNear(Png(File(name + ".pillow.png")), host, 0)) << "Pillow";
        if (name.rfind("32_", 0) == 0) {
            EXPECT_TRUE(PicturesNear(Png(File(name + ".magick.png")), host, 0)) << "ImageMagick";
        }
    }
}
