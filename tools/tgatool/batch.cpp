/*
 * Runs a plan of conversions on several workers that draw their next file from one shared atomic
 * counter, so a slow file holds up only the worker that has it. The calling thread is itself a
 * worker. Successes are counted atomically and the progress line is guarded by a mutex, but
 * convert is called from several threads at once and has to allow for that. The summary is made up
 * only after all workers are joined.
 */
#include "tools/tgatool/batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "host/files/host_files.h"

using namespace tgahost;

namespace tgatool {

namespace {

using Clock = std::chrono::steady_clock;

// A single file this large gets a progress line too.
constexpr std::uintmax_t kLargeFileBytes = std::uintmax_t{64} << 20;

// A size that cannot be read counts as 0: it only feeds the progress line and its rate, so it must
// not stop a conversion.
std::uintmax_t inputBytes(const Conversion& conversion) {
    std::error_code ignored;
    const std::uintmax_t size =
        std::filesystem::file_size(std::filesystem::u8path(conversion.input), ignored);
    return ignored ? 0 : size;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Files done against the total, and how fast they go.
class Progress {
public:
    Progress(Console& console, std::size_t total, bool shown)
        : console_(console), total_(total), shown_(shown && console.Terminal()) {}

    void Started(const Conversion& conversion) { show(conversion.input); }

    void Finished(const Conversion& conversion, std::uintmax_t bytes) {
        const std::lock_guard<std::mutex> hold(lock_);
        ++done_;
        bytes_ += bytes;
        showLocked(conversion.input);
    }

    void End() {
        if (shown_) console_.ClearProgress();
    }

private:
    void show(const std::string& current) {
        const std::lock_guard<std::mutex> hold(lock_);
        showLocked(current);
    }

    // The caller holds lock_. Finished calls this and not show, because locking a std::mutex twice
    // on one thread is undefined.
    void showLocked(const std::string& current) {
        if (!shown_) return;
        const double seconds = secondsSince(start_);
        char rate[64];
        // The rates are averages since the batch began: 30 files of 60,000,000 bytes in all after
        // 4 seconds give "7.5 files/s, 15.0 MB/s".
        std::snprintf(rate, sizeof rate, "%.1f files/s, %.1f MB/s",
                      seconds > 0 ? done_ / seconds : 0.0,
                      seconds > 0 ? static_cast<double>(bytes_) / 1e6 / seconds : 0.0);
        console_.Progress(std::to_string(done_) + "/" + std::to_string(total_) + " done, " +
                          current + ", " + rate);
    }

    Console& console_;
    const std::size_t total_;
    const bool shown_;
    const Clock::time_point start_ = Clock::now();
    std::mutex lock_;
    std::size_t done_ = 0;
    std::uintmax_t bytes_ = 0;
};

// hardware_concurrency may return 0 when the number of cores is unknown; the result is still at
// least 1.
unsigned threadsOrCores(unsigned threads) {
    return threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

BatchSummary RunBatch(const std::vector<Conversion>& plan, unsigned threads, Console& console,
                      const ConvertFile& convert, bool progressShown) {
    const Clock::time_point start = Clock::now();
    const bool large = plan.size() == 1 && inputBytes(plan.front()) >= kLargeFileBytes;
    Progress progress(console, plan.size(), progressShown && (plan.size() > 1 || large));

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> converted{0};
    const auto work = [&] {
        ThreadContext host = FileSystemContext();
        // The atomic increment gives each index to exactly one worker; a worker stops at the first
        // index past the end.
        for (std::size_t index = next++; index < plan.size(); index = next++) {
            const Conversion& conversion = plan[index];
            progress.Started(conversion);
            if (convert(conversion, host)) ++converted;
            progress.Finished(conversion, inputBytes(conversion));
        }
    };

    // With 8 threads and 3 files this is 3: two threads are started and the caller is the third.
    // An empty plan starts none, and work returns at once.
    const std::size_t count = std::min<std::size_t>(threadsOrCores(threads), plan.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
    work();
    // Workers use this function's locals by reference, so they must end before it returns, and
    // before End clears the line they draw.
    for (std::thread& worker : workers) worker.join();
    progress.End();

    BatchSummary summary;
    summary.converted = converted;
    // Every file for which convert returned false counts as failed; skipped stays 0 here.
    summary.failed = plan.size() - summary.converted;
    summary.seconds = secondsSince(start);
    return summary;
}

// 8 threads over 3 files give 8 / 3 = 2 each; 8 files or more give 1. No files also give 1, which
// avoids dividing by zero.
unsigned ThreadsForEachFile(unsigned threads, std::size_t files) {
    const unsigned all = threadsOrCores(threads);
    return files == 0 || files >= all ? 1 : all / static_cast<unsigned>(files);
}

std::string SummaryLine(const BatchSummary& summary) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", summary.seconds);
    const std::string skipped =
        summary.skipped != 0 ? std::to_string(summary.skipped) + " skipped, " : "";
    return std::to_string(summary.converted) + " converted, " + skipped +
           std::to_string(summary.failed) + " failed, " + seconds;
}

}  // namespace tgatool
