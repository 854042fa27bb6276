// PNG reading with the image data inflated ahead of libpng: files whose
// image data is laid out in every way a writer may choose read as the same
// picture, and damaged image data is refused with its reason, whatever
// chunks and pieces the damage falls in, and so are the other critical
// chunks whose CRCs do not match.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/png/png_file.h"
#include "tests/support/png_fixture.h"

using namespace tgahost;

namespace {

struct Chunk {
    std::string type;
    Bytes data;
};

uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

std::vector<Chunk> chunksOf(const Bytes& png) {
    constexpr std::size_t kSignatureBytes = 8, kChunkFrameBytes = 12;
    std::vector<Chunk> chunks;
    for (std::size_t at = kSignatureBytes; at + kChunkFrameBytes <= png.size();) {
        const uint32_t length = bigEndian32(png, at);
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at) + 4, data),
                          Bytes(data, data + length)});
        at += kChunkFrameBytes + length;
    }
    return chunks;
}

Bytes pngOf(const std::vector<Chunk>& chunks) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& chunk : chunks) AppendPngChunk(png, chunk.type.c_str(), chunk.data);
    return png;
}

// The image data of png, joined.
Bytes imageDataOf(const Bytes& png) {
    Bytes data;
    for (const Chunk& chunk : chunksOf(png)) {
        if (chunk.type == "IDAT") data.insert(data.end(), chunk.data.begin(), chunk.data.end());
    }
    return data;
}

// png with its image data replaced by data, cut into IDAT chunks of at most
// pieceBytes, and extra chunks put before the first of them.
Bytes withImageData(const Bytes& png, const Bytes& data, std::size_t pieceBytes,
                    const std::vector<Chunk>& before = {}) {
    std::vector<Chunk> chunks;
    for (const Chunk& chunk : chunksOf(png)) {
        if (chunk.type == "IDAT") continue;
        if (chunk.type == "IEND") {
            chunks.insert(chunks.end(), before.begin(), before.end());
            for (std::size_t at = 0; at < data.size(); at += pieceBytes) {
                const auto from = data.begin() + static_cast<std::ptrdiff_t>(at);
                const std::size_t count = std::min(pieceBytes, data.size() - at);
                chunks.push_back({"IDAT", Bytes(from, from + static_cast<std::ptrdiff_t>(count))});
            }
        }
        chunks.push_back(chunk);
    }
    return pngOf(chunks);
}

// png with one bit of the first type chunk's CRC changed.
Bytes withCrcDamaged(Bytes png, const std::string& type) {
    constexpr std::size_t kSignatureBytes = 8, kChunkFrameBytes = 12;
    for (std::size_t at = kSignatureBytes; at + kChunkFrameBytes <= png.size();) {
        const uint32_t length = bigEndian32(png, at);
        if (std::string(png.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                        png.begin() + static_cast<std::ptrdiff_t>(at) + 8) == type) {
            png[at + 8 + length] ^= 1;
            return png;
        }
        at += kChunkFrameBytes + length;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return png;
}

enum class Content { NoiseAndRuns, Flat };

// Noise broken by runs, 300 x 300 RGBA: more image data than one piece of
// the stream holds, inflated from both literals and matches. A flat 128 x
// 128 picture: a few hundred bytes that the inflater has read whole while
// the last rows, just beyond one stored block, are still inside it.
Bytes testPng(RgbaImage& picture, Content content = Content::NoiseAndRuns) {
    const uint32_t kSide = content == Content::Flat ? 128 : 300;
    Bytes rows(std::size_t{kSide} * kSide * kRgbaBytes, 7);
    uint32_t state = 12345;
    for (std::size_t i = 0; i < rows.size() && content == Content::NoiseAndRuns; ++i) {
        state = state * 1103515245u + 12345u;
        if ((i / 4096) % 2 == 0) rows[i] = static_cast<uint8_t>(state >> 24);
    }
    picture.width = picture.height = kSide;
    picture.pixels.assign(rows.begin(), rows.end());
    return PngFixture(kSide, kSide, 8, kPngRgba, rows);
}

Bytes bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HostStatus read(const Bytes& png, RgbaImage& image) {
    return ReadPngBytes(png.data(), png.size(), image);
}

void expectReadAsThePicture(Content content) {
    RgbaImage expected;
    const Bytes png = testPng(expected, content);
    const Bytes data = imageDataOf(png);
    Bytes withExtra = data;
    withExtra.insert(withExtra.end(), {1, 2, 3, 4, 5});
    const Chunk text{"tEXt", Bytes{'k', 0, 'v'}};
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"as written", png},
        {"a chunk a byte, the zlib header split", withImageData(png, data, 1)},
        {"chunks of 1000 bytes", withImageData(png, data, 1000)},
        {"one chunk with data after the compressed stream", withImageData(png, withExtra, 1 << 20)},
        {"a text chunk before the image data", withImageData(png, data, 4096, {text})},
        // libpng passes over an ancillary chunk whose CRC does not match.
        {"a text chunk whose CRC does not match",
         withCrcDamaged(withImageData(png, data, 4096, {text}), "tEXt")},
        {"empty IDAT chunks between",
         withImageData(png, data, 1 << 20, {{"IDAT", {}}, {"IDAT", {}}})},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        EXPECT_EQ(read(c.file, image).message, "") << c.name;
        EXPECT_EQ(image.width, expected.width) << c.name;
        EXPECT_TRUE(image.pixels == expected.pixels) << c.name;
    }
}

