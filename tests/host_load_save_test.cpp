// The reference host drives the module: loading files into RGBA pictures
// (views, palettes, alpha, failures) and saving pictures that load back the
// same, with the host's files held in memory.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "host/imgkernel/imgkernel_controls.h"
#include "host/tga_loader.h"
#include "host/tga_saver.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/save_host.h"
#include "tests/support/tga_builder.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

std::vector<Pixel> PixelsOf(const RgbaImage& image) {
    std::vector<Pixel> pixels(image.pixels.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (size_t c = 0; c < 4; ++c) pixels[i][c] = image.pixels[4 * i + c];
    }
    return pixels;
}

RgbaImage ImageOf(int32_t width, int32_t height, const std::vector<Pixel>& pixels) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (const Pixel& pixel : pixels) image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
    return image;
}

// Four 24-bit pixels A, B, C, D stored as rows [A B] and [C D].
const Bytes kStoredAbcd = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Files store blue first, pictures red first, so stored bytes 1, 2, 3 become {3, 2, 1}. These
// 24-bit pixels carry no alpha and come out opaque at 255.
const Pixel A{3, 2, 1, 255}, B{6, 5, 4, 255}, C{9, 8, 7, 255}, D{12, 11, 10, 255};

TgaFile TwoByTwo(uint8_t imageType, uint8_t pixelDepth, uint8_t imageDescriptor, Bytes pixels) {
    TgaFile file;
    file.imageType = imageType;
    file.width = 2;
    file.height = 2;
    file.pixelDepth = pixelDepth;
    file.imageDescriptor = imageDescriptor;
    file.pixels = std::move(pixels);
    return file;
}

TgaFile ColourMapped() {
    // Index 0 comes first and last, so one entry serves two pixels. Its stored bytes 10, 20, 30
    // are blue, green, red, hence {30, 20, 10, 255} in the load case.
    TgaFile file = TwoByTwo(1, 8, 0x20, {0, 1, 2, 0});
    file.colorMapType = 1;
    file.colorMapLength = 3;
    file.colorMapEntrySize = 24;
    file.colorMap = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    return file;
}

struct LoadCase {
    const char* what;
    TgaFile file;
    std::vector<Pixel> picture;  // top-down
};

