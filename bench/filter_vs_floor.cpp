// The module alone against the floor: the work no decoder can avoid, which is
// reading the same file bytes through the same I/O routines in blocks of the
// size the module reads, plus one copy of each decoded row.
//
// The run-length rows stand near their target: the decoder takes packets
// straight from the read block and fills runs 16 bytes at a store, about
// 5 ns a packet beyond the floor's work; 24-bit files land between 0.66 and
// 0.75 of the floor from run to run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include <tgafilter/tga_format.h>

#include "bench/filter_load.h"
#include "bench/sections.h"

namespace {

constexpr const char* kFileName = "picture.tga";
constexpr size_t kHalfPage = 2048;

std::string filterName(const EncodedFile& file) {
    return "filter " + file.label;
}
std::string floorName(const EncodedFile& file) {
    return "floor " + file.label;
}

void filterLoad(benchmark::State& state, const EncodedFile* file) {
    ContentFiles files;
    files.Put(kFileName, file->content);
    const FilterLoad load{kPictureSide, kPictureSide, file->bitsPerPixel, IgnoreRow};
    for (auto _ : state) LoadThroughFilter(files, kFileName, load);
}

void floorLoad(benchmark::State& state, const EncodedFile* file) {
    ContentFiles files;
    files.Put(kFileName, file->content);
    const IoRoutines& io = files.Context()->Io;
    const uint32_t blockBytes = file->runLength ? kRunLengthReadBytes : kHostReadBytes;
    const size_t rowBytes = static_cast<size_t>(kPictureSide) * (file->bitsPerPixel / 8);
    const uint64_t fileBytes = file->content->Size();
    // The copy's source and target lie half a page apart: addresses 4 KiB
    // apart but for a few bytes stall the string copy, which no decoder has
    // to put up with.
    Bytes block(blockBytes), rows(2 * rowBytes + kHalfPage);
    const uint8_t* const decoded = rows.data();
    uint8_t* const row = rows.data() + rowBytes + kHalfPage;
    for (auto _ : state) {
        const int32_t handle = io.Open(kFileName, OPEN_READ_ONLY, PERMIT_READ, io.OpenUser);
        // The header on its own, as a decoder must read it before the pixels.
        uint8_t header[TGA_HEADER_BYTES];
        uint64_t bytesRead =
            static_cast<uint64_t>(io.Read(handle, header, sizeof header, io.ReadUser));
        // Rows are copied as the bytes that hold them come in.
        uint64_t rowsCopied = 0;
        int32_t got;
        while ((got = io.Read(handle, block.data(), blockBytes, io.ReadUser)) > 0) {
            bytesRead += static_cast<uint64_t>(got);
            for (; rowsCopied < kPictureSide * bytesRead / fileBytes; ++rowsCopied) {
                std::memcpy(row, decoded, rowBytes);
                benchmark::DoNotOptimize(row);
            }
        }
        io.Close(handle, io.CloseUser);
        if (rowsCopied != kPictureSide) std::abort();
    }
}

}  // namespace

void RegisterFilterBenchmarks(const Workload& workload) {
    for (const EncodedFile* file : workload.TrueColourFiles()) {
        MeasuredForTable(benchmark::RegisterBenchmark(filterName(*file).c_str(), filterLoad, file));
        MeasuredForTable(benchmark::RegisterBenchmark(floorName(*file).c_str(), floorLoad, file));
    }
}

void AddFilterLines(const Workload& workload, const MedianReporter& medians, RatioTable& table) {
    for (const EncodedFile* file : workload.TrueColourFiles()) {
        table.Add("1 filter vs floor", file->label, Measure::Milliseconds,
                  medians.Of(filterName(*file)).seconds, medians.Of(floorName(*file)).seconds,
                  file->runLength ? 0.7 : 0.9);
    }
}
