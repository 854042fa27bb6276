// The reference host with JPEG files, through libjpeg-turbo natively and
// through WIC on Windows, on the same fixtures (tests/data/jpeg, made by
// its make_fixtures.py): baseline, progressive, grey and EXIF-turned JPEGs
// read within 2 a channel of Pillow's reading (decoders' IDCTs differ),
// CMYK and 12-bit ones refused by name, a cut one refused; every EXIF
// orientation turns a picture as viewers show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/jpeg/jpeg_file.h"
#include "host/jpeg/jpeg_header.h"
#include "host/jpeg/upright_picture.h"
#include "host/png/png_file.h"
#include "tests/support/bytes.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/pictures_near.h"

using namespace tgahost;

namespace {

std::string Fixture(const std::string& name) {
    return std::string(TGAFILTER_JPEG_FIXTURES) + "/" + name;
}

Bytes FixtureBytes(const std::string& name) {
    std::ifstream in(Fixture(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// APP1 data holding one orientation entry, in either TIFF byte order.
Bytes ExifBlock(bool littleEndian, uint16_t orientation) {
    const auto word16 = [littleEndian](Bytes& out, uint16_t value) {
        const uint8_t low = static_cast<uint8_t>(value), high = static_cast<uint8_t>(value >> 8);
        out.insert(out.end(), littleEndian ? std::initializer_list<uint8_t>{low, high}
                                           : std::initializer_list<uint8_t>{high, low});
    };
    const auto word32 = [&](Bytes& out, uint32_t value) {
        word16(out, static_cast<uint16_t>(littleEndian ? value : value >> 16));
        word16(out, static_cast<uint16_t>(littleEndian ? value >> 16 : value));
    };
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), littleEndian ? std::initializer_list<uint8_t>{'I', 'I', 42, 0}
                                           : std::initializer_list<uint8_t>{'M', 'M', 0, 42});
    word32(block, 8);  // the first directory, right behind the header
    word16(block, 2);  // two entries: the width, then the orientation
    for (const uint16_t tag : {uint16_t{0x0100}, uint16_t{0x0112}}) {
        word16(block, tag);
        word16(block, 3);  // SHORT
        word32(block, 1);
        word16(block, tag == 0x0112 ? orientation : 40);
        word16(block, 0);
    }
    word32(block, 0);  // no next directory
    return block;
}

}  // namespace

TEST(HostJpeg, JpegsReadAsPillowReadsThem) {
    for (const char* name : {"baseline", "progressive", "grey", "turned"}) {
        RgbaImage read, pillow;
        ASSERT_TRUE(Succeeded(ReadJpegFile(Fixture(std::string(name) + ".jpg"), read))) << name;
        ASSERT_TRUE(Succeeded(ReadPngFile(Fixture(std::string(name) + ".png"), pillow))) << name;
        EXPECT_TRUE(PicturesNear(read, pillow, 2)) << name;
    }
    // Bytes in memory, as standard input is read, give the same picture.
    const Bytes bytes = FixtureBytes("turned.jpg");
    RgbaImage fromFile, fromBytes;
    ASSERT_TRUE(Succeeded(ReadJpegFile(Fixture("turned.jpg"), fromFile)));
    ASSERT_TRUE(Succeeded(ReadJpegBytes(bytes.data(), bytes.size(), fromBytes)));
    EXPECT_EQ(fromBytes.width, 24);
    EXPECT_EQ(fromBytes.pixels, fromFile.pixels);
}

TEST(HostJpeg, RefusedJpegsSayWhy) {
    const Bytes baseline = FixtureBytes("baseline.jpg");
    // Cut halfway through the image data, which starts behind the SOS marker.
    const uint8_t kStartOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(baseline.begin(), baseline.end(), kStartOfScan, kStartOfScan + 2);
    const Bytes cut(baseline.begin(), scan + (baseline.end() - scan) / 2);
    const Bytes noFrame(baseline.begin(), baseline.begin() + 20);
    const struct {
        const char* what;
        Bytes bytes;
        int32_t result;
        const char* message;
    } cases[] = {
        {"CMYK", FixtureBytes("cmyk.jpg"), RESULT_BAD_FORMAT,
         "a CMYK JPEG: only grey and colour JPEGs are read"},
        {"12-bit", FixtureBytes("twelve_bit.jpg"), RESULT_BAD_FORMAT,
         "a 12-bit JPEG: only JPEGs of 8-bit samples are read"},
#ifdef _WIN32
        // WIC tells a cut file from any other it cannot decode only by its code.
        {"cut in its data", cut, RESULT_BAD_FORMAT,
         "not a JPEG picture that can be read (0x80004005)"},
#else
        {"cut in its data", cut, RESULT_READ_FAILED, "the JPEG data ends early"},
#endif
        {"cut before its frame", noFrame, RESULT_BAD_FORMAT,
         "a JPEG file whose frame header is missing or cut"},
        {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a'}, RESULT_BAD_FORMAT, "not a JPEG file"},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        const HostStatus read = ReadJpegBytes(c.bytes.data(), c.bytes.size(), image);
        EXPECT_EQ(read.result, c.result) << c.what;
        EXPECT_EQ(read.message, c.message) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
}

TEST(HostJpeg, PicturesAboveTheLimitAreRefusedBeforeTheyAreDecoded) {
    const Bytes baseline = FixtureBytes("baseline.jpg");
    RgbaImage image;
    const HostStatus read = ReadJpegBytes(baseline.data(), baseline.size(), image, 40 * 24 * 4 - 1);
    EXPECT_EQ(read.result, RESULT_NO_MEMORY);
    EXPECT_EQ(read.message,
              "a 40 x 24 picture needs more than the limit of 3839 bytes of RGBA, or more memory "
              "than there is");
}

TEST(HostJpeg, ExifOrientationIsReadInEitherByteOrder) {
    for (const bool littleEndian : {true, false}) {
        for (uint16_t value = 1; value <= 8; ++value) {
            const Bytes block = ExifBlock(littleEndian, value);
            EXPECT_EQ(ExifOrientationOf(block.data(), block.size()),
                      static_cast<ExifOrientation>(value))
                << value;
        }
        // Out of range, cut short or not EXIF: as stored.
        const Bytes wrong = ExifBlock(littleEndian, 9);
        EXPECT_EQ(ExifOrientationOf(wrong.data(), wrong.size()), ExifOrientation::AsStored);
        const Bytes whole = ExifBlock(littleEndian, 6);
        EXPECT_EQ(ExifOrientationOf(whole.data(), whole.size() - 10), ExifOrientation::AsStored);
        Bytes xmp = whole;
        xmp[0] = 'h';
        EXPECT_EQ(ExifOrientationOf(xmp.data(), xmp.size()), ExifOrientation::AsStored);
    }
}

TEST(HostJpeg, EachOrientationTurnsThePictureUpright) {
    // A 3 x 2 picture whose pixels are numbered 1 to 6 in their red channel:
    //   1 2 3
    //   4 5 6
    const struct {
        ExifOrientation orientation;
        int32_t width;
        std::vector<uint8_t> upright;  // the red channels, row by row
    } cases[] = {
        {ExifOrientation::AsStored, 3, {1, 2, 3, 4, 5, 6}},
        {ExifOrientation::MirroredLeftRight, 3, {3, 2, 1, 6, 5, 4}},
        {ExifOrientation::Turned180, 3, {6, 5, 4, 3, 2, 1}},
        {ExifOrientation::MirroredTopBottom, 3, {4, 5, 6, 1, 2, 3}},
        {ExifOrientation::Transposed, 2, {1, 4, 2, 5, 3, 6}},
        {ExifOrientation::TurnedClockwise, 2, {4, 1, 5, 2, 6, 3}},
        {ExifOrientation::Transversed, 2, {6, 3, 5, 2, 4, 1}},
        {ExifOrientation::TurnedAnticlockwise, 2, {3, 6, 2, 5, 1, 4}},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        ASSERT_TRUE(ResizeRgbaImage(image, 3, 2));
        for (uint8_t pixel = 0; pixel < 6; ++pixel) image.pixels[pixel * kRgbaBytes] = pixel + 1;
        ASSERT_TRUE(Succeeded(TurnUpright(image, c.orientation)));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, 6 / c.width);
        std::vector<uint8_t> reds;
        for (std::size_t i = 0; i < image.pixels.size(); i += kRgbaBytes) {
            reds.push_back(image.pixels[i]);
        }
        EXPECT_EQ(reds, c.upright) << static_cast<int>(c.orientation);
    }
}
