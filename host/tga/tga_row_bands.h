// Loads the rows of an uncompressed file in bands on several threads at
// once: each band is its own fltLoad request, on its own thread, into its
// own rows of the one picture. The module makes a context of its own for
// every thread that calls it; each band thread hands it its own copy of the
// host's record, so that no record is shared between threads.
#ifndef TGAHOST_TGA_ROW_BANDS_H
#define TGAHOST_TGA_ROW_BANDS_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include <tgafilter/records.h>

namespace tgahost {

// A band of fewer RGBA bytes would save less than its thread and its own
// opening of the file cost.
constexpr std::size_t kLeastRowBandBytes = std::size_t{512} << 10;

// Rows top to top + count - 1 of a load, counted from its first row.
struct TgaRowBand {
    int32_t top = 0;
    int32_t count = 0;
};

using TgaBandLoader = std::function<int32_t(ThreadContext& host, TgaRowBand band)>;

// Loads rows 0 to rows - 1, rowBytes RGBA bytes each, in bands on up to
// threads threads, the calling thread among them; with one thread, or rows
// too few to share, as one band on the calling thread with the host's own
// record. RESULT_SUCCESS once every band loaded; otherwise the
// result of the failed band a single load would have met first, the one
// first in stored order (the top band when the file stores its top row
// first, else the bottom one).
int32_t LoadTgaRowBands(ThreadContext& host, int32_t rows, std::size_t rowBytes, unsigned threads,
                        bool topFirst, const TgaBandLoader& loadBand);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ROW_BANDS_H
