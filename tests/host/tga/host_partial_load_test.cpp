// The reference host against a module that breaks its word: rows it never
// delivers must not show whatever the picture's memory held, and rows out of
// order are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "host/files/host_files.h"
#include "host/tga/tga_loader.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

constexpr uint16_t kWidth = 64;
constexpr uint16_t kHeight = 3;

std::string WriteUncompressedFile(const TemporaryDirectory& directory, const std::string& name) {
    TgaFile file;
    file.width = kWidth;
    file.height = kHeight;
    file.imageDescriptor = 0x20;  // top-left
    file.pixels = Bytes(std::size_t{kWidth} * kHeight * 3, 0x40);
    const Bytes bytes = file.Build();
    const std::string path = directory.File(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Frees a block of the picture's size full of a pattern, which the picture's
// allocation is then likely to get back: unwritten pixels would show it.
void LeaveStaleBytes() {
    const std::size_t bytes = std::size_t{kWidth} * kHeight * kRgbaBytes;
    RgbaPixels stale(bytes, 0xEE);
}

}  // namespace

TEST(HostPartialLoad, RowsASuccessfulLoadDidNotDeliverAreZero) {
    const FilterModule module(SHORT_LOAD_MODULE);
    ASSERT_TRUE(module.Loaded()) << module.Status().message;
    ThreadContext host = FileSystemContext();
    const TemporaryDirectory directory;
    const std::string path = WriteUncompressedFile(directory, "short.tga");

    LeaveStaleBytes();
    RgbaImage image;
    const TgaLoadOutcome outcome = LoadTga(module, host, path, image);
    ASSERT_EQ(outcome.status.result, RESULT_SUCCESS) << outcome.status.message;
    ASSERT_EQ(image.height, kHeight);
    for (int32_t x = 0; x < kWidth; ++x) {
        const uint8_t* pixel = image.Row(0) + x * kRgbaBytes;
        EXPECT_EQ(std::memcmp(pixel, "\x40\x40\x40\xFF", kRgbaBytes), 0) << "pixel " << x;
    }
    for (int32_t y = 1; y < kHeight; ++y) {
        const uint8_t* row = image.Row(y);
        for (std::size_t i = 0; i < image.RowBytes(); ++i) {
            ASSERT_EQ(row[i], 0) << "row " << y << " byte " << i;
        }
    }
}

TEST(HostPartialLoad, ARowOutOfOrderFailsTheLoad) {
    const FilterModule module(SHORT_LOAD_MODULE);
    ASSERT_TRUE(module.Loaded()) << module.Status().message;
    ThreadContext host = FileSystemContext();
    const TemporaryDirectory directory;
    const std::string path = WriteUncompressedFile(directory, "out-of-order.tga");

    RgbaImage image;
    EXPECT_EQ(LoadTga(module, host, path, image).status.result, RESULT_FAILURE);
    EXPECT_TRUE(image.pixels.empty());
}
