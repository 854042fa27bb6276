// The reference host drives the module: loading files into RGBA pictures
// (views, palettes, alpha, files fltInfo refuses, bands, refusals) and saving
// pictures that load back the same at every depth and origin, with the host's
// files held in memory; real files are replaced only once complete.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <string>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_origin.h"
#include "host/tga/tga_saver.h"
#include "tests/host/tga/saved_pictures_load_back.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/packed_copy.h"
#include "tests/support/save_host.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

using Pixel = std::array<uint8_t, 4>;

// Regroups the flat RGBA bytes into one array per pixel, so that a failed comparison shows whole
// pixels. Bytes 4 to 7, for example, become pixel 1.
std::vector<Pixel> PixelsOf(const RgbaImage& image) {
    std::vector<Pixel> pixels(image.pixels.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (size_t c = 0; c < 4; ++c) pixels[i][c] = image.pixels[4 * i + c];
    }
    return pixels;
}

// Nothing checks that the list holds width x height pixels, so the caller must pass exactly that
// many, row by row from the top.
RgbaImage ImageOf(int32_t width, int32_t height, const std::vector<Pixel>& pixels) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (const Pixel& pixel : pixels)
        image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
    return image;
}

// The origin bits of ImageDescriptor.
constexpr uint8_t kBottomLeft = 0;
// The two origin bits are independent: one turns the order of the rows, the other the order within
// a row. Top-right therefore sets both and bottom-left neither.
constexpr uint8_t kBottomRight = TGA_DESCRIPTOR_RIGHT_TO_LEFT;
constexpr uint8_t kTopLeft = TGA_DESCRIPTOR_TOP_FIRST;
constexpr uint8_t kTopRight = TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT;

// Four 24-bit pixels A, B, C, D stored as rows [A B] and [C D].
const Bytes kStoredAbcd = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// TGA stores a true-colour pixel as blue, green, red, so the stored bytes 1, 2, 3 load as red 3,
// green 2, blue 1. The file holds no alpha, so the host gives 255.
const Pixel A{3, 2, 1, 255}, B{6, 5, 4, 255}, C{9, 8, 7, 255}, D{12, 11, 10, 255};

// The pixel bytes go in as they are, unmeasured against the depth or the size. Tests rely on this
// to build files that are too short, and some change width or height afterwards.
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

