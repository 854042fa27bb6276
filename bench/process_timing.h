// Runs programs as whole processes and times them by the wall clock.
#ifndef TGAFILTER_BENCH_PROCESS_TIMING_H
#define TGAFILTER_BENCH_PROCESS_TIMING_H

#include <string>
#include <vector>

// Starts arguments[0] (looked up on PATH) with the arguments as given, no
// shell between, and waits for it. Seconds taken; aborts unless it exits 0.
double SecondsToRun(const std::vector<std::string>& arguments);

// The median seconds of each command over runs rounds, the commands taking
// turns within each round so that all of them see the same machine.
std::vector<double> InterleavedMedians(const std::vector<std::vector<std::string>>& commands,
                                       int runs);

// The directory of the running program.
std::string ProgramDirectory();

#endif  // TGAFILTER_BENCH_PROCESS_TIMING_H
