// The sections of the ratio table. Each registers the benchmarks it times
// (if any) before the run, and adds its lines from their medians after it.
#ifndef TGAFILTER_BENCH_SECTIONS_H
#define TGAFILTER_BENCH_SECTIONS_H

#include "bench/median_reporter.h"
#include "bench/ratio_table.h"
#include "bench/workload.h"

// 1. fltLoad with a callback that does nothing, against reading the same
//    bytes through the same routines plus one copy of each row.
void RegisterFilterBenchmarks(const Workload& workload);
void AddFilterLines(const Workload& workload, const MedianReporter& medians, RatioTable& table);

// 2. and 3. The reference host decoding to and encoding from RGBA, against
//    stb_image and stb_image_write on the same files.
void RegisterHostBenchmarks(const Workload& workload);
void AddHostLines(const Workload& workload, const MedianReporter& medians, RatioTable& table);

// 4. Kernel blocks held while a 16000 x 16000 file streams through.
void AddMemoryLines(RatioTable& table);

// 5. Loads per second on 1, 2, 4 and 8 threads, each on its own small file.
void RegisterThreadBenchmarks();
void AddThreadLines(const MedianReporter& medians, RatioTable& table);

// 6. tgatool against Pillow, whole processes, runs interleaved.
// 7. One picture's PNG deflated on 8 threads against 1 (with section 6).
void AddToolLines(const Workload& workload, RatioTable& table);
//    And a batch of small files with each output synced to disk, against --no-sync.
void AddSyncLines(const Workload& workload, RatioTable& table);

// 8. tgatool against Pillow and ImageMagick on real pictures, the I/O and
//    zlib floors under tgatool, and what each PNG level costs and saves.
void AddRealPictureLines(const Workload& workload, RatioTable& table);

#endif  // TGAFILTER_BENCH_SECTIONS_H
