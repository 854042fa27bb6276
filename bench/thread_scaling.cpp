// Loads per second with 1, 2, 4 and 8 threads loading at once, each thread
// through its own routines and on its own copy of a 1024 x 1024 24-bit
// run-length file: small enough for the processor's caches, so that the
// figures show what the module shares between threads rather than how
// fast the machine's memory is.
//
// Four threads against one land between 3.3 and 3.9: a profile of the loads
// shows the module's shared state (the thread's context, looked up once per
// load, and the kernel's allocation lock, taken for each of its few blocks)
// below 0.2 % of the time, and files of 512 x 512 scale no better, so what
// is left is the machine, not contention in the module.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/filter_load.h"
#include "bench/pictures.h"
#include "bench/sections.h"
#include "host/files/memory_files.h"
#include "host/tga/tga_saver.h"

using namespace tgahost;

namespace {

constexpr int kThreadCounts[] = {1, 2, 4, 8};
constexpr const char* kFileName = "picture.tga";
constexpr int32_t kSide = 1024;

// One copy of the file per thread, made before any clock starts.
std::vector<std::shared_ptr<const FileContent>>& copies() {
    static std::vector<std::shared_ptr<const FileContent>> files;
    return files;
}

std::string threadsName(int threads) {
    return "loads on " + std::to_string(threads) + " threads";
}

void threadLoads(benchmark::State& state) {
    ContentFiles files;
    files.Put(kFileName, copies().at(static_cast<size_t>(state.thread_index())));
    const FilterLoad load{kSide, kSide, 24, IgnoreRow};
    for (auto _ : state) LoadThroughFilter(files, kFileName, load);
    state.SetItemsProcessed(state.iterations());
}

Bytes runLengthFile() {
    MemoryFiles files;
    ThreadContext context = files.Context();
    TgaSaveOptions options;
    options.bitsPerPixel = 24;
    options.runLength = true;
    if (!SaveTga(Filter(), context, BandedPicture(kSide, kSide, false), kFileName, options)
             .status.Ok()) {
        std::abort();
    }
    return *files.Find(kFileName);
}

}  // namespace

void RegisterThreadBenchmarks() {
    const Bytes file = runLengthFile();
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
        table.Add("5 threads", std::to_string(threads) + " threads vs 1 (1024 x 1024 24-bit RLE)",
                  Measure::PerSecond, medians.Of(threadsName(threads)).perSecond, oneThread,
                  threads == 4 ? 3.5 : 0);
    }
}
