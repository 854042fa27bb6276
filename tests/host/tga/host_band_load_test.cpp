// Loading an uncompressed file in bands on several threads gives what one
// load on one thread gives: the same picture at every depth and origin, the
// same band of rows, and the same failure for a file cut short. Run-length
// files stay one load whatever the threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

#include <tgafilter/kernel.h>
#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/files/system_files.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_row_bands.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/module_under_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

constexpr unsigned kThreads = 3;
constexpr uint16_t kWidth = 512;
// Three bands' worth of RGBA and some rows over, so that three threads get
// three bands of unequal rows.
constexpr uint16_t kHeight = static_cast<uint16_t>(3 * kLeastRowBandBytes / (kWidth * 4) + 131);

constexpr uint8_t kBottomLeft = 0;
constexpr uint8_t kBottomRight = TGA_DESCRIPTOR_RIGHT_TO_LEFT;
constexpr uint8_t kTopLeft = TGA_DESCRIPTOR_TOP_FIRST;
constexpr uint8_t kTopRight = TGA_DESCRIPTOR_TOP_FIRST | TGA_DESCRIPTOR_RIGHT_TO_LEFT;

// Bytes that differ from row to row and pixel to pixel.
Bytes NoiseBytes(std::size_t count) {
    Bytes bytes(count);
    uint32_t state = 2463534242u;
    for (uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// Raw pixels as run-length raw packets of at most 128 pixels, row by row.
Bytes RawPackets(const Bytes& pixels, uint32_t bytesPerPixel) {
    Bytes packets;
    const std::size_t rowBytes = std::size_t{kWidth} * bytesPerPixel;
    for (std::size_t row = 0; row < pixels.size(); row += rowBytes) {
        for (uint32_t x = 0; x < kWidth; x += 128) {
            const uint32_t count = std::min<uint32_t>(128, kWidth - x);
            packets.push_back(static_cast<uint8_t>(count - 1));
            const auto start =
                pixels.begin() + static_cast<std::ptrdiff_t>(row + x * bytesPerPixel);
            packets.insert(packets.end(), start, start + count * bytesPerPixel);
        }
    }
    return packets;
}

TgaFile NoisyFile(uint8_t imageType, uint8_t depth, uint8_t descriptor) {
    TgaFile file;
    file.imageType = imageType;
    file.pixelDepth = depth;
    file.imageDescriptor = descriptor;
    file.width = kWidth;
    file.height = kHeight;
    if (TgaIsColorMappedType(imageType)) {
        file.colorMapType = 1;
        file.colorMapLength = 256;
        file.colorMapEntrySize = 24;
        file.colorMap = NoiseBytes(256 * 3);
    }
    const uint32_t bytesPerPixel = TgaBytesOfBits(depth);
    const Bytes pixels = NoiseBytes(std::size_t{kWidth} * kHeight * bytesPerPixel);
    file.pixels = TgaIsRunLengthType(imageType) ? RawPackets(pixels, bytesPerPixel) : pixels;
    return file;
}

// Counts the files the module and the host open, from any thread.
int32_t FLTAPI CountingOpen(const char* name, int32_t openFlags, int32_t permissionFlags,
                            uintptr_t user) {
    ++*reinterpret_cast<std::atomic<int>*>(user);
    return OpenNamedHandle(name, openFlags, permissionFlags, 0);
}

// Reads that find the end of the file at the offset the `user` value points
// to, as a file cut short after it was described would.
int32_t FLTAPI ReadUpToCut(int32_t handle, void* buffer, uint32_t count, uintptr_t user) {
    const int64_t cut = *reinterpret_cast<const int64_t*>(user);
    const int64_t position = ImgDefaultSeek(handle, 0, SEEK_FROM_CURRENT, 0);
    if (position >= cut) return 0;
    const auto allowed = static_cast<uint32_t>(std::min<int64_t>(count, cut - position));
    return ImgDefaultRead(handle, buffer, allowed, 0);
}

struct Load {
    TgaLoadOutcome outcome;
    RgbaImage image;
    int opens = 0;
};

Load LoadOn(const std::string& path, unsigned threads, const TgaLoadOptions& base = {},
            const int64_t* readCut = nullptr) {
    std::atomic<int> opens{0};
    ThreadContext host = FileSystemContext();
    host.Io.Open = CountingOpen;
    host.Io.OpenUser = reinterpret_cast<uintptr_t>(&opens);
    if (readCut != nullptr) {
        host.Io.Read = ReadUpToCut;
        host.Io.ReadUser = reinterpret_cast<uintptr_t>(readCut);
    }
    TgaLoadOptions options = base;
    options.threads = threads;
    Load load;
    load.outcome = LoadTga(Module(), host, path, load.image, options);
    load.opens = opens;
    return load;
}

void ExpectSameLoad(const Load& banded, const Load& single) {
    EXPECT_EQ(banded.outcome.status.result, single.outcome.status.result);
    EXPECT_EQ(banded.outcome.status.message, single.outcome.status.message);
    EXPECT_EQ(banded.outcome.warnings, single.outcome.warnings);
    EXPECT_EQ(banded.outcome.pictureBytes, single.outcome.pictureBytes);
    EXPECT_EQ(banded.image.width, single.image.width);
    EXPECT_EQ(banded.image.height, single.image.height);
    EXPECT_TRUE(banded.image.pixels == single.image.pixels) << "the pixels differ";
}

struct BandCase {
    const char* what;
    uint8_t imageType;
    uint8_t depth;
    uint8_t descriptor;
    int32_t firstRow = 0;
    int32_t rowCount = kAllRows;
    bool inBands = true;  // false: a run-length file, loaded whole in one request
};

const BandCase kBandCases[] = {
    {"8-bit colour-mapped, bottom-left", TGA_TYPE_COLOR_MAPPED, 8, kBottomLeft},
    {"8-bit colour-mapped, top-left", TGA_TYPE_COLOR_MAPPED, 8, kTopLeft},
    {"8-bit grey, bottom-left", TGA_TYPE_GREY, 8, kBottomLeft},
    {"8-bit grey, top-left", TGA_TYPE_GREY, 8, kTopLeft},
    {"16-bit grey and alpha, bottom-left", TGA_TYPE_GREY, 16, kBottomLeft},
    {"16-bit grey and alpha, top-left", TGA_TYPE_GREY, 16, kTopLeft},
    {"15-bit, bottom-left", TGA_TYPE_TRUE_COLOR, 15, kBottomLeft},
    {"15-bit, top-left", TGA_TYPE_TRUE_COLOR, 15, kTopLeft},
    {"16-bit 5-5-5, bottom-left", TGA_TYPE_TRUE_COLOR, 16, kBottomLeft},
    {"16-bit 5-5-5, top-left", TGA_TYPE_TRUE_COLOR, 16, kTopLeft},
    {"24-bit, bottom-left", TGA_TYPE_TRUE_COLOR, 24, kBottomLeft},
    {"24-bit, bottom-right", TGA_TYPE_TRUE_COLOR, 24, kBottomRight},
    {"24-bit, top-left", TGA_TYPE_TRUE_COLOR, 24, kTopLeft},
    {"24-bit, top-right", TGA_TYPE_TRUE_COLOR, 24, kTopRight},
    {"32-bit with alpha, bottom-left", TGA_TYPE_TRUE_COLOR, 32, kBottomLeft},
    {"32-bit with alpha, top-left", TGA_TYPE_TRUE_COLOR, 32, kTopLeft},
    {"a band of rows, bottom-left", TGA_TYPE_TRUE_COLOR, 24, kBottomLeft, 37, kHeight - 90},
    {"a band of rows, bottom-right", TGA_TYPE_TRUE_COLOR, 24, kBottomRight, 37, kHeight - 90},
    {"a band of rows, top-left", TGA_TYPE_TRUE_COLOR, 24, kTopLeft, 37, kHeight - 90},
    {"run-length", TGA_TYPE_TRUE_COLOR_RLE, 24, kBottomLeft, 0, kAllRows, false},
    {"a band of a run-length file", TGA_TYPE_TRUE_COLOR_RLE, 24, kBottomLeft, 5, kHeight - 10,
     false},
};

}  // namespace

TEST(HostBandLoad, ThreadsGiveWhatOneLoadGives) {
    const TemporaryDirectory directory;
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(c.what);
        const std::string path =
            directory.Put("band.tga", NoisyFile(c.imageType, c.depth, c.descriptor).Build());
        TgaLoadOptions options;
        options.firstRow = c.firstRow;
        options.rowCount = c.rowCount;
        const Load single = LoadOn(path, 1, options);
        ASSERT_TRUE(Succeeded(single.outcome.status));
        const Load threaded = LoadOn(path, kThreads, options);
        ExpectSameLoad(threaded, single);
        // Each band is a load of its own, which opens the file.
        if (c.inBands) {
            EXPECT_GT(threaded.opens, single.opens);
        } else {
            EXPECT_EQ(threaded.opens, single.opens);
        }
    }
}

