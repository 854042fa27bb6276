// The benchmark: one table of ratios, every figure measured in this run on
// pictures it generates, against the floor, stb, and Pillow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

#include "bench/sections.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::fprintf(stderr, "generating pictures\n");
    const std::unique_ptr<Workload> workload = MakeWorkload();
    RegisterFilterBenchmarks(*workload);
    RegisterHostBenchmarks(*workload);
    RegisterThreadBenchmarks(*workload);
    MedianReporter medians;
    benchmark::RunSpecifiedBenchmarks(&medians);

    RatioTable table;
    AddFilterLines(*workload, medians, table);
    AddHostLines(*workload, medians, table);
    AddMemoryLines(table);
    AddThreadLines(medians, table);
    std::fprintf(stderr, "timing tgatool and Pillow\n");
    AddToolLines(*workload, table);
    RemoveWorkload(*workload);
    table.Print(stdout, std::thread::hardware_concurrency());
    return 0;
}
