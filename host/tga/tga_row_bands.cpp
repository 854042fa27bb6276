#include "host/tga/tga_row_bands.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "host/picture/shared_work.h"
#include "host/status/host_status.h"

namespace tgahost {

namespace {

// As many bands as threads, but none below kLeastRowBandBytes unless it is
// the only one, and none without rows.
int32_t bandCountFor(int32_t rows, std::size_t rowBytes, unsigned threads) {
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(rows)} * rowBytes;
    // 1000 rows of 4000 bytes make 4,000,000 bytes, worth 7 bands of 512 KiB; 4 threads then bring
    // that down to 4.
    const uint64_t worthwhile = std::max<uint64_t>(1, bytes / kLeastRowBandBytes);
    const uint64_t bands = std::min<uint64_t>({threads, worthwhile, static_cast<uint64_t>(rows)});
    // Zero threads or zero rows still give one band, which the caller loads without sharing.
    return static_cast<int32_t>(std::max<uint64_t>(1, bands));
}

// Bands of nearly equal rows; the later ones take the rows left over.
TgaRowBand bandOf(int32_t index, int32_t bands, int32_t rows) {
    // 10 rows in 3 bands give tops 0, 3, 6 and counts 3, 3, 4. A band's end is computed exactly as
    // the next one's top, so rows are neither skipped nor loaded twice.
    const int64_t top = int64_t{rows} * index / bands;
    const int64_t end = int64_t{rows} * (index + 1) / bands;
    return TgaRowBand{static_cast<int32_t>(top), static_cast<int32_t>(end - top)};
}

// Band 0 is the top one, so a file storing its bottom row first is searched from the back: if
// bands 1 and 3 failed, band 3's result is given.
int32_t failureMetFirst(const std::vector<int32_t>& results, bool topFirst) {
    const auto failed = [](int32_t result) { return result != RESULT_SUCCESS; };
    if (topFirst) {
        const auto first = std::find_if(results.begin(), results.end(), failed);
        return first != results.end() ? *first : RESULT_SUCCESS;
    }
    const auto first = std::find_if(results.rbegin(), results.rend(), failed);
    return first != results.rend() ? *first : RESULT_SUCCESS;
}

}  // namespace

int32_t LoadTgaRowBands(ThreadContext& host, int32_t rows, std::size_t rowBytes, unsigned threads,
                        bool topFirst, const TgaBandLoader& loadBand) {
    const int32_t bands = bandCountFor(rows, rowBytes, threads);
    if (bands == 1) return loadBand(host, TgaRowBand{0, rows});

    std::vector<int32_t> results(static_cast<std::size_t>(bands), RESULT_FAILURE);
    // The helper threads' copies of the host's record, made here before they start.
    std::vector<ThreadContext> helperHosts(static_cast<std::size_t>(bands - 1), host);
    std::atomic<int32_t> next{0};
    ShareWork(static_cast<unsigned>(bands), [&](unsigned worker) {
        ThreadContext& threadHost = worker == 0 ? host : helperHosts[worker - 1];
        // A failed band does not stop the others.
        for (int32_t index = next++; index < bands; index = next++) {
            int32_t& result = results[static_cast<std::size_t>(index)];
            const HostStatus caught =
                CatchNoMemory([&] { result = loadBand(threadHost, bandOf(index, bands, rows)); });
            // When loadBand throws for lack of memory it assigns nothing, so the slot takes the
            // caught status instead.
            if (!caught.Ok()) result = caught.result;
        }
    });
    return failureMetFirst(results, topFirst);
}

}  // namespace tgahost
