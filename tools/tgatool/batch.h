// Runs the conversions of a command on several threads at once. Each thread
// has its own host context record, as the module's per-thread contexts
// expect of a host that calls it from many threads.
#ifndef TGATOOL_BATCH_H
#define TGATOOL_BATCH_H

#include <cstddef>
#include <functional>
#include <vector>

#include <tgafilter/records.h>

#include "tools/tgatool/console.h"
#include "tools/tgatool/conversion_plan.h"

namespace tgatool {

// Converts one file with the calling thread's host context; reports what
// went wrong on the console and returns whether the file was converted.
using ConvertFile = std::function<bool(const Conversion& conversion, ThreadContext& host)>;

struct BatchSummary {
    std::size_t converted = 0;
    std::size_t skipped = 0;  // left as they were, which is no failure
    std::size_t failed = 0;
    double seconds = 0;
};

// Runs convert on every conversion of plan, on threads threads (0: one per
// core; never more than there are files). On a terminal a progress line
// shows files done, the current file and the rate while there is more than
// one file or a large one, unless progressShown is false (a command that
// prints its results on the same terminal).
BatchSummary RunBatch(const std::vector<Conversion>& plan, unsigned threads, Console& console,
                      const ConvertFile& convert, bool progressShown = true);

// The threads each of files conversions may use on its own when threads
// (0: one per core) run the batch: a share of them for fewer files than
// threads, else one, so that the cores are never oversubscribed.
unsigned ThreadsForEachFile(unsigned threads, std::size_t files);

// "11 converted, 1 failed, 0.84 s"; "9 converted, 2 skipped, 1 failed,
// 0.84 s" when files were skipped.
std::string SummaryLine(const BatchSummary& summary);

}  // namespace tgatool

#endif  // TGATOOL_BATCH_H