TEST(InflatedPngStream, ImageDataLaidOutAnyWayReadsAsThePicture) {
    expectReadAsThePicture(Content::NoiseAndRuns);
    expectReadAsThePicture(Content::Flat);
}

TEST(InflatedPngStream, DamagedImageDataIsRefusedWithItsReason) {
    RgbaImage unused;
    const Bytes png = testPng(unused);
    const Bytes data = imageDataOf(png);
    const auto changed = [&](const std::function<void(Bytes&)>& change) {
        Bytes damaged = data;
        change(damaged);
        return withImageData(png, damaged, 8192);
    };
    Bytes badCrc = withImageData(png, data, 8192);
    badCrc[badCrc.size() - 13] ^= 1;  // the last IDAT chunk's CRC, before IEND's 12 bytes
    const Bytes cutShort(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const struct {
        const char* name;
        Bytes file;
        int32_t result;
        std::string reason;
    } cases[] = {
        {"a CRC that does not match", badCrc, RESULT_BAD_FORMAT, "IDAT: CRC error"},
        {"the header's CRC", withCrcDamaged(png, "IHDR"), RESULT_BAD_FORMAT, "IHDR: CRC error"},
        {"the end's CRC", withCrcDamaged(png, "IEND"), RESULT_BAD_FORMAT, "IEND: CRC error"},
        {"a zlib header that does not check", changed([](Bytes& d) { d[1] ^= 1; }),
         RESULT_BAD_FORMAT, "IDAT: incorrect header check"},
        {"a reserved block type", changed([](Bytes& d) { d[2] = 0x07; }), RESULT_BAD_FORMAT,
         "IDAT: invalid block type or stored block lengths"},
        {"a compressed stream cut short", changed([](Bytes& d) { d.resize(d.size() / 2); }),
         RESULT_BAD_FORMAT, "Not enough image data"},
        {"a file cut short inside the image data", cutShort, RESULT_READ_FAILED,
         "the PNG data ends early"},
        // Found by the fuzzer: a bad code right after a match that filled a
        // stored block, where ISA-L leaves its output counter past the room.
        {"a bad code after a full block", bytesOf(PNG_SEEDS "/inflate-fails-past-a-full-block.png"),
         RESULT_BAD_FORMAT, "IDAT: invalid code in the compressed data"},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        const HostStatus status = read(c.file, image);
        EXPECT_EQ(status.result, c.result) << c.name;
        EXPECT_EQ(status.message, c.reason) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

}  // namespace
