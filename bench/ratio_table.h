// The one table the benchmark prints: each line sets a figure of this
// project against a reference measured in the same run, with the ratio and
// the target it is held to.
#ifndef TGAFILTER_BENCH_RATIO_TABLE_H
#define TGAFILTER_BENCH_RATIO_TABLE_H

#include <cstdio>
#include <string>
#include <vector>

// How a figure is shown and which way a ratio is better.
enum class Measure {
    Milliseconds,  // ratio: reference time / our time, higher is better
    Bytes,         // ratio: our size / reference size, lower is better
    PerSecond,     // ratio: our rate / reference rate, higher is better
};

class RatioTable {
public:
    // The ratio is held to target; a target of 0 shows the line for
    // information only.
    void Add(const std::string& section, const std::string& what, Measure measure, double ours,
             double reference, double target);
    // Our figure itself is held to stay below limit.
    void AddBelowLimit(const std::string& section, const std::string& what, Measure measure,
                       double ours, double reference, double limit);
    void Print(std::FILE* out, unsigned cores) const;

private:
    struct Line {
        std::string section;
        std::string what;
        Measure measure;
        double ours;
        double reference;
        double target;
        bool targetIsLimit;
    };
    static std::string targetText(const Line& line);
    static const char* verdict(const Line& line, double ratio);

    std::vector<Line> lines_;
};

#endif  // TGAFILTER_BENCH_RATIO_TABLE_H
