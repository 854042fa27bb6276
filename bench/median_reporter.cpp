/*
 * Sets how benchmarks are repeated and stores the median of each under its name, for lookup once
 * the runs are over. Only benchmarks set up with repetitions produce the aggregate that is kept.
 */
#include "bench/median_reporter.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kRepetitions = 9;
constexpr double kSecondsPerRepetition = 0.2;

}  // namespace

benchmark::internal::Benchmark* MeasuredForTable(benchmark::internal::Benchmark* benchmark) {
    return benchmark->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->MinTime(kSecondsPerRepetition)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

// Returning false here would keep the benchmarks from running.
bool MedianReporter::ReportContext(const Context& /*context*/) {
    return true;
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.aggregate_name != "median") continue;
        Median median{};
        // The time comes in the run's own unit: 12 ms is divided by 1000 to give 0.012 s.
        median.seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const auto items = run.counters.find("items_per_second");
        if (items != run.counters.end()) median.perSecond = items->second;
        // function_name lacks the suffixes the library adds for repetitions and the like, so it
        // matches the registered name.
        medians_[run.run_name.function_name] = median;
        std::fprintf(stderr, "measured %s\n", run.run_name.function_name.c_str());
    }
}

const Median& MedianReporter::Of(const std::string& name) const {
    static const Median notRun{std::nan(""), std::nan("")};
    const auto found = medians_.find(name);
    return found == medians_.end() ? notRun : found->second;
}
