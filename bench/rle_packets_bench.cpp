// The run-length packet pass alone, row by row over real pictures: Debian's
// photographs and illustrations (scripts/bench.sh installs them) as Pillow
// gives their pixels, with 3 and with 4 bytes a pixel. Reports the time per
// picture and the pixel bytes encoded per second.
//
//   build/native/bin/rle_packets_bench [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "bench/real_pictures.h"
#include "module/tga/rle_packets.h"

namespace {

// Writes the picture's width and height (two little-endian 32-bit numbers),
// then its pixels, once as RGB and once as RGBA.
constexpr const char* kPillowPixels =
    "import struct\n"
    "for mode, path in (('RGB', sys.argv[2]), ('RGBA', sys.argv[3])):\n"
    "    with open(path, 'wb') as out:\n"
    "        out.write(struct.pack('<II', *picture.size))\n"
    "        out.write(picture.convert(mode).tobytes())\n";

// The pixels lie row after row with no header or padding, so they count width * height *
// pixelBytes bytes and row y starts at y * width * pixelBytes. readPixels checks the count, and
// encodePicture relies on it.
struct Picture {
    std::string name;  // "SafeLanding 24-bit"
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelBytes = 0;
    std::vector<uint8_t> pixels;
};

// Splits a file written by kPillowPixels into its 8-byte header and the pixels after it. Braced
// initialisers run left to right, so number(0) and number(4) come before file.begin() + 8: with a
// missing or short file, at() throws before an iterator past the end is formed.
Picture readPixels(const std::string& path, const std::string& name, uint32_t pixelBytes) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    const auto number = [&file](std::size_t at) {
        // The bytes 00 14 00 00 give 0x14 << 8 = 5120.
        return static_cast<uint32_t>(file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 |
                                     file.at(at + 3) << 24);
    };
    Picture picture{name + " " + std::to_string(pixelBytes * 8) + "-bit", number(0), number(4),
                    pixelBytes, std::vector<uint8_t>(file.begin() + 8, file.end())};
    if (picture.pixels.size() != std::size_t{picture.width} * picture.height * pixelBytes) {
        std::fprintf(stderr, "rle_packets_bench: %s is not what Pillow was asked for\n",
                     path.c_str());
        std::abort();
    }
    return picture;
}

std::vector<Picture> preparePictures(const std::string& directory) {
    std::vector<Picture> pictures;
    for (const RealPictureSource& source : InstalledRealPictureSources()) {
        const std::string rgb = directory + "/" + source.name + ".rgb";
        const std::string rgba = directory + "/" + source.name + ".rgba";
        // With -c, sys.argv[0] is "-c" itself, so the three paths arrive as sys.argv[1] to
        // sys.argv[3]. The first part of the script imports sys and leaves the shaped `picture`,
        // both of which kPillowPixels uses.
        SecondsToRun({"/usr/bin/python3", "-c", PillowPictureOf(source) + kPillowPixels,
                      source.path, rgb, rgba});
        pictures.push_back(readPixels(rgb, source.name, 3));
        pictures.push_back(readPixels(rgba, source.name, 4));
    }
    return pictures;
}

void encodePicture(benchmark::State& state, const Picture* picture) {
    const uint32_t rowBytes = picture->width * picture->pixelBytes;
    // Room for one extra byte per pixel, enough even if each pixel got a packet header of its own:
    // a row of 5120 pixels at 3 bytes gets 20480. Each row overwrites the one before.
    std::vector<uint8_t> output(std::size_t{picture->width} * (picture->pixelBytes + 1));
    uint64_t encodedBytes = 0;
    for (auto _ : state) {
        // Starts again on each pass, so the counter below describes one encoding of the picture
        // however many iterations ran.
        encodedBytes = 0;
        for (uint32_t y = 0; y < picture->height; ++y) {
            encodedBytes +=
                tgafilter::EncodeRlePackets(picture->pixels.data() + std::size_t{y} * rowBytes,
                                            picture->width, picture->pixelBytes, output.data());
            benchmark::DoNotOptimize(output.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * picture->pixels.size()));
    // The encoding's size against the pixels': how much of the picture runs.
    state.counters["encoded"] =
        static_cast<double>(encodedBytes) / static_cast<double>(picture->pixels.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tgafilter-rle-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "rle_packets_bench: cannot make a temporary directory\n");
        return 1;
    }
    const std::vector<Picture> pictures = preparePictures(pattern);
    // The pixels are in memory by now, so the timed runs need none of these files.
    std::filesystem::remove_all(pattern);
    if (pictures.empty()) {
        std::fprintf(
            stderr,
            "rle_packets_bench: no wallpapers installed (scripts/bench.sh installs them)\n");
        return 1;
    }
    // Each benchmark keeps the address of its element, so the vector must stay unchanged until
    // they have run.
    for (const Picture& picture : pictures) {
        benchmark::RegisterBenchmark(picture.name.c_str(), encodePicture, &picture)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