TEST(HostBandLoad, AFileCutShortFailsAsOneLoadFails) {
    const TemporaryDirectory directory;
    for (const uint8_t descriptor : {kBottomLeft, kTopLeft}) {
        SCOPED_TRACE(descriptor == kBottomLeft ? "bottom-left" : "top-left");
        const Bytes whole = NoisyFile(TGA_TYPE_TRUE_COLOR, 24, descriptor).Build();
        // Cut within the first band a load meets and within the last one.
        for (const double share : {0.2, 0.8}) {
            SCOPED_TRACE(share);
            const auto cut = static_cast<int64_t>(static_cast<double>(whole.size()) * share);
            const Bytes shortened(whole.begin(), whole.begin() + cut);

            // Refused from the file's size before anything is loaded.
            const std::string path = directory.Put("short.tga", shortened);
            const Load single = LoadOn(path, 1);
            EXPECT_EQ(single.outcome.status.result, RESULT_READ_FAILED);
            ExpectSameLoad(LoadOn(path, kThreads), single);

            // Found short by the reads themselves, after the file was described.
            const std::string wholePath = directory.Put("whole.tga", whole);
            const Load singleRead = LoadOn(wholePath, 1, {}, &cut);
            EXPECT_EQ(singleRead.outcome.status.result, RESULT_READ_FAILED);
            EXPECT_TRUE(singleRead.image.pixels.empty());
            ExpectSameLoad(LoadOn(wholePath, kThreads, {}, &cut), singleRead);
        }
    }
}
