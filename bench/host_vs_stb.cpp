// The reference host against stb on the same files on disk: decoding to
// RGBA (stbi_load with 4 channels) and encoding RGBA to TGA, raw and
// run-length (stb_image_write gets the RGB or RGBA bytes it takes, made
// before the clock starts).
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "bench/sections.h"
#include "host/files/host_files.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_saver.h"

using namespace tgahost;

namespace {

// The name functions build the name both when a benchmark is registered and when AddHostLines
// looks up its median; the two must match exactly, or the table line has no figure to show.
std::string hostDecodeName(const EncodedFile& file) {
    return "host decode " + file.label;
}
std::string stbDecodeName(const EncodedFile& file) {
    return "stb decode " + file.label;
}
std::string hostEncodeName(const EncodedFile& file) {
    return "host encode " + file.label;
}
std::string stbEncodeName(const EncodedFile& file) {
    return "stb encode " + file.label;
}

// The path depends on depth and packing alone, so a 24-bit run-length file gives
// "/host-24-rle.tga" under the workload's directory. AddHostLines builds the same path again to
// weigh what the encoder left there.
std::string hostOutput(const Workload& workload, const EncodedFile& file) {
    return workload.directory + "/host-" + std::to_string(file.bitsPerPixel) +
           (file.runLength ? "-rle.tga" : "-raw.tga");
}
std::string stbOutput(const Workload& workload, const EncodedFile& file) {
    return workload.directory + "/stb-" + std::to_string(file.bitsPerPixel) +
           (file.runLength ? "-rle.tga" : "-raw.tga");
}

void hostDecode(benchmark::State& state, const EncodedFile* file) {
    ThreadContext host = FileSystemContext();
    for (auto _ : state) {
        // Declared inside the loop, so that each iteration allocates and frees its pixels, as
        // stbi_load and stbi_image_free do on the other side.
        RgbaImage image;
        if (!LoadTga(Filter(), host, file->path, image).status.Ok()) std::abort();
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void stbDecode(benchmark::State& state, const EncodedFile* file) {
    for (auto _ : state) {
        int width, height, channels;
        // The 4 asks for RGBA whatever the file stores; channels receives the file's own count and
        // is not used.
        stbi_uc* pixels = stbi_load(file->path.c_str(), &width, &height, &channels, 4);
        if (pixels == nullptr) std::abort();
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

void hostEncode(benchmark::State& state, const Workload* workload, const EncodedFile* file) {
    ThreadContext host = FileSystemContext();
    TgaSaveOptions options;
    options.bitsPerPixel = file->bitsPerPixel;
    options.runLength = file->runLength;
    const RgbaImage& picture = workload->PictureFor(file->bitsPerPixel);
    const std::string output = hostOutput(*workload, *file);
    // Each iteration writes to the same path, so one file remains for the size line once the runs
    // are over.
    for (auto _ : state) {
        if (!SaveTga(Filter(), host, picture, output, options).status.Ok()) {
            std::abort();
        }
    }
}

void stbEncode(benchmark::State& state, const Workload* workload, const EncodedFile* file) {
    const RgbaImage& picture = workload->PictureFor(file->bitsPerPixel);
    const int components = file->bitsPerPixel / 8;
    // Drops the bytes stb is not to write: with 24 bits, components is 3 and the first 3 of each 4
    // bytes are kept; with 32 bits all 4 are. This copying stays outside the timed loop.
    Bytes source;
    source.reserve(picture.pixels.size() / kRgbaBytes * components);
    for (std::size_t i = 0; i < picture.pixels.size(); i += kRgbaBytes) {
        source.insert(source.end(), picture.pixels.begin() + i,
                      picture.pixels.begin() + i + components);
    }
    const std::string output = stbOutput(*workload, *file);
    // A global of stb_image_write, so it is set on every call: repetitions of raw and run-length
    // benchmarks may alternate in random order, and each would otherwise inherit the other's
    // setting.
    stbi_write_tga_with_rle = file->runLength ? 1 : 0;
    for (auto _ : state) {
        if (!stbi_write_tga(output.c_str(), picture.width, picture.height, components,
                            source.data())) {
            std::abort();
        }
    }
}

// Not a number when the encoder did not run.
double sizeOf(const std::string& path) {
    // With an error_code, file_size reports a missing file instead of throwing, so a run narrowed
    // by --benchmark_filter still prints its table.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? std::nan("") : static_cast<double>(size);
}

}  // namespace

// Registration stores pointers to the workload and its files, and the benchmarks run later; the
// workload must outlive the run, and its list of files must not change in between.
void RegisterHostBenchmarks(const Workload& workload) {
    for (const EncodedFile& file : workload.files) {
        MeasuredForTable(
            benchmark::RegisterBenchmark(hostDecodeName(file).c_str(), hostDecode, &file));
        MeasuredForTable(
            benchmark::RegisterBenchmark(stbDecodeName(file).c_str(), stbDecode, &file));
    }
    for (const EncodedFile* file : workload.TrueColourFiles()) {
        MeasuredForTable(benchmark::RegisterBenchmark(hostEncodeName(*file).c_str(), hostEncode,
                                                      &workload, file));
        MeasuredForTable(
            benchmark::RegisterBenchmark(stbEncodeName(*file).c_str(), stbEncode, &workload, file));
    }
}

void AddHostLines(const Workload& workload, const MedianReporter& medians, RatioTable& table) {
    for (const EncodedFile& file : workload.files) {
        table.Add("2 host decode vs stb_image", file.label, Measure::Milliseconds,
                  medians.Of(hostDecodeName(file)).seconds, medians.Of(stbDecodeName(file)).seconds,
                  1.5);
    }
    for (const EncodedFile* file : workload.TrueColourFiles()) {
        table.Add("3 encode vs stb_image_write", file->label, Measure::Milliseconds,
                  medians.Of(hostEncodeName(*file)).seconds,
                  medians.Of(stbEncodeName(*file)).seconds, 1.5);
        // For sizes the ratio is the host's bytes over stb's, so 1.0 asks for a file no larger
        // than stb's.
        table.Add("3 encode vs stb_image_write", file->label + " size", Measure::Bytes,
                  sizeOf(hostOutput(workload, *file)), sizeOf(stbOutput(workload, *file)), 1.0);
    }
}
