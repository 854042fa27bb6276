/*
 * Collects benchmark figures line by line and prints them as a Markdown table. Adding a line
 * stores the raw numbers only; the ratio, the target's wording and the verdict are worked out when
 * printing, in the order the lines were added. Times are held in seconds and sizes in bytes, and
 * are scaled only as they are shown. A figure that is NaN stands for a case that was not run: it
 * prints as such, and its line gets no verdict.
 */
#include "bench/ratio_table.h"

#include <cmath>

namespace {

std::string figure(Measure measure, double value) {
    if (std::isnan(value)) return "not run";
    char text[32];
    switch (measure) {
        case Measure::Milliseconds: std::snprintf(text, sizeof text, "%.1f ms", value * 1e3); break;
        case Measure::Bytes:
            if (value >= 1 << 20) {
                std::snprintf(text, sizeof text, "%.2f MiB", value / (1 << 20));
            } else {
                std::snprintf(text, sizeof text, "%.1f KiB", value / 1024);
            }
            break;
        case Measure::PerSecond: std::snprintf(text, sizeof text, "%.1f /s", value); break;
    }
    return text;
}

// Times are divided the other way round, so that above 1 means faster: 0.2 s against 1.0 s gives
// 5.00.
double ratioOf(Measure measure, double ours, double reference) {
    return measure == Measure::Milliseconds ? reference / ours : ours / reference;
}

}  // namespace

void RatioTable::Add(const std::string& section, const std::string& what, Measure measure,
                     double ours, double reference, double target) {
    lines_.push_back(Line{section, what, measure, ours, reference, target, false});
}

void RatioTable::AddBelowLimit(const std::string& section, const std::string& what, Measure measure,
                               double ours, double reference, double limit) {
    lines_.push_back(Line{section, what, measure, ours, reference, limit, true});
}

std::string RatioTable::targetText(const Line& line) {
    if (line.target == 0) return "";
    if (line.targetIsLimit) return "ours < " + figure(line.measure, line.target);
    char text[16];
    std::snprintf(text, sizeof text, line.measure == Measure::Bytes ? "<= %.2f" : ">= %.2f",
                  line.target);
    return text;
}

const char* RatioTable::verdict(const Line& line, double ratio) {
    // The comparisons below use the unrounded ratio, so 4.996 prints as 5.00 and still misses a
    // target of 5. A NaN on either side makes the ratio NaN and stops here.
    if (line.target == 0 || std::isnan(ratio)) return "";
    bool met;
    if (line.targetIsLimit) {
        met = line.ours < line.target;
    } else {
        met = line.measure == Measure::Bytes ? ratio <= line.target : ratio >= line.target;
    }
    return met ? "yes" : "NO";
}

void RatioTable::Print(std::FILE* out, unsigned cores) const {
    std::fprintf(out, "\n%u cores\n\n", cores);
    std::fprintf(out, "| section | case | ours | reference | ratio | target | met |\n");
    std::fprintf(out, "|---|---|---:|---:|---:|---|---|\n");
    for (const Line& line : lines_) {
        const double ratio = ratioOf(line.measure, line.ours, line.reference);
        std::fprintf(out, "| %s | %s | %s | %s | %.2f | %s | %s |\n", line.section.c_str(),
                     line.what.c_str(), figure(line.measure, line.ours).c_str(),
                     figure(line.measure, line.reference).c_str(), ratio, targetText(line).c_str(),
                     verdict(line, ratio));
    }
}
