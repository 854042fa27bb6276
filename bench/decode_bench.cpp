// Decoding and encoding TGA pictures to and from RGBA: the module with the
// reference host's row conversion, against stb_image and stb_image_write in
// the same run. Files live in memory on both sides, so only the codecs are
// measured.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/filter_module.h"
#include "host/tga_loader.h"
#include "host/tga_saver.h"
#include "tests/support/memory_host.h"

namespace {

// Width and height of the one test picture. At 4 bytes a pixel it holds 1024 * 1024 * 4 =
// 4,194,304 bytes of RGBA, the amount setCounters credits to each iteration.
constexpr int32_t kSide = 1024;

// The module is loaded on the first call and then shared by every benchmark here until the process
// ends. Without it there is nothing to compare, so a failed load aborts.
const FilterModule& filter() {
    static FilterModule instance(DefaultFilterModulePath());
    if (!instance.Loaded()) std::abort();
    return instance;
}

// Half smooth gradient with noise (few runs), half flat bands (long runs):
// what photographs and drawings give a run-length coder.
RgbaImage testPicture() {
    RgbaImage image;
    ResizeRgbaImage(image, kSide, kSide);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kSide; ++y) {
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < kSide; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed makes each call give the
            // same picture, so both encoders start from identical pixels.
            noise = noise * 1103515245u + 12345u;
            uint8_t* pixel = row + x * 4;
            if (y < kSide / 2) {
                // The shift leaves the top three bits, 0 to 7. The sum may pass 255 and wraps in
                // the cast: x = 1023 with noise 7 gives 255 + 7 = 262, stored as 6.
                pixel[0] = static_cast<uint8_t>(x / 4 + (noise >> 29));
                pixel[1] = static_cast<uint8_t>(y / 2);
                pixel[2] = static_cast<uint8_t>((x + y) / 8);
            } else {
                // Blocks are 64 pixels square, so red and green step from 0 to 240 across a row.
                // In this half y / 64 runs from 8 to 15, which gives blue 128 to 240.
                pixel[0] = pixel[1] = static_cast<uint8_t>((x / 64) * 16);
                pixel[2] = static_cast<uint8_t>((y / 64) * 16);
            }
            pixel[3] = 255;
        }
    }
    return image;
}

struct Encoding {
    int32_t bitsPerPixel;
    bool runLength;
};

// A benchmark's argument is an index into this table, so 1 means 24-bit run-length. The DenseRange
// bounds at the end must change along with the number of entries.
const Encoding kEncodings[] = {{24, false}, {24, true}, {32, false}, {32, true}};

// The picture as the module writes it, in an in-memory file.
Bytes encodedPicture(const Encoding& encoding) {
    MemoryHost host;
    TgaSaveOptions options;
    options.bitsPerPixel = encoding.bitsPerPixel;
    options.runLength = encoding.runLength;
    if (SaveTga(filter(), *host.Context(), testPicture(), "picture.tga", options).result != RESULT_SUCCESS) {
        std::abort();
    }
    return host.FileBytes("picture.tga");
}

std::string label(const Encoding& encoding) {
    return std::to_string(encoding.bitsPerPixel) + (encoding.runLength ? "-bit RLE" : "-bit raw");
}

// Counts RGBA bytes rather than file bytes, so rates compare across encodings: a raw 24-bit pixel
// takes 3 bytes in the file but counts as 4. Called after the loop, when the iteration count is
// final.
void setCounters(benchmark::State& state, const Encoding& encoding) {
    state.SetLabel(label(encoding));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void ModuleDecode(benchmark::State& state) {
    const Encoding& encoding = kEncodings[state.range(0)];
    MemoryHost host;
    host.PutFile("picture.tga", encodedPicture(encoding));
    for (auto _ : state) {
        // A new image each time, so no pixel buffer carries over between iterations; stb likewise
        // allocates its result on each call.
        RgbaImage image;
        if (LoadTga(filter(), *host.Context(), "picture.tga", image).result != RESULT_SUCCESS) std::abort();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    setCounters(state, encoding);
}

void StbDecode(benchmark::State& state) {
    const Encoding& encoding = kEncodings[state.range(0)];
    const Bytes file = encodedPicture(encoding);
    for (auto _ : state) {
        int width, height, channels;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                                &height, &channels, 4);
        if (pixels == nullptr) std::abort();
        benchmark::DoNotOptimize(pixels);
        // stb hands ownership of the pixels to the caller. Freeing them is timed, as is the
        // destruction of the image in ModuleDecode.
        stbi_image_free(pixels);
    }
    setCounters(state, encoding);
}

void ModuleEncode(benchmark::State& state) {
    const Encoding& encoding = kEncodings[state.range(0)];
    const RgbaImage picture = testPicture();
    TgaSaveOptions options;
    options.bitsPerPixel = encoding.bitsPerPixel;
    options.runLength = encoding.runLength;
    for (auto _ : state) {
        // A new host for each iteration, so that no save finds the file of the one before.
        MemoryHost host;
        if (SaveTga(filter(), *host.Context(), picture, "out.tga", options).result != RESULT_SUCCESS) {
            std::abort();
        }
    }
    setCounters(state, encoding);
}

// stb_image_write may deliver the file in many pieces, so each is appended; context is the Bytes
// object passed along with this callback.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void StbEncode(benchmark::State& state) {
    const Encoding& encoding = kEncodings[state.range(0)];
    const RgbaImage picture = testPicture();
    // stb_image_write takes RGB or RGBA; 24-bit output starts from RGB.
    const int components = encoding.bitsPerPixel / 8;
    std::vector<uint8_t> source;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        source.insert(source.end(), picture.pixels.begin() + i, picture.pixels.begin() + i + components);
    }
    // This is a global of stb_image_write, so it is set for both cases; otherwise a raw run would
    // inherit the setting of a run-length one.
    stbi_write_tga_with_rle = encoding.runLength ? 1 : 0;
    for (auto _ : state) {
        Bytes out;
        if (!stbi_write_tga_to_func(appendBytes, &out, kSide, kSide, components, source.data())) {
            std::abort();
        }
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, encoding);
}

}  // namespace

BENCHMARK(ModuleDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(StbDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ModuleEncode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(StbEncode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
