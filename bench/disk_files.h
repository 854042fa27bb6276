// Files on disk as the benchmark reads them. Any failure ends the run, as no
// figure would mean anything.
#ifndef TGAFILTER_BENCH_DISK_FILES_H
#define TGAFILTER_BENCH_DISK_FILES_H

#include <string>

#include "bench/content_files.h"

// Says why on standard error and aborts.
[[noreturn]] void FailBench(const std::string& why);

Bytes WholeFile(const std::string& path);

#endif  // TGAFILTER_BENCH_DISK_FILES_H