// Descriptor bit 0x20 means the top row is stored first, and 0x10 that rows run from right to
// left. With 0x10 alone, rows [A B] and [C D] swap to [C D], [A B] and each is then mirrored: D,
// C, B, A. In the last case 0x83 is a run of 3 + 1 pixels, all of grey 50 with alpha 0.
const LoadCase kLoadCases[] = {
    {"top-left", TwoByTwo(2, 24, 0x20, kStoredAbcd), {A, B, C, D}},
    {"top-right", TwoByTwo(2, 24, 0x30, kStoredAbcd), {B, A, D, C}},
    {"bottom-left", TwoByTwo(2, 24, 0x00, kStoredAbcd), {C, D, A, B}},
    {"bottom-right", TwoByTwo(2, 24, 0x10, kStoredAbcd), {D, C, B, A}},
    // One raw packet of all four pixels, crossing the row end.
    {"run-length bottom-left", TwoByTwo(10, 24, 0x00, [] {
         // The high bit is clear, so this is a raw packet, and its count is 3 + 1 = 4 pixels. Rows
         // are 2 wide, so a decoder that expected a new packet at each row would lose its place.
         Bytes packets{0x03};
         packets.insert(packets.end(), kStoredAbcd.begin(), kStoredAbcd.end());
         return packets;
     }()),
     {C, D, A, B}},
    {"colour map through the kernel's palette", ColourMapped(),
     {{30, 20, 10, 255}, {60, 50, 40, 255}, {90, 80, 70, 255}, {30, 20, 10, 255}}},
    {"grey through its ramp", TwoByTwo(3, 8, 0x20, {0, 7, 128, 255}),
     {{0, 0, 0, 255}, {7, 7, 7, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
    {"grey and alpha, 8 attribute bits", TwoByTwo(11, 16, 0x28, {0x83, 50, 0}),
     {{50, 50, 50, 0}, {50, 50, 50, 0}, {50, 50, 50, 0}, {50, 50, 50, 0}}},
};

class HostLoadSave : public testing::Test {
protected:
    void SetUp() override {
        EnsureThreadContext(host_);
        // Counted after the context is set up, so blocks that step may take are not charged to the
        // test; TearDown compares with this count and not with zero.
        blocksBefore_ = ImgBlocksOutstanding();
    }
    // Every call released what it took and closed what it opened.
    void TearDown() override {
        EXPECT_EQ(ImgBlocksOutstanding(), blocksBefore_);
        EXPECT_EQ(host_.OpenHandles(), 0);
    }

    int32_t Load(const Bytes& file, RgbaImage& image) {
        host_.PutFile("in.tga", file);
        return LoadTga(Module(), *host_.Context(), "in.tga", image);
    }
    int32_t Save(const RgbaImage& image, const TgaSaveOptions& options) {
        return SaveTga(Module(), *host_.Context(), image, "out.tga", options);
    }

    MemoryHost host_;
    uint32_t blocksBefore_ = 0;
};

// Each distinct colour gets the next entry, for pictures of at most 256.
bool ExactPalette(const RgbaImage& image, IndexedImage& indexed) {
    std::map<uint32_t, uint8_t> entries;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const uint8_t* p = &image.pixels[i];
        // Alpha is left out of the key, so colours that differ in alpha alone share an entry.
        const uint32_t key = p[0] << 16 | p[1] << 8 | p[2];
        auto found = entries.find(key);
        if (found == entries.end()) {
            // Has to come before the cast: with 256 entries the next index would wrap to 0 and
            // overwrite the first colour. On refusal indexed is left partly filled.
            if (entries.size() == PALETTE_CAPACITY) return false;
            const uint8_t index = static_cast<uint8_t>(entries.size());
            found = entries.emplace(key, index).first;
            indexed.palette[index] = PaletteEntry{p[2], p[1], p[0], 0};
        }
        indexed.indices.push_back(found->second);
    }
    return true;
}

// 5 x 3 opaque pixels, no two alike, every channel used.
RgbaImage Sample() {
    std::vector<Pixel> pixels;
    for (uint8_t i = 0; i < 15; ++i) {
        // The largest i is 14, giving 238, 73 and 196, so every channel stays within a byte and
        // the casts lose nothing.
        pixels.push_back({static_cast<uint8_t>(17 * i), static_cast<uint8_t>(255 - 13 * i),
                          static_cast<uint8_t>(i * i), 255});
    }
    return ImageOf(5, 3, pixels);
}

}  // namespace

TEST_F(HostLoadSave, FilesLoadIntoTopDownPictures) {
    for (const LoadCase& c : kLoadCases) {
        RgbaImage image;
        ASSERT_EQ(Load(c.file.Build(), image), RESULT_SUCCESS) << c.what;
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_EQ(image.height, 2) << c.what;
        EXPECT_EQ(PixelsOf(image), c.picture) << c.what;
    }
}

TEST_F(HostLoadSave, FailedLoadsGiveTheResultAndNoPicture) {
    const Bytes truncated = [] {
        Bytes file = TwoByTwo(2, 24, 0x20, kStoredAbcd).Build();
        // One byte short of 18 + 12, so the header is whole and only the last pixel lacks a byte.
        file.resize(file.size() - 1);
        return file;
    }();
    const struct {
        const char* what;
        Bytes file;
        int32_t result;
    } cases[] = {
        {"not a TGA file", Bytes(40, 0x47), RESULT_BAD_FORMAT},
        {"pixel data cut short", truncated, RESULT_READ_FAILED},
        {"header cut short", Bytes(10, 0), RESULT_FAILURE},
        // 16 GiB of RGBA asked for in 18 bytes: beyond what the host takes on.
        {"picture too large", [] {
             TgaFile file = TwoByTwo(3, 8, 0x20, {});
             // 4,194,240,000 pixels still fit 32 unsigned bits but four bytes for each do not, so
             // a size worked out in 32 bits would wrap and look smaller than it is.
             file.width = 64000;
             file.height = 65535;
             return file.Build();
         }(),
         RESULT_NO_MEMORY},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        EXPECT_EQ(Load(c.file, image), c.result) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
    RgbaImage image;
    EXPECT_EQ(LoadTga(Module(), *host_.Context(), "missing.tga", image), RESULT_OPEN_FAILED);
}

TEST_F(HostLoadSave, SavedPicturesLoadBackAtEveryDepth) {
    const RgbaImage source = Sample();
    for (const int32_t depth : {8, 16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            const std::string what = std::to_string(depth) + (runLength ? " bits, run-length" : " bits");
            // ExactPalette goes along at every depth; at 8 bits it makes an exact result possible,
            // since Sample has only 15 colours.
            ASSERT_EQ(Save(source, {depth, runLength, ExactPalette}), RESULT_SUCCESS) << what;
            RgbaImage loaded;
            ASSERT_EQ(LoadTga(Module(), *host_.Context(), "out.tga", loaded), RESULT_SUCCESS) << what;
            // The sizes must stop the test when they differ, because the loop below indexes
            // loaded.pixels by the source's length.
            ASSERT_EQ(loaded.width, source.width) << what;
            ASSERT_EQ(loaded.height, source.height) << what;
            // 5-bit channels round both ways, so they come back within 4.
            const int tolerance = depth == 16 ? 4 : 0;
            // 32 levels spread over 0 to 255 lie about 8.2 apart, so the nearest is at most about
            // 4 away; the other depths must match exactly.
            for (size_t i = 0; i < source.pixels.size(); ++i) {
                ASSERT_NEAR(loaded.pixels[i], source.pixels[i], tolerance) << what << ", byte " << i;
            }
        }
    }
}

TEST_F(HostLoadSave, EightBitsWithoutAPaletteAreRefusedBeforeTheFile) {
    const RgbaImage source = Sample();
    EXPECT_EQ(Save(source, {8, false, nullptr}), RESULT_FAILURE);
    EXPECT_FALSE(host_.HasFile("out.tga"));
    // A quantizer that gives up must end the same way as none at all: failure, and no file
    // created.
    const Quantizer refuses = [](const RgbaImage&, IndexedImage&) { return false; };
    EXPECT_EQ(Save(source, {8, true, refuses}), RESULT_FAILURE);
    EXPECT_FALSE(host_.HasFile("out.tga"));
}

TEST_F(HostLoadSave, SaveFailuresGiveTheModulesResult) {
    const RgbaImage source = Sample();
    EXPECT_EQ(Save(source, {15, false, nullptr}), RESULT_BAD_BITS_PER_PIXEL);
    // Set only after the first save, whose result must come from the depth and not from a failing
    // open. A save that cannot create its file has its own result, apart from the
    // RESULT_OPEN_FAILED of a missing file on load.
    host_.FailOpens(true);
    EXPECT_EQ(Save(source, {24, false, nullptr}), RESULT_CREATE_FAILED);
}