// The map's entries are stored blue first, so entry 0, bytes 10, 20, 30, shows as {30, 20, 10}.
// Index 0 is used twice, for the first and the last pixel, and with a top-left origin the indices
// are already in picture order.
TgaFile ColourMapped() {
    TgaFile file = TwoByTwo(TGA_TYPE_COLOR_MAPPED, 8, kTopLeft, {0, 1, 2, 0});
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

// Expected pixels are in picture order, not stored order. For bottom-left the first stored row [A
// B] is the lower one, which gives C, D, A, B; bottom-right also turns each row round, which gives
// D, C, B, A. In the grey and alpha case 0x81 is a run of two pixels, so each packet fills a row.
// In the 15-bit case the bytes 0x00, 0xFC are the little-endian word 0xFC00, whose red field is 31
// and shows as 255; its top bit does not affect the alpha.
const LoadCase kLoadCases[] = {
    {"top-left", TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopLeft, kStoredAbcd), {A, B, C, D}},
    {"top-right", TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopRight, kStoredAbcd), {B, A, D, C}},
    {"bottom-left", TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kBottomLeft, kStoredAbcd), {C, D, A, B}},
    {"bottom-right", TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kBottomRight, kStoredAbcd), {D, C, B, A}},
    // One raw packet of all four pixels, crossing the row end.
    {"run-length bottom-left",
     TwoByTwo(TGA_TYPE_TRUE_COLOR_RLE, 24, kBottomLeft,
              [] {
                  // A packet's count byte holds the pixels less one, and a clear high bit means
                  // raw: 0x03 announces four pixels, twice the row's width.
                  Bytes packets{0x03};
                  packets.insert(packets.end(), kStoredAbcd.begin(), kStoredAbcd.end());
                  return packets;
              }()),
     {C, D, A, B}},
    {"colour map through the kernel's palette",
     ColourMapped(),
     {{30, 20, 10, 255}, {60, 50, 40, 255}, {90, 80, 70, 255}, {30, 20, 10, 255}}},
    {"grey through its ramp",
     TwoByTwo(TGA_TYPE_GREY, 8, kTopLeft, {0, 7, 128, 255}),
     {{0, 0, 0, 255}, {7, 7, 7, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
    {"grey and alpha, no attribute bits",
     TwoByTwo(TGA_TYPE_GREY_RLE, 16, kTopLeft, {0x81, 50, 0, 0x81, 50, 9}),
     {{50, 50, 50, 0}, {50, 50, 50, 0}, {50, 50, 50, 9}, {50, 50, 50, 9}}},
    // fltInfo refuses 15-bit pixels; fltLoad reads them, the host takes them as 5-5-5.
    {"15-bit pixels",
     TwoByTwo(TGA_TYPE_TRUE_COLOR, 15, kTopLeft, {0x00, 0xFC, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}),
     {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
};

// Runs the loader and the saver against files held in memory. googletest builds a new fixture
// object for each test, so files put in the host and switches set on it do not carry over to the
// next one.
class HostLoadSave : public testing::Test {
protected:
    // The thread context must be set up before the blocks are counted. Anything that setup takes
    // is then part of the starting count and does not look like a leak in TearDown.
    void SetUp() override {
        EnsureThreadContext(host_);
        blocksBefore_ = ImgBlocksOutstanding();
    }
    // Every call released what it took and closed what it opened.
    void TearDown() override {
        EXPECT_EQ(ImgBlocksOutstanding(), blocksBefore_);
        EXPECT_EQ(host_.OpenHandles(), 0);
    }

    // Each call puts its bytes under the same name, so a test can load many files in turn. The
    // image is the caller's, which lets a test check that a failed load leaves it empty.
    TgaLoadOutcome Load(const Bytes& file, RgbaImage& image, const TgaLoadOptions& options = {}) {
        host_.PutFile("in.tga", file);
        return LoadTga(Module(), *host_.Context(), "in.tga", image, options);
    }
    // The result is under "out.tga" in the memory host, where tests read its bytes or load it
    // back. A later save in the same test goes to the same name, so anything to be compared must
    // be copied first.
    TgaSaveOutcome Save(const RgbaImage& image, const TgaSaveOptions& options) {
        return SaveTga(Module(), *host_.Context(), image, "out.tga", options);
    }
    // For files that the host can describe, even if fltInfo refuses them. A failure is recorded
    // with EXPECT because ASSERT cannot be used in a function that returns a value; a test that
    // expects a failure calls DescribeTga itself.
    TgaDescription Describe(const Bytes& file) {
        host_.PutFile("in.tga", file);
        TgaDescription description;
        EXPECT_TRUE(Succeeded(DescribeTga(Module(), *host_.Context(), "in.tga", description)));
        return description;
    }

    MemoryHost host_;
    // The count at the start of the test, not zero, is what TearDown compares with, so blocks held
    // since before the test do not fail it.
    uint32_t blocksBefore_ = 0;
};

// Without a quantizer an 8-bit save is refused, so tests at that depth must pass one. The other
// depths can leave it null.
TgaSaveOptions SaveOptions(int32_t depth, bool runLength = false, Quantizer quantize = nullptr,
                           TgaOrigin origin = TgaOrigin::BottomLeft) {
    TgaSaveOptions options;
    options.bitsPerPixel = depth;
    options.runLength = runLength;
    options.origin = origin;
    options.quantize = quantize;
    return options;
}

// Each distinct colour gets the next entry, for pictures of at most 256.
bool ExactPalette(const ConstPictureRows& rows, IndexedImage& indexed) {
    // Maps a colour, packed as 0xRRGGBB, to its palette index. Indices are handed out in the order
    // in which colours first appear, so the same pixels give the same palette each time.
    std::map<uint32_t, uint8_t> entries;
    // The rows may hold RGB or RGBA pixels. Working on an RGBA copy lets the loop below step by
    // four bytes for both.
    const std::vector<uint8_t> rgba = OpaqueRgbaOf(rows);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t* p = &rgba[i];
        // Red 17, green 242, blue 1 give 0x11F201. Alpha is left out of the key, so pixels that
        // differ only in alpha share an entry.
        const uint32_t key = p[0] << 16 | p[1] << 8 | p[2];
        auto found = entries.find(key);
        if (found == entries.end()) {
            // Checked before a new entry is added, so that the index still fits in a byte. A
            // colour too many ends the work with false, leaving the palette and indices partly
            // filled.
            if (entries.size() == PALETTE_CAPACITY) return false;
            const uint8_t index = static_cast<uint8_t>(entries.size());
            found = entries.emplace(key, index).first;
            // A palette entry takes blue first, while p points at red, hence the reversed order.
            indexed.palette[index] = PaletteEntry{p[2], p[1], p[0], 0};
        }
        // One index is appended per pixel, in row order. Nothing is cleared first, so the caller
        // must hand over an IndexedImage without indices.
        indexed.indices.push_back(found->second);
    }
    return true;
}

// 5 x 3 pixels, no two alike, every channel used; opaque unless withAlpha.
RgbaImage Sample(bool withAlpha = false) {
    // Each channel stays within a byte up to the last pixel: i = 14 gives 238, 73, 196 and, with
    // alpha, 224. Red alone tells all fifteen pixels apart, so a swapped row or column shows.
    // Asked for alpha, the first pixel is fully transparent.
    std::vector<Pixel> pixels;
    for (uint8_t i = 0; i < 15; ++i) {
        pixels.push_back({static_cast<uint8_t>(17 * i), static_cast<uint8_t>(255 - 13 * i),
                          static_cast<uint8_t>(i * i),
                          static_cast<uint8_t>(withAlpha ? 16 * i : 255)});
    }
    return ImageOf(5, 3, pixels);
}

// A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
// without a separate check.
Bytes ReadRealFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(HostLoadSave, FilesLoadIntoTopDownPictures) {
    for (const LoadCase& c : kLoadCases) {
        RgbaImage image;
        ASSERT_EQ(Load(c.file.Build(), image).status.result, RESULT_SUCCESS) << c.what;
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_EQ(image.height, 2) << c.what;
        EXPECT_EQ(PixelsOf(image), c.picture) << c.what;
    }
}

TEST_F(HostLoadSave, RefusalsOfFltInfoAreExplainedWithTheHeadersPicture) {
    // Gives the header alone, without pixel data: what is tested here must be settled by the
    // header's fields.
    const auto header = [](uint8_t imageType, uint8_t depth, uint16_t width, uint8_t colorMapType) {
        TgaFile file = TwoByTwo(imageType, depth, kTopLeft, {});
        file.width = width;
        file.colorMapType = colorMapType;
        return file.Header();
    };
    // Two results are kept apart: whether the host could describe the file, and what fltInfo
    // answered. The 15-bit header is described with success although fltInfo fails; the ten-byte
    // file fails at both.
    const struct {
        const char* what;
        Bytes file;
        int32_t described;
        int32_t infoResult;
        std::string refusal;
    } cases[] = {
        {"15-bit pixels", header(2, 15, 2, 0), RESULT_SUCCESS, RESULT_FAILURE, "15-bit pixels"},
        {"wide rows", header(10, 32, 16001, 0), RESULT_SUCCESS, RESULT_FAILURE,
         "rows wider than 16000 pixels at 32 bits"},
        {"colour-map type 2", header(2, 24, 2, 2), RESULT_SUCCESS, RESULT_BAD_FORMAT,
         "colour-map type 2"},
        {"short header", Bytes(10, 0), RESULT_READ_FAILED, RESULT_FAILURE,
         "a header shorter than 18 bytes: 10 bytes"},
        {"empty file", Bytes{}, RESULT_READ_FAILED, RESULT_FAILURE, "an empty file"},
    };
    for (const auto& c : cases) {
        host_.PutFile("in.tga", c.file);
        TgaDescription description;
        const HostStatus described = DescribeTga(Module(), *host_.Context(), "in.tga", description);
        EXPECT_EQ(described.result, c.described) << c.what;
        EXPECT_EQ(description.infoResult, c.infoResult) << c.what;
        // Why fltInfo refused a file that was read, or why the file could not be.
        EXPECT_EQ(described.Ok() ? description.refusal : described.message, c.refusal) << c.what;
    }
    // A refusal by fltInfo does not cost the description its facts: size, depth, run-length and
    // view still come from the header. Image type 10 is run-length true colour, and showable is
    // true even though the rows are one pixel too wide for fltInfo.
    const TgaDescription wide = Describe(header(10, 32, 16001, 0));
    EXPECT_EQ(wide.width, 16001);
    EXPECT_EQ(wide.height, 2);
    EXPECT_EQ(wide.bitsPerPixel, 32);
    EXPECT_TRUE(wide.runLength);
    EXPECT_TRUE(wide.showable);
    EXPECT_EQ(wide.layout.view, VIEW_TOP_LEFT);
}

TEST_F(HostLoadSave, RowsWiderThanFltInfoTakesLoadBack) {
    std::vector<Pixel> pixels;
    // Red and green together hold the low 16 bits of i, and 40002 pixels stay below 65536, so no
    // two are alike. A pixel that lands in the wrong place is therefore noticed.
    for (int i = 0; i < 20001 * 2; ++i) {
        pixels.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
                          static_cast<uint8_t>(i % 251), 255});
    }
    const RgbaImage source = ImageOf(20001, 2, pixels);
    for (const bool runLength : {false, true}) {
        ASSERT_EQ(Save(source, SaveOptions(24, runLength)).status.result, RESULT_SUCCESS);
        // The saved width is one pixel past what fltInfo takes at 24 bits, so this makes sure that
        // the load below really goes past a refusal.
        EXPECT_EQ(Describe(host_.FileBytes("out.tga")).refusal,
                  "rows wider than 20000 pixels at 24 bits");
        RgbaImage loaded;
        ASSERT_EQ(LoadTga(Module(), *host_.Context(), "out.tga", loaded).status.result,
                  RESULT_SUCCESS);
        // Compared inside EXPECT_TRUE, so that a failure does not print two pictures of 160008
        // bytes each.
        EXPECT_TRUE(loaded.pixels == source.pixels) << (runLength ? "run-length" : "raw");
    }
}

TEST_F(HostLoadSave, FilesTooShortForTheirPixelsAreRefusedBeforeAllocating) {
    // The header declares 16000 x 16384 x 4 bytes, about a thousand million, and no pixel byte
    // follows. The load must learn this from the file's size, before it makes room for the
    // picture.
    TgaFile declared = TwoByTwo(TGA_TYPE_TRUE_COLOR, 32, kTopLeft, {});
    declared.width = 16000;
    declared.height = 16384;
    const uint32_t requestsBefore = ImgAllocationRequests();
    const uint64_t bytesBefore = ImgBytesOutstanding();
    RgbaImage image;
    const TgaLoadOutcome outcome = Load(declared.Build(), image);
    EXPECT_EQ(outcome.status.result, RESULT_READ_FAILED);
    EXPECT_EQ(outcome.status.message,
              "too short for a 16000 x 16384 picture of 32 bits: pixel data: 0 of 16384 rows "
              "present");
    // Neither the host nor the module allocated anything for the picture.
    EXPECT_EQ(outcome.pictureBytes, 0u);
    EXPECT_EQ(ImgAllocationRequests(), requestsBefore);
    EXPECT_EQ(ImgBytesOutstanding(), bytesBefore);
    EXPECT_TRUE(image.pixels.empty());

    // Run-length data is at least one packet of 128 pixels per 128 pixels:
    // 256 pixels of 24 bits need 2 x 4 bytes.
    TgaFile packed = TwoByTwo(TGA_TYPE_TRUE_COLOR_RLE, 24, kTopLeft, {0xFF, 1, 2, 3, 0xFF, 4, 5});
    // 0xFF is a run of 128 pixels, so one packet of four bytes fills a row of this width. The
    // seven bytes given end within the second packet's colour, one short of the two packets
    // needed.
    packed.width = 128;
    EXPECT_EQ(Load(packed.Build(), image).status.result, RESULT_READ_FAILED);
    // The eighth byte completes the second packet, and the same file now loads. This fixes the
    // limit exactly: a file at the least possible size must not be refused.
    packed.pixels.push_back(6);
    EXPECT_EQ(Load(packed.Build(), image).status.result, RESULT_SUCCESS);

    // The rows an uncompressed file holds; an image ID the file ends in.
    TgaFile oneRow = TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopLeft, Bytes(7, 0));
    // A row takes 2 x 3 = 6 bytes, so seven bytes hold one row and a spare byte. The message
    // counts complete rows only.
    oneRow.height = 8;
    EXPECT_EQ(Load(oneRow.Build(), image).status.message,
              "too short for a 2 x 8 picture of 24 bits: pixel data: 1 of 8 rows present");
    TgaFile named = TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopLeft, {});
    named.imageId = std::string(30, 'n');
    Bytes cut = named.Build();
    // Keeps the 18-byte header and four bytes of the ID. The file ends before the pixel data would
    // begin, so the message must speak of the ID and not of missing rows.
    cut.resize(18 + 4);
    const TgaLoadOutcome idCut = Load(cut, image);
    EXPECT_EQ(idCut.status.result, RESULT_READ_FAILED);
    EXPECT_EQ(idCut.status.message, "image ID: 30 bytes declared, the file ends after 4");
}

