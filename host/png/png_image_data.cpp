#include "host/png/png_image_data.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "host/picture/shared_work.h"
#include "host/png/png_file.h"
#include "host/png/png_rows.h"

namespace tgahost {

namespace {

constexpr int kRawDeflate = -15;  // window bits of a deflate stream with no zlib wrapping
constexpr int kMemoryLevel = 8;   // zlib's default

struct Band {
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    std::size_t filteredBytes = 0;
    HostStatus status{RESULT_FAILURE, "it was never deflated"};
};

struct Rows {
    int32_t first;
    int32_t count;
    bool last;  // ends the stream
};

// Deflates bytes as raw deflate, ending in a full flush, or in the final
// block for the stream's last band; false when zlib failed.
bool deflateBytes(const uint8_t* bytes, std::size_t size, int level, int strategy, bool last,
                  std::vector<uint8_t>& output) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kRawDeflate, kMemoryLevel, strategy) != Z_OK) {
        return false;
    }
    // Room for the flush marker beyond the bound of a finished stream.
    constexpr std::size_t kFlushMarkerBytes = 16;
    output.resize(deflateBound(&stream, static_cast<uLong>(size)) + kFlushMarkerBytes);
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    const bool done = last ? result == Z_STREAM_END
                           : result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return done;
}

// The filtered rows of a band: for each, the filter byte and the filtered bytes.
std::vector<uint8_t> filterRows(const RgbaImage& image, PngChannels channels, Rows rows) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * channels;
    std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
    if (rows.first > 0) PackPngRow(image.Row(rows.first - 1), image.width, channels, above.data());
    std::vector<uint8_t> filtered((rowBytes + 1) * static_cast<std::size_t>(rows.count));
    AdaptiveRowFilter filter(rowBytes, static_cast<std::size_t>(channels));
    uint8_t* out = filtered.data();
    for (int32_t y = rows.first; y < rows.first + rows.count; ++y, out += rowBytes + 1) {
        PackPngRow(image.Row(y), image.width, channels, row.data());
        filter.FilterRow(row.data(), above.data(), out);
        row.swap(above);
    }
    return filtered;
}

// How zlib deflates a band: its level and strategy.
struct DeflateWay {
    int level;
    int strategy;
};

// The ways the default level chooses from. Runs of equal bytes alone suit
// drawn pictures, whose filtered rows are mostly runs; zlib's fastest search
// suits photographs, which repeat little in runs; a lazy search for matches
// longer than runs suits smooth gradients under fine grain (an illustration
// saved as JPEG), where neither finds much; zlib's default search suits flat
// pictures that repeat a pattern (a texture tiled, dithering, noise laid
// over a flat field), whose rows repeat each other further back than runs.
constexpr DeflateWay kRuns{1, Z_RLE};
constexpr DeflateWay kFastSearch{1, Z_DEFAULT_STRATEGY};
constexpr DeflateWay kLazySearch{4, Z_FILTERED};
constexpr DeflateWay kPatternSearch{6, Z_DEFAULT_STRATEGY};

// What a band's way is chosen on: slices from its start to its end, since a
// band may open with rows of one kind (a flat border) and go on in another.
std::vector<uint8_t> sampleOf(const std::vector<uint8_t>& input) {
    constexpr std::size_t kSlices = 4, kSliceBytes = 32 * 1024;
    if (input.size() <= kSlices * kSliceBytes) return input;
    std::vector<uint8_t> sample;
    sample.reserve(kSlices * kSliceBytes);
    const std::size_t step = (input.size() - kSliceBytes) / (kSlices - 1);
    for (std::size_t slice = 0; slice < kSlices; ++slice) {
        const auto start = input.begin() + static_cast<std::ptrdiff_t>(slice * step);
        sample.insert(sample.end(), start, start + kSliceBytes);
    }
    return sample;
}

std::size_t deflatedSize(const std::vector<uint8_t>& sample, DeflateWay way) {
    std::vector<uint8_t> deflated;
    return deflateBytes(sample.data(), sample.size(), way.level, way.strategy, true, deflated)
               ? deflated.size()
               : SIZE_MAX;
}

// Whether a way that takes longer is worth it: it leaves less than gain
// times what the quicker way left.
bool leavesLess(std::size_t slower, std::size_t quicker, double gain) {
    return static_cast<double>(slower) < gain * static_cast<double>(quicker);
}

