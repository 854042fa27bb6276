// What a PNG decode holds in memory follows the data the file holds, not the
// sizes it declares: a few bytes declaring a 2 GiB chunk, a PNG declaring a
// 1 GiB picture with little data behind it, a compressed text inflating to
// far more than a note keeps. The
// peak is taken from the host's own memory account (libpng's heap blocks and
// the picture pages backed), not from the process's size. Native build only,
// like the host's PNG files.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "host/files/host_files.h"
#include "host/picture/memory_account.h"
#include "host/png/png_file.h"
#include "host/png/png_notes_libpng.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/temporary_directory.h"

using namespace tgahost;

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
// What a file holding little may cost at most.
constexpr uint64_t kSmallFileBudget = 64 * kMiB;

void PutBig32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk as stored: length, type, data, CRC. A declared length other than
// the data's leaves the chunk cut short, without its CRC.
void PutChunk(Bytes& png, const char* type, const Bytes& data, int64_t declared = -1) {
    PutBig32(png, static_cast<uint32_t>(declared < 0 ? data.size() : declared));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    if (declared >= 0) return;
    const uLong crc = crc32(0, png.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutBig32(png, static_cast<uint32_t>(crc));
}

// The signature and a grey IHDR of width x height at depth bits.
Bytes PngStart(uint32_t width, uint32_t height, uint8_t depth, bool interlaced = false) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {depth, 0, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
    PutChunk(png, "IHDR", header);
    return png;
}

// 16000 x 16000 at 1 bit, 1 GiB of RGBA, whose image data stops after the
// first of its compressed bytes: about 300 rows' worth, or when interlaced
// most of the first pass, whose rows (one in eight) lie all over the picture.
Bytes PngCutShort(bool interlaced) {
    constexpr uint32_t kSide = 16000;
    const uint32_t firstRowPixels = interlaced ? kSide / 8 : kSide;
    Bytes rows;
    for (int row = 0; row < 2000; ++row) {
        rows.push_back(0);  // no filter
        rows.insert(rows.end(), firstRowPixels / 8, 0x55);
    }
    Bytes packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    EXPECT_EQ(
        compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9),
        Z_OK);
    Bytes png = PngStart(kSide, kSide, 1, interlaced);
    PutChunk(png, "IDAT", Bytes(packed.begin(), packed.begin() + 900));
    return png;
}

// The peak of the memory account while reading bytes as a PNG; the read must fail.
uint64_t PngReadPeak(const Bytes& png) {
    ResetPeakAccountedBytes();
    RgbaImage image;
    const HostStatus read = ReadPngBytes(png.data(), png.size(), image);
    EXPECT_FALSE(read.Ok());
    EXPECT_FALSE(read.message.empty());
    return PeakAccountedBytes();
}

TEST(PngMemory, PngChunksDeclaringGigabytesCostNoMore) {
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "abCd"}) {
        Bytes png = PngStart(1, 1, 8);
        PutChunk(png, type, Bytes{'a', 'b', 'c'}, 0x7fffffff);
        EXPECT_LT(PngReadPeak(png), kSmallFileBudget) << type;
    }
}

// A zlib stream of text.
Bytes Deflated(const std::string& text) {
    Bytes packed(compressBound(static_cast<uLong>(text.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    EXPECT_EQ(compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), 9),
              Z_OK);
    packed.resize(size);
    return packed;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The notes come from each kind of text chunk, plain or compressed, and a
// compressed one inflating to 64 MiB gives its first 4 KiB at the cost of
// a few: no text is inflated further than a note keeps.
TEST(PngMemory, TextNotesComeFromEveryTextChunkAndInflateNoFurther) {
    Bytes png = PngStart(1, 1, 8);
    PutChunk(png, "tEXt", Text(std::string("Author\0Ada", 10)));
    const std::string huge(64 * kMiB, 'c');
    PutChunk(png, "zTXt", Joined({Text(std::string("Comment\0\0", 9)), Deflated(huge)}));
    // iTXt: keyword, compressed, deflate, no language, no translated keyword.
    PutChunk(png, "iTXt",
             Joined({Text(std::string("Software\0\x01\0\0\0", 13)), Deflated("Painter 4.12")}));
    PutChunk(png, "IDAT", Deflated(std::string("\0\x80", 2)));
    PutChunk(png, "IEND", {});
    ResetPeakAccountedBytes();
    RgbaImage image;
    PngNotes notes;
    ASSERT_TRUE(ReadPngBytes(png.data(), png.size(), image, kMaxRgbaImageBytes, &notes).Ok());
    EXPECT_LT(PeakAccountedBytes(), kSmallFileBudget);
    EXPECT_EQ(notes.author, "Ada");
    EXPECT_EQ(notes.comment, std::string(kMostNoteTextBytes, 'c'));
    EXPECT_EQ(notes.software, "Painter 4.12");
}

TEST(PngMemory, APngCutShortCostsTheRowsItHolds) {
    for (const bool interlaced : {false, true}) {
        EXPECT_LT(PngReadPeak(PngCutShort(interlaced)), kSmallFileBudget) << interlaced;
    }
}

// The account is not blind: a whole picture read counts in full.
TEST(PngMemory, AWholePictureCountsInFull) {
    RgbaImage picture;
    ASSERT_TRUE(ResizeRgbaImage(picture, 4096, 2048));
    const TemporaryDirectory directory;
    const std::string path = directory.File("whole.png");
    ASSERT_TRUE(Succeeded(WritePngFile(path, picture, {})));
    ResetPeakAccountedBytes();
    RgbaImage read;
    ASSERT_TRUE(Succeeded(ReadPngFile(path, read)));
    EXPECT_GE(PeakAccountedBytes(), read.pixels.size());
}

}  // namespace

#endif  // _WIN32