TEST_F(HostLoadSave, PixelsTheHostCannotInterpretAreRefusedByName) {
    // Each file holds enough data for its four pixels, so shortness cannot be the reason for the
    // refusal: 16 bytes at 32 bits, 4 bytes at 8 bits, and for the run-length one a packet 0x83
    // that repeats its pixel four times.
    const struct {
        TgaFile file;
        std::string message;
    } cases[] = {
        {TwoByTwo(TGA_TYPE_GREY, 32, kTopLeft, Bytes(16, 7)),
         "image type 3 (grey) at 32 bits is not a pixel layout the host can show"},
        {TwoByTwo(TGA_TYPE_GREY_RLE, 24, kTopLeft, Bytes(8, 0x83)),
         "image type 11 (run-length grey) at 24 bits is not a pixel layout the host can show"},
        {TwoByTwo(TGA_TYPE_TRUE_COLOR, 8, kTopLeft, Bytes(4, 7)),
         "image type 2 (true colour) at 8 bits is not a pixel layout the host can show"},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        const TgaLoadOutcome outcome = Load(c.file.Build(), image);
        EXPECT_EQ(outcome.status.result, RESULT_BAD_FORMAT) << c.message;
        EXPECT_EQ(outcome.status.message, c.message);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST_F(HostLoadSave, FailedLoadsGiveTheResultAndNoPicture) {
    const Bytes truncated = [] {
        Bytes file = TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopLeft, kStoredAbcd).Build();
        // Takes one byte off the twelve pixel bytes, so the last row is incomplete while the
        // header stays whole.
        file.resize(file.size() - 1);
        return file;
    }();
    TgaLoadOptions smallLimit;
    // A 2 x 2 picture takes 16 bytes as RGBA, whatever the file's own depth. A limit of 15 is thus
    // the largest that must refuse it.
    smallLimit.maxPictureBytes = 15;
    const struct {
        const char* what;
        Bytes file;
        TgaLoadOptions options;
        int32_t result;
    } cases[] = {
        {"not a TGA file", Bytes(40, 0x47), {}, RESULT_BAD_FORMAT},
        {"pixel data cut short", truncated, {}, RESULT_READ_FAILED},
        {"header cut short", Bytes(10, 0), {}, RESULT_READ_FAILED},
        {"picture above the limit",
         TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopLeft, kStoredAbcd).Build(), smallLimit,
         RESULT_NO_MEMORY},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        const TgaLoadOutcome outcome = Load(c.file, image, c.options);
        EXPECT_EQ(outcome.status.result, c.result) << c.what;
        EXPECT_FALSE(outcome.status.message.empty()) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
    RgbaImage refused;
    // Every byte of this file is 0x47, which is 71, so the header's colour-map type reads as 71
    // and is what the message names.
    EXPECT_EQ(Load(Bytes(40, 0x47), refused).status.message,
              "not a TGA file the module reads: colour-map type 71");
    RgbaImage image;
    // No file was put under this name. A failed open has its own result, distinct from a file that
    // opens but reads short.
    EXPECT_EQ(LoadTga(Module(), *host_.Context(), "missing.tga", image).status.result,
              RESULT_OPEN_FAILED);
    // The limit is inclusive: a picture of exactly 16 bytes is let through where 15 refused it.
    smallLimit.maxPictureBytes = 16;
    EXPECT_EQ(
        Load(TwoByTwo(TGA_TYPE_TRUE_COLOR, 24, kTopLeft, kStoredAbcd).Build(), image, smallLimit)
            .status.result,
        RESULT_SUCCESS);
}

TEST_F(HostLoadSave, BandsAreThePictureRowsAskedFor) {
    // One pixel a row, four rows: stored rows 0 to 3 hold 10, 20, 30, 40.
    const Bytes stored = {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40};
    Bytes packets;
    for (size_t i = 0; i < stored.size(); i += 3) {
        // 0x80 is a run of a single pixel, so each stored row becomes one packet of four bytes
        // holding the same colour as in the raw file.
        packets.insert(packets.end(), {0x80, stored[i], stored[i + 1], stored[i + 2]});
    }
    const auto file = [](uint8_t imageType, uint8_t descriptor, Bytes pixels) {
        TgaFile tga = TwoByTwo(imageType, 24, descriptor, std::move(pixels));
        tga.width = 1;
        tga.height = 4;
        return tga.Build();
    };
    const struct {
        const char* what;
        Bytes file;
        // True where the module gives the host the whole picture and the band is then cut out of
        // it, as for run-length data. The load reports this in its outcome and adds one warning.
        bool cutFromWhole;
    } cases[] = {
        {"top-left", file(TGA_TYPE_TRUE_COLOR, kTopLeft, stored), false},
        {"bottom-left", file(TGA_TYPE_TRUE_COLOR, kBottomLeft, stored), false},
        {"bottom-right", file(TGA_TYPE_TRUE_COLOR, kBottomRight, stored), false},
        {"top-right", file(TGA_TYPE_TRUE_COLOR, kTopRight, stored), false},
        {"run-length bottom-left", file(TGA_TYPE_TRUE_COLOR_RLE, kBottomLeft, packets), true},
    };
    TgaLoadOptions band;
    // Rows count from the top of the picture, not in stored order. Rows 1 and 2 are 20 and 30 in
    // the top-left file, but 30 and 20 in the bottom-left one, whose picture runs 40, 30, 20, 10.
    band.firstRow = 1;
    band.rowCount = 2;
    for (const auto& c : cases) {
        RgbaImage whole, part;
        ASSERT_EQ(Load(c.file, whole).status.result, RESULT_SUCCESS) << c.what;
        const TgaLoadOutcome outcome = Load(c.file, part, band);
        ASSERT_EQ(outcome.status.result, RESULT_SUCCESS) << c.what;
        ASSERT_EQ(part.height, 2) << c.what;
        // The expected rows come from a whole load of the same file, so the check holds for every
        // origin without a table of its own.
        EXPECT_EQ(PixelsOf(part), (std::vector<Pixel>{PixelsOf(whole)[1], PixelsOf(whole)[2]}))
            << c.what;
        EXPECT_EQ(outcome.bandCutFromWhole, c.cutFromWhole) << c.what;
        EXPECT_EQ(outcome.warnings.size(), c.cutFromWhole ? 1u : 0u) << c.what;
        // Only the band is allocated where the module delivers only the band;
        // otherwise the whole picture too, for the time the band is cut from it.
        EXPECT_EQ(outcome.pictureBytes, c.cutFromWhole ? 8u + 16u : 8u) << c.what;
    }
    // The count is still 2, so this asks for rows 3 and 4 of a picture whose last row is 3. Such a
    // band is refused, not shortened.
    band.firstRow = 3;
    RgbaImage image;
    EXPECT_EQ(Load(file(TGA_TYPE_TRUE_COLOR, kTopLeft, stored), image, band).status.result,
              RESULT_BAD_PARAMETER);
}

TEST_F(HostLoadSave, SavedPicturesLoadBackAtEveryDepth) {
    // Gives the shared checks a pair of functions, one to save and one to load back. Both use
    // "out.tga" in this fixture's host, so a load sees the latest save.
    const TgaMedium memoryFiles = {
        [this](const RgbaImage& image, const TgaSaveOptions& options) {
            return Save(image, options);
        },
        [this](RgbaImage& image) { return LoadTga(Module(), *host_.Context(), "out.tga", image); }};
    ExpectSavedPicturesLoadBack(Sample(), ExactPalette, memoryFiles);
}

TEST_F(HostLoadSave, SavedPicturesLoadBackFromEveryOrigin) {
    const RgbaImage source = Sample();
    const struct {
        TgaOrigin origin;
        uint8_t originBits;
    } cases[] = {
        {TgaOrigin::BottomLeft, 0x00},
        {TgaOrigin::TopLeft, TGA_DESCRIPTOR_TOP_FIRST},
        {TgaOrigin::BottomRight, TGA_DESCRIPTOR_RIGHT_TO_LEFT},
        {TgaOrigin::TopRight, TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT},
    };
    for (const auto& c : cases) {
        // The name the tool and Python take for the origin is the one info
        // shows for a file with these bits.
        TgaOrigin named = TgaOrigin::BottomLeft;
        // The name must lead back to the origin it was made from. For three of the four cases a
        // parser that left its output untouched would fail the next line, since named starts as
        // bottom-left.
        EXPECT_TRUE(ParseTgaOrigin(TgaOriginName(c.origin), named));
        EXPECT_EQ(named, c.origin);
        EXPECT_EQ(TgaOriginOfView(TgaViewOfDescriptor(c.originBits)), c.origin);
        // Covers both a palette file and a true-colour file that keeps alpha, each run-length,
        // because the origin has to be honoured for indices as well as for colours.
        for (const int32_t depth : {8, 32}) {
            const std::string what =
                "origin bits " + std::to_string(c.originBits) + " at " + std::to_string(depth);
            ASSERT_EQ(Save(source, SaveOptions(depth, true, ExactPalette, c.origin)).status.result,
                      RESULT_SUCCESS)
                << what;
            // 32-bit files also declare their 8 bits of alpha.
            const uint8_t attributeBits = depth == 32 ? 8 : 0;
            // The descriptor byte joins the origin bits with the count of alpha bits in its low
            // part: top-left at 32 bits gives 0x20 | 8 = 0x28, and at 8 bits plain 0x20.
            EXPECT_EQ(host_.FileBytes("out.tga")[TGA_IMAGE_DESCRIPTOR_OFFSET],
                      c.originBits | attributeBits)
                << what;
            RgbaImage loaded;
            ASSERT_EQ(LoadTga(Module(), *host_.Context(), "out.tga", loaded).status.result,
                      RESULT_SUCCESS);
            // The origin changes only the order in which pixels are stored. The loaded picture
            // must equal the source for all four, and at 8 bits too, since fifteen colours fit the
            // palette exactly.
            EXPECT_EQ(PixelsOf(loaded), PixelsOf(source)) << what;
        }
    }
}

TEST_F(HostLoadSave, DepthFollowsAlphaAndDroppedAlphaIsTold) {
    const RgbaImage translucent = Sample(true);
    const TgaSaveOutcome byAlpha = Save(translucent, SaveOptions(kDepthByAlpha));
    ASSERT_EQ(byAlpha.status.result, RESULT_SUCCESS);
    EXPECT_EQ(byAlpha.bitsPerPixel, 32);
    EXPECT_TRUE(byAlpha.warning.empty());
    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), *host_.Context(), "out.tga", loaded).status.result, RESULT_SUCCESS);
    EXPECT_EQ(PixelsOf(loaded), PixelsOf(translucent)) << "alpha survives at 32 bits";

    // The same colours without transparency need no fourth channel, so the depth left to the
    // picture's alpha comes out as 24.
    EXPECT_EQ(Save(Sample(), SaveOptions(kDepthByAlpha)).bitsPerPixel, 24);
    for (const int32_t depth : {8, 16, 24}) {
        // The quantizer is passed at each depth to keep the loop simple, but it is the 8-bit save
        // that needs it.
        const TgaSaveOutcome dropped = Save(translucent, SaveOptions(depth, false, ExactPalette));
        ASSERT_EQ(dropped.status.result, RESULT_SUCCESS) << depth;
        EXPECT_EQ(dropped.warning,
                  "alpha dropped: " + std::to_string(depth) + "-bit TGA pixels keep no alpha");
        // The opaque picture at the same depth brings no warning: it depends on alpha being lost,
        // not on the depth alone.
        EXPECT_TRUE(Save(Sample(), SaveOptions(depth, false, ExactPalette)).warning.empty())
            << depth;
    }
}

