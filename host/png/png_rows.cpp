/*
 * Turns rows of RGBA pixels into the filtered rows a PNG deflates. A row is first packed to the
 * channels kept; FilterRow then starts from the unfiltered bytes, tries Sub, Up and Paeth in turn,
 * and keeps a trial only if it lies strictly nearer zero. The row above must be passed packed but
 * unfiltered, because a decoder predicts from restored bytes. The trial buffer is reused from row
 * to row, so one filter object serves one row at a time.
 */
#include "host/png/png_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/picture/rgba_image.h"

namespace tgahost {

namespace {

// These are PNG's own filter type numbers, since FilterRow writes them as the row's first byte.
// Type 3, Average, is not tried.
enum PngFilterType : uint8_t { kNone = 0, kSub = 1, kUp = 2, kPaeth = 4 };

// How far a filtered row lies from all zero, each byte taken as signed.
uint64_t distanceFromZero(const uint8_t* bytes, std::size_t count) {
    uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned v = bytes[i];
        // A byte of 3 counts 3, and 250, which is -6 when signed, counts 6; the most a byte can
        // add is 128.
        sum += v < 128 ? v : 256 - v;
    }
    return sum;
}

void subFilterRow(const uint8_t* row, std::size_t bytes, std::size_t bytesPerPixel, uint8_t* out) {
    // The first pixel has no left neighbour and is stored as it is; the minimum keeps the copy
    // within a row shorter than a pixel.
    const std::size_t first = std::min(bytes, bytesPerPixel);
    std::memcpy(out, row, first);
    for (std::size_t i = first; i < bytes; ++i) {
        // The difference wraps modulo 256, which the decoder's addition undoes: 5 - 10 gives 251.
        out[i] = static_cast<uint8_t>(row[i] - row[i - bytesPerPixel]);
    }
}

void upFilterRow(const uint8_t* row, const uint8_t* above, std::size_t bytes, uint8_t* out) {
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

// The Paeth filter of row against above.
void PaethFilterRow(const uint8_t* row, const uint8_t* above, std::size_t bytes,
                    std::size_t bytesPerPixel, uint8_t* out) {
    const std::size_t first = std::min(bytes, bytesPerPixel);
    // With nothing to the left the predictor is the byte above.
    for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
    for (std::size_t i = first; i < bytes; ++i) {
        const int left = row[i - bytesPerPixel], up = above[i], upLeft = above[i - bytesPerPixel];
        // How far left + up - upLeft lies from each neighbour; the nearest predicts.
        const int fromLeft = std::abs(up - upLeft), fromUp = std::abs(left - upLeft),
                  fromUpLeft = std::abs(left + up - 2 * upLeft);
        // The order left, up, upLeft on ties is fixed by PNG, and a decoder repeats it, so it must
        // not change. With left 10, up 20 and upLeft 10 the distances are 10, 0 and 10, so up
        // predicts.
        const int predictor = fromLeft <= fromUp && fromLeft <= fromUpLeft ? left
                              : fromUp <= fromUpLeft                       ? up
                                                                           : upLeft;
        out[i] = static_cast<uint8_t>(row[i] - predictor);
    }
}

}  // namespace

// out must hold width times channels bytes. Any channel count other than 1, 2 or 3 copies the RGBA
// row whole.
void PackPngRow(const uint8_t* rgba, int32_t width, PngChannels channels, uint8_t* out) {
    switch (channels) {
        case 1:
            for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) *out++ = rgba[0];
            break;
        case 2:
            for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) {
                *out++ = rgba[0];
                *out++ = rgba[3];
            }
            break;
        case 3:
            for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes, out += 3) {
                std::memcpy(out, rgba, 3);
            }
            break;
        default: std::memcpy(out, rgba, static_cast<std::size_t>(width) * kRgbaBytes); break;
    }
}

AdaptiveRowFilter::AdaptiveRowFilter(std::size_t rowBytes, std::size_t bytesPerPixel)
    : rowBytes_(rowBytes), bytesPerPixel_(bytesPerPixel), trial_(rowBytes) {}

// row and out must not overlap. On the first row, with above all zero, Up equals None and Paeth
// equals Sub, so neither can win there.
void AdaptiveRowFilter::FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out) {
    uint8_t* const best = out + 1;
    out[0] = kNone;
    std::memcpy(best, row, rowBytes_);
    uint64_t bestDistance = distanceFromZero(best, rowBytes_);
    // The first filter of equal distance is kept: the cheaper to unfilter.
    const auto tryFilter = [&](PngFilterType type) {
        // Nothing can be nearer than zero, so the remaining filters are skipped, as on a row of
        // zeros.
        if (bestDistance == 0) return;
        switch (type) {
            case kSub: subFilterRow(row, rowBytes_, bytesPerPixel_, trial_.data()); break;
            case kUp: upFilterRow(row, above, rowBytes_, trial_.data()); break;
            default: PaethFilterRow(row, above, rowBytes_, bytesPerPixel_, trial_.data()); break;
        }
        const uint64_t distance = distanceFromZero(trial_.data(), rowBytes_);
        if (distance >= bestDistance) return;
        bestDistance = distance;
        out[0] = type;
        std::memcpy(best, trial_.data(), rowBytes_);
    };
    tryFilter(kSub);
    tryFilter(kUp);
    tryFilter(kPaeth);
}

}  // namespace tgahost
