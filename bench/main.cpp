// The benchmark: one table of ratios, every figure measured in this run on
// pictures it generates, against the floor, stb, and Pillow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/sections.h"

namespace {

// --without-tool leaves out the slowest sections, tgatool against its peers.
bool takeWithoutTool(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--without-tool") != 0) continue;
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool withoutTool = takeWithoutTool(argc, argv);
    // Given first, so that the command line may still turn it off.
    std::vector<char*> arguments(argv, argv + argc);
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    std::fprintf(stderr, "generating pictures\n");
    const std::unique_ptr<Workload> workload = MakeWorkload();
    RegisterFilterBenchmarks(*workload);
    RegisterHostBenchmarks(*workload);
    RegisterThreadBenchmarks();
    MedianReporter medians;
    benchmark::RunSpecifiedBenchmarks(&medians);

    RatioTable table;
    AddFilterLines(*workload, medians, table);
    AddHostLines(*workload, medians, table);
    AddMemoryLines(table);
    AddThreadLines(medians, table);
    if (!withoutTool) {
        std::fprintf(stderr, "timing tgatool and Pillow\n");
        AddToolLines(*workload, table);
        std::fprintf(stderr, "timing tgatool, Pillow and ImageMagick on real pictures\n");
        AddRealPictureLines(*workload, table);
        AddSyncLines(*workload, table);
    }
    RemoveWorkload(*workload);
    table.Print(stdout, std::thread::hardware_concurrency());
    return 0;
}