TEST_F(HostLoadSave, EightBitsWithoutAPaletteAreRefusedBeforeTheFile) {
    const RgbaImage source = Sample();
    EXPECT_EQ(Save(source, SaveOptions(8)).status.result, RESULT_FAILURE);
    EXPECT_FALSE(host_.HasFile("out.tga"));
    // A quantizer that answers false is treated like a missing one: the save fails, and no file of
    // that name is left in the host.
    const Quantizer refuses = [](const ConstPictureRows&, IndexedImage&) { return false; };
    EXPECT_EQ(Save(source, SaveOptions(8, true, refuses)).status.result, RESULT_FAILURE);
    EXPECT_FALSE(host_.HasFile("out.tga"));
}

// A quantizer is given RGB rows as their RGBA picture: the same 8-bit file.
TEST_F(HostLoadSave, RgbRowsAreQuantizedAsTheirRgbaPicture) {
    const RgbaImage source = Sample();
    ASSERT_TRUE(Succeeded(Save(source, SaveOptions(8, true, ExactPalette)).status));
    // Copied now because the next save writes to the same name.
    const Bytes expected = host_.FileBytes("out.tga");
    // The packed RGB copy is a temporary that lives until the end of this statement, so its rows
    // stay valid throughout the save.
    const TgaSaveOutcome rgb =
        SaveTga(Module(), *host_.Context(), TgaSavePictureOf(PackedCopy(source, kRgbBytes)),
                "out.tga", SaveOptions(8, true, ExactPalette));
    ASSERT_TRUE(Succeeded(rgb.status));
    EXPECT_EQ(host_.FileBytes("out.tga"), expected);
}

