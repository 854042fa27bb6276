// Loads per second with 1, 2, 4 and 8 threads loading at once, each thread
// through its own routines and on its own copy of the 24-bit run-length file.
#include <benchmark/benchmark.h>

#include "bench/filter_load.h"
#include "bench/sections.h"

namespace {

constexpr int kThreadCounts[] = {1, 2, 4, 8};
constexpr const char* kFileName = "picture.tga";

// One copy of the file per thread, made before any clock starts.
std::vector<std::shared_ptr<const FileContent>>& copies() {
    static std::vector<std::shared_ptr<const FileContent>> files;
    return files;
}

std::string threadsName(int threads) { return "loads on " + std::to_string(threads) + " threads"; }

void threadLoads(benchmark::State& state) {
    ContentFiles files;
    files.Put(kFileName, copies().at(static_cast<size_t>(state.thread_index())));
    const FilterLoad load{kPictureSide, kPictureSide, 24, IgnoreRow};
    for (auto _ : state) LoadThroughFilter(files, kFileName, load);
    state.SetItemsProcessed(state.iterations());
}

Bytes allBytes(const FileContent& content) {
    Bytes bytes(content.Size());
    content.Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

}  // namespace

void RegisterThreadBenchmarks(const Workload& workload) {
    const Bytes file = allBytes(*workload.File(24, true).content);
    for (int copy = 0; copy < kThreadCounts[std::size(kThreadCounts) - 1]; ++copy) {
        copies().push_back(HeldContent(file));
    }
    for (const int threads : kThreadCounts) {
        MeasuredForTable(benchmark::RegisterBenchmark(threadsName(threads).c_str(), threadLoads))
            ->Threads(threads)
            ->UseRealTime();
    }
}

void AddThreadLines(const MedianReporter& medians, RatioTable& table) {
    const double oneThread = medians.Of(threadsName(1)).perSecond;
    for (const int threads : kThreadCounts) {
        table.Add("5 threads", std::to_string(threads) + " threads vs 1 (24-bit RLE)",
                  Measure::PerSecond, medians.Of(threadsName(threads)).perSecond, oneThread,
                  threads == 4 ? 3.5 : 0);
    }
}
