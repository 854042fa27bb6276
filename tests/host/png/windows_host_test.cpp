// The host where Windows takes its own way: PNG files written through WIC in
// time in proportion to the picture, compressed text held to libpng's limit
// before WIC can inflate it, and a read-only target refused as Windows
// refuses to replace it. Windows only.
#include <windows.h>
// The headers below build on windows.h.
#include <gtest/gtest.h>
#include <psapi.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/png/png_file.h"
#include "host/png/png_text_chunks.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/png_fixture.h"
#include "tests/support/temporary_directory.h"

using namespace tgahost;

namespace {

// A square picture of noise, which keeps the encoder's compression busy.
RgbaImage noise(int32_t side) {
    RgbaImage image;
    EXPECT_TRUE(ResizeRgbaImage(image, side, side));
    uint32_t state = 1;
    for (uint8_t& byte : image.pixels) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return image;
}

double secondsToWrite(const std::string& path, const RgbaImage& image) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Succeeded(WritePngFile(path, image, {})));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// zlib's stream of count zero bytes.
Bytes deflatedZeros(std::size_t count) {
    z_stream deflater{};
    EXPECT_EQ(deflateInit(&deflater, 9), Z_OK);
    const Bytes zeros(1 << 20, 0);
    Bytes out(64 * 1024);
    Bytes stream;
    for (std::size_t left = count;;) {
        const std::size_t piece = std::min(left, zeros.size());
        left -= piece;
        deflater.next_in = const_cast<uint8_t*>(zeros.data());
        deflater.avail_in = static_cast<uInt>(piece);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            deflater.next_out = out.data();
            deflater.avail_out = static_cast<uInt>(out.size());
            result = deflate(&deflater, flush);
            stream.insert(stream.end(), out.data(), deflater.next_out);
        } while (deflater.avail_out == 0);
        if (result == Z_STREAM_END) break;
    }
    deflateEnd(&deflater);
    return stream;
}

// A 2 x 2 grey PNG with a zTXt chunk of text bytes before its image data.
Bytes withCompressedText(std::size_t textBytes) {
    const Bytes grey = PngFixture(2, 2, 8, kPngGrey, {0, 1, 2, 3});
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const Bytes stream = deflatedZeros(textBytes);
    text.insert(text.end(), stream.begin(), stream.end());
    constexpr std::size_t kSignatureAndHeader = 8 + 25;
    Bytes png(grey.begin(), grey.begin() + kSignatureAndHeader);
    AppendPngChunk(png, "zTXt", text);
    png.insert(png.end(), grey.begin() + kSignatureAndHeader, grey.end());
    return png;
}

std::size_t peakMemoryBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

TEST(WindowsHost, APngIsWrittenInTimeInProportionToThePicture) {
    const TemporaryDirectory directory;
    const RgbaImage small = noise(1024), large = noise(4096);
    // The quicker of two writes each, against a busy machine's pauses.
    double smallSeconds = secondsToWrite(directory.File("small.png"), small);
    smallSeconds = std::min(smallSeconds, secondsToWrite(directory.File("small.png"), small));
    double largeSeconds = secondsToWrite(directory.File("large.png"), large);
    largeSeconds = std::min(largeSeconds, secondsToWrite(directory.File("large.png"), large));
    // 16 times the pixels; a whole file built in one growing block took 89 times as long.
    EXPECT_LT(largeSeconds, 20 * smallSeconds) << smallSeconds << " s, then " << largeSeconds;
    RgbaImage read;
    ASSERT_TRUE(Succeeded(ReadPngFile(directory.File("large.png"), read)));
    EXPECT_TRUE(read.pixels == large.pixels);
}

TEST(WindowsHost, CompressedTextPastLibpngsLimitIsPassedOverBeforeWicReadsIt) {
    const Bytes fits = withCompressedText(1 << 20);
    std::vector<uint8_t> kept;
    EXPECT_FALSE(WithoutOversizedText(fits.data(), fits.size(), kept));
    const Bytes bomb = withCompressedText(std::size_t{256} << 20);
    ASSERT_LT(bomb.size(), 1u << 20);
    ASSERT_TRUE(WithoutOversizedText(bomb.data(), bomb.size(), kept));
    EXPECT_TRUE(kept == PngFixture(2, 2, 8, kPngGrey, {0, 1, 2, 3}));
    // Read in a process of its own, whose peak memory is then the read's.
    EXPECT_EXIT(
        {
            RgbaImage image;
            const bool read = ReadPngBytes(bomb.data(), bomb.size(), image).Ok();
            std::exit(read && image.width == 2 && peakMemoryBytes() < (64u << 20) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(WindowsHost, AReadOnlyTargetIsRefusedAndKeptAsItWas) {
    const TemporaryDirectory directory;
    const std::string target = directory.File("kept.png");
    std::ofstream(target, std::ios::binary) << "old";
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    const HostStatus written = WritePngFile(target, noise(4), {});
    EXPECT_EQ(written.result, RESULT_CREATE_FAILED);
    EXPECT_EQ(written.message, "is read-only");
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_NE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