// PrepareBitmap is called by the module: a quantizer short of memory ends the
// save with RESULT_NO_MEMORY instead of throwing through it.
TEST_F(HostLoadSave, AQuantizerShortOfMemoryEndsTheSaveWithNoMemory) {
    // The return type has to be given, since a body that only throws would deduce void and could
    // not serve as a quantizer that answers with a bool.
    const Quantizer runsOut = [](const ConstPictureRows&, IndexedImage&) -> bool {
        throw std::bad_alloc();
    };
    const TgaSaveOutcome saved = Save(Sample(), SaveOptions(8, false, runsOut));
    EXPECT_EQ(saved.status.result, RESULT_NO_MEMORY);
    EXPECT_EQ(saved.status.message, "fltSave: no memory");
    EXPECT_FALSE(host_.HasFile("out.tga"));
}

TEST_F(HostLoadSave, SaveFailuresGiveTheModulesResult) {
    const RgbaImage source = Sample();
    // Loading accepts 15-bit files, but saving does not offer that depth. The message names the
    // module's call, so the refusal is seen to come from fltSave.
    const TgaSaveOutcome badDepth = Save(source, SaveOptions(15));
    EXPECT_EQ(badDepth.status.result, RESULT_BAD_BITS_PER_PIXEL);
    EXPECT_EQ(badDepth.status.message, "fltSave: bad bits per pixel");
    // Set only after the depth check above, and followed by a depth the module accepts, so the
    // failure that follows can come only from opening the file.
    host_.FailOpens(true);
    EXPECT_EQ(Save(source, SaveOptions(24)).status.result, RESULT_CREATE_FAILED);
}

