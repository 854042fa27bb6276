// PNG image data deflated in bands (native build only, as libpng is): the
// bands make one valid zlib stream whose checksum zlib itself accepts, the
// same bytes on one thread or several, the pixels as they went in whatever
// filter each row took, a file within 1 % of one deflated as a single
// unbroken stream, and a tiled texture deflated at the default level about
// as small as zlib's default search leaves it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "host/png/png_file.h"
#include "host/png/png_image_data.h"
#include "tests/support/host_status_checks.h"

using namespace tgahost;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kWidth = 1200;
constexpr std::size_t kRgbBytes = 3;
constexpr std::size_t kFilteredRowBytes = kWidth * kRgbBytes + 1;
constexpr auto kBandRows = static_cast<int32_t>(kPngBandBytes / kFilteredRowBytes);
constexpr int32_t kHeight = 4 * kBandRows;
constexpr std::size_t kFilteredBytes = kFilteredRowBytes * kHeight;

// The top two bands drawn (flat blocks and smooth ramps, which deflate as
// runs, under a black first row, which needs no filter), the bottom two
// grainy like a photograph, which take zlib's search.
RgbaImage DrawnAndGrainy() {
    RgbaImage image;
    EXPECT_TRUE(ResizeRgbaImage(image, kWidth, kHeight));
    uint32_t noise = 7;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = image.Row(y) + kRgbaBytes * x;
            noise = noise * 1103515245u + 12345u;
            const int grain = y < 2 * kBandRows ? 0 : static_cast<int>(noise >> 28);
            const bool black = y == 0;
            p[0] = black ? 0 : static_cast<uint8_t>((x / 64) * 20 + grain);
            p[1] = black ? 0 : static_cast<uint8_t>(y / 4 + grain);
            p[2] = black ? 0 : static_cast<uint8_t>(x + y + grain);
            p[3] = 255;
        }
    }
    return image;
}

Bytes Written(const RgbaImage& image, unsigned threads) {
    std::FILE* stream = std::tmpfile();
    EXPECT_NE(stream, nullptr);
    if (stream == nullptr) return {};
    PngWriteOptions options;
    options.threads = threads;
    EXPECT_TRUE(Succeeded(WritePngStream(stream, image, options)));
    Bytes bytes(static_cast<std::size_t>(std::ftell(stream)));
    std::rewind(stream);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
    std::fclose(stream);
    return bytes;
}

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The IDAT chunks' data, joined, and how many chunks held it.
Bytes ImageData(const Bytes& png, int& chunks) {
    constexpr std::size_t kSignatureBytes = 8, kChunkFrameBytes = 12;
    Bytes data;
    chunks = 0;
    for (std::size_t at = kSignatureBytes; at + kChunkFrameBytes <= png.size();) {
        const uint32_t length = BigEndian(&png[at]);
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT") {
            data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
            ++chunks;
        }
        at += kChunkFrameBytes + length;
    }
    return data;
}

}  // namespace

TEST(PngBands, ManyThreadsMakeTheSameValidStreamAsOne) {
    const RgbaImage picture = DrawnAndGrainy();
    const Bytes alone = Written(picture, 1);
    const Bytes together = Written(picture, 4);
    EXPECT_EQ(alone, together);

    int chunks = 0;
    const Bytes stream = ImageData(together, chunks);
    EXPECT_EQ(chunks, 4) << "one chunk a band";
    // uncompress checks the stream's Adler-32 against the data it inflates.
    Bytes filtered(kFilteredBytes + 1);
    uLongf inflated = static_cast<uLongf>(filtered.size());
    ASSERT_EQ(uncompress(filtered.data(), &inflated, stream.data(), stream.size()), Z_OK);
    EXPECT_EQ(inflated, kFilteredBytes);
    // Rows choose their filters, and the round trip below undoes each kind.
    std::set<uint8_t> filters;
    for (std::size_t row = 0; row < kHeight; ++row)
        filters.insert(filtered[row * kFilteredRowBytes]);
    EXPECT_EQ(filters, (std::set<uint8_t>{0, 1, 2, 4})) << "None, Sub, Up and Paeth";

    RgbaImage read;
    ASSERT_TRUE(Succeeded(ReadPngBytes(together.data(), together.size(), read)));
    EXPECT_EQ(Bytes(read.pixels.begin(), read.pixels.end()),
              Bytes(picture.pixels.begin(), picture.pixels.end()));
}

