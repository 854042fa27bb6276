// Keeps the median of every benchmark's repetitions for the ratio table, and
// tells on standard error which benchmark has finished.
#ifndef TGAFILTER_BENCH_MEDIAN_REPORTER_H
#define TGAFILTER_BENCH_MEDIAN_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>

struct Median {
    double seconds;    // processor time of one iteration
    double perSecond;  // items per second, all threads together
};

class MedianReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

    // The median of the benchmark registered under name; not a number when
    // it did not run (left out by --benchmark_filter).
    const Median& Of(const std::string& name) const;

private:
    std::map<std::string, Median> medians_;
};

// Sets a benchmark up as the table measures it: the processor time of the
// whole process, which other work on a shared machine disturbs less than
// the clock does, and which counts what the host hands to a helper thread;
// in several short repetitions, only their aggregates reported. main has the
// repetitions of all benchmarks run in random order, so that a change in
// the machine's load falls on both sides of a ratio alike.
benchmark::internal::Benchmark* MeasuredForTable(benchmark::internal::Benchmark* benchmark);

#endif  // TGAFILTER_BENCH_MEDIAN_REPORTER_H