// At the default level each band is deflated the way that deflates a sample
// of it smallest, a slower way only where it leaves enough less to pay for
// its time. First whichever of runs and the fast search leaves less; where
// that is more than half (photographs' grain, where searching never pays),
// that one. Else the lazy search when it leaves 1 % less again: it takes
// about twice as long. Where that leaves a sixteenth or less (a flat field
// or a pattern), the pattern search when it leaves 1 % less still: on such
// bytes, mostly long matches, it takes little longer than the lazy search,
// where on gradients it takes three times as long for a few percent. Other
// levels are zlib's own.
DeflateWay wayFor(const std::vector<uint8_t>& input, int level) {
    if (level != kRunMatchingLevel) return {level, Z_DEFAULT_STRATEGY};
    constexpr std::size_t kPhotographicShare = 2, kPatternShare = 16;
    constexpr double kGain = 0.99;
    const std::vector<uint8_t> sample = sampleOf(input);
    const std::size_t runs = deflatedSize(sample, kRuns);
    const std::size_t fast = deflatedSize(sample, kFastSearch);
    const DeflateWay quick = fast < runs ? kFastSearch : kRuns;
    const std::size_t quickSize = std::min(fast, runs);
    if (quickSize > sample.size() / kPhotographicShare) return quick;
    const std::size_t lazy = deflatedSize(sample, kLazySearch);
    if (!leavesLess(lazy, quickSize, kGain)) return quick;
    if (lazy > sample.size() / kPatternShare) return kLazySearch;
    return leavesLess(deflatedSize(sample, kPatternSearch), lazy, kGain) ? kPatternSearch
                                                                         : kLazySearch;
}

// Made on the helper threads, which no exception may leave.
Band makeBand(const RgbaImage& image, PngChannels channels, int level, Rows rows) {
    Band band;
    band.status = CatchNoMemory([&] {
        const std::vector<uint8_t> filtered = filterRows(image, channels, rows);
        band.filteredBytes = filtered.size();
        band.adler = adler32_z(1, filtered.data(), filtered.size());
        return DeflatePngBand(filtered, level, rows.last, band.deflated)
                   ? HostStatus{}
                   : HostStatus{RESULT_FAILURE, "zlib could not deflate the image data"};
    });
    return band;
}

// The two bytes that open a zlib stream: deflate with a 32 KiB window, the
// level's speed class, and the check bits that make them a multiple of 31.
void appendZlibHeader(int level, std::vector<uint8_t>& out) {
    constexpr unsigned kDeflate32K = 0x78;
    const unsigned speed = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    unsigned header = kDeflate32K << 8 | speed << 6;
    header += 31 - header % 31;
    out.push_back(static_cast<uint8_t>(header >> 8));
    out.push_back(static_cast<uint8_t>(header));
}

void appendBigEndian(uLong value, std::vector<uint8_t>& out) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

bool DeflatePngBand(const std::vector<uint8_t>& filtered, int zlibLevel, bool last,
                    std::vector<uint8_t>& deflated) {
    const DeflateWay way = wayFor(filtered, zlibLevel);
    return deflateBytes(filtered.data(), filtered.size(), way.level, way.strategy, last, deflated);
}

HostStatus DeflatePngImageData(const RgbaImage& image, PngChannels channels,
                               const PngDeflateChoice& choice,
                               std::vector<std::vector<uint8_t>>& pieces) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * channels + 1;
    const auto rowsPerBand =
        static_cast<int32_t>(std::clamp<std::size_t>(kPngBandBytes / rowBytes, 1, INT32_MAX));
    // At least one band, so that a picture with no rows still ends its stream.
    const int32_t bandCount = std::max<int32_t>(1, (image.height + rowsPerBand - 1) / rowsPerBand);
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));

    std::atomic<int32_t> next{0};
    const unsigned workers = std::clamp<unsigned>(choice.threads, 1, bandCount);
    ShareWork(workers, [&](unsigned) {
        for (int32_t index = next++; index < bandCount; index = next++) {
            const int32_t first = index * rowsPerBand;
            const Rows rows{first, std::min(rowsPerBand, image.height - first),
                            index == bandCount - 1};
            bands[static_cast<std::size_t>(index)] =
                makeBand(image, channels, choice.zlibLevel, rows);
        }
    });

    pieces.clear();
    uLong adler = 1;
    for (Band& band : bands) {
        if (!band.status.Ok()) {
            pieces.clear();
            return band.status;
        }
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filteredBytes));
        pieces.push_back(std::move(band.deflated));
    }
    std::vector<uint8_t> header;
    appendZlibHeader(choice.zlibLevel, header);
    pieces.front().insert(pieces.front().begin(), header.begin(), header.end());
    appendBigEndian(adler, pieces.back());
    return {};
}

}  // namespace tgahost