TEST(PngBands, BandsCostUnderOnePercentAgainstOneUnbrokenStream) {
    const RgbaImage picture = DrawnAndGrainy();
    for (const int level : {kRunMatchingLevel, 6}) {
        std::vector<Bytes> pieces;
        ASSERT_TRUE(Succeeded(DeflatePngImageData(picture, 3, {level, 4}, pieces)));
        ASSERT_EQ(pieces.size(), 4u);
        Bytes banded;
        for (const Bytes& piece : pieces) banded.insert(banded.end(), piece.begin(), piece.end());
        Bytes filtered(kFilteredBytes);
        uLongf size = static_cast<uLongf>(filtered.size());
        ASSERT_EQ(uncompress(filtered.data(), &size, banded.data(), banded.size()), Z_OK);

        // The same rows in one stream, deflated by the strategy each half takes.
        const std::size_t half = filtered.size() / 2;
        const auto unbroken = [&](int strategy, const uint8_t* bytes, std::size_t count) {
            z_stream z{};
            EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
            Bytes out(deflateBound(&z, static_cast<uLong>(count)));
            z.next_in = const_cast<Bytef*>(bytes);
            z.avail_in = static_cast<uInt>(count);
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
            deflateEnd(&z);
            return static_cast<double>(z.total_out);
        };
        const int drawn = level == kRunMatchingLevel ? Z_RLE : Z_DEFAULT_STRATEGY;
        const double single = unbroken(drawn, filtered.data(), half) +
                              unbroken(Z_DEFAULT_STRATEGY, filtered.data() + half, half);
        EXPECT_LT(static_cast<double>(banded.size()), single * 1.01) << "level " << level;
    }
}

// A grey texture tiled across the picture (noise, which neither runs nor a
// short search find again), below a flat field that opens each band: the
// default level samples each band from start to end and takes the search
// that finds the tiles, leaving about what zlib's default search leaves.
TEST(PngBands, ATiledTextureDeflatesAtTheDefaultLevelAsZlibsDefaultSearchDoes) {
    constexpr int32_t kGreyWidth = 2048, kTile = 128, kFlatRows = 300;
    constexpr auto kGreyBandRows = static_cast<int32_t>(kPngBandBytes / (kGreyWidth + 1));
    RgbaImage picture;
    ASSERT_TRUE(ResizeRgbaImage(picture, kGreyWidth, 2 * kGreyBandRows));
    std::vector<uint8_t> tile(kTile * kTile);
    uint32_t noise = 7;
    for (uint8_t& grey : tile) {
        noise = noise * 1103515245u + 12345u;
        grey = static_cast<uint8_t>(noise >> 24);
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        const bool flat = y % kGreyBandRows < kFlatRows;
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = picture.Row(y) + kRgbaBytes * x;
            p[0] = p[1] = p[2] = flat ? 90 : tile[(y % kTile) * kTile + x % kTile];
            p[3] = 255;
        }
    }
    const auto deflatedSize = [&](int level) {
        std::vector<Bytes> pieces;
        EXPECT_TRUE(Succeeded(DeflatePngImageData(picture, 1, {level, 4}, pieces)));
        std::size_t size = 0;
        for (const Bytes& piece : pieces) size += piece.size();
        return static_cast<double>(size);
    };
    EXPECT_LT(deflatedSize(kRunMatchingLevel), deflatedSize(6) * 1.05);
}