TEST_F(HostLoadSave, RealFilesAreReplacedOnlyWhenComplete) {
    namespace fs = std::filesystem;
    const TemporaryDirectory directory;
    const std::string target = directory.File("picture.tga");
    const Bytes old = {'o', 'l', 'd'};
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 3);
    // Counts what lies in the target's folder. A temporary file left behind would make it 2
    // instead of 1.
    const auto entries = [&] {
        return std::distance(fs::directory_iterator(fs::path(target).parent_path()),
                             fs::directory_iterator());
    };

    // The module's first allocation comes after it has written the header.
    ImgFailAllocation(1);
    // The save fails partway, with the header already written. The checks below show that those
    // bytes went elsewhere: the target still holds "old", and the unfinished file has been
    // removed.
    const TgaSaveOutcome failed = SaveTgaFile(Module(), Sample(), target, SaveOptions(24, true));
    // The fault must be cleared before the next save, which has to succeed on the same target.
    ImgClearFaults();
    EXPECT_EQ(failed.status.result, RESULT_NO_MEMORY);
    EXPECT_EQ(ReadRealFile(target), old);
    EXPECT_EQ(entries(), 1) << "the temporary file is gone";

    const TgaSaveOptions topLeft = SaveOptions(32, false, nullptr, TgaOrigin::TopLeft);
    ASSERT_EQ(SaveTgaFile(Module(), Sample(true), target, topLeft).status.result, RESULT_SUCCESS);
    EXPECT_EQ(entries(), 1);
    // The picture is on disk now, so it is loaded through the file system's context and not
    // through the fixture's memory host.
    ThreadContext files = FileSystemContext();
    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), files, target, loaded).status.result, RESULT_SUCCESS);
    EXPECT_EQ(PixelsOf(loaded), PixelsOf(Sample(true)));
    EXPECT_EQ(ReadRealFile(target)[TGA_IMAGE_DESCRIPTOR_OFFSET], TGA_DESCRIPTOR_TOP_FIRST | 8);
}
