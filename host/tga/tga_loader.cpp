#include "host/tga/tga_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "host/module/plain_words.h"
#include "host/module/result_names.h"
#include "host/picture/page_warmer.h"
#include "host/tga/five_bit_channels.h"
#include "host/tga/tga_row_bands.h"

namespace tgahost {

namespace {

// Uncompressed files are read 64 KiB at a time; the module keeps run-length
// reads between 2 and 8 KiB whatever is asked.
constexpr uint32_t kReadBufferBytes = 64 * 1024;

struct LoadTarget {
    BitmapDescriptor bitmap{};
    TgaPixelLayout layout{};
    PaletteEntry palette[PALETTE_CAPACITY]{};
    TgaPixelFormat format = TgaPixelFormat::Rgba;
    PictureRows rows;              // the rows the load fills, the band's
    PageWarmer* warmer = nullptr;  // when the rows are fresh memory
    int32_t deliveredRows = 0;     // rows 0 to deliveredRows - 1 of the band, in stored order
    bool fiveBitPalette = false;   // the colour map's entries have 5-bit channels
};

// Rows arrive in stored order, which fills a bottom-up file's picture from its end.
FillOrder fillOrderOf(int32_t view) {
    return TgaViewIsTopFirst(view) ? FillOrder::FromStart : FillOrder::FromEnd;
}

// The module hands 5-bit map channels over as c x 8; they are scaled as the
// host scales 5-5-5 pixels, c x 255 / 31 rounded down, so that white is 255.
void rescaleFiveBitPalette(PaletteEntry* palette) {
    for (uint32_t i = 0; i < PALETTE_CAPACITY; ++i) {
        PaletteEntry& entry = palette[i];
        entry.Blue = ExpandFiveBits(entry.Blue >> 3u);
        entry.Green = ExpandFiveBits(entry.Green >> 3u);
        entry.Red = ExpandFiveBits(entry.Red >> 3u);
    }
}

// The palette and view are set before the first row arrives.
void takeLoadedSettings(LoadTarget& target, BitmapDescriptor& bitmap) {
    target.layout.view = bitmap.ViewPerspective;
    if (target.layout.kind != TgaPixelKind::Indexed) return;
    ImgLastPalette(&bitmap, target.palette);
    if (target.fiveBitPalette) rescaleFiveBitPalette(target.palette);
}

// Rows arrive as a band of the target's rows, one after the other in
// stored order; any other row is refused.
int32_t FLTAPI deliverRow(uintptr_t callbackParam, BitmapDescriptor* bitmap, const uint8_t* row,
                          uint32_t flags, int32_t rowNumber, int32_t rowCount,
                          uintptr_t /*userData*/) {
    LoadTarget& target = *reinterpret_cast<LoadTarget*>(callbackParam);
    const PictureRows& rows = target.rows;
    if (bitmap != &target.bitmap || rowCount != 1 || rowNumber != target.deliveredRows ||
        rowNumber >= rows.Height()) {
        return RESULT_FAILURE;
    }
    if (flags & ROW_FIRST) takeLoadedSettings(target, *bitmap);
    const int32_t y = TgaPictureRowOf(rowNumber, rows.Height(), target.layout.view);
    FileRowToPixels(row, rows.Width(), target.layout, target.palette, target.format, rows.Row(y));
    ++target.deliveredRows;
    if (target.warmer) {
        target.warmer->Filled(static_cast<std::size_t>(target.deliveredRows) * rows.RowBytes());
    }
    return RESULT_SUCCESS;
}

// The rows the module delivered, in picture order: the first ones of a
// file that stores its top row first, else the last ones.
PictureRows deliveredBand(const LoadTarget& target) {
    const int32_t delivered = target.deliveredRows;
    const int32_t height = target.rows.Height();
    const bool topFirst = TgaViewIsTopFirst(target.layout.view);
    return target.rows.Band(topFirst ? 0 : height - delivered, delivered);
}

// Rows the module did not deliver are zeroed, so that none shows stale memory.
void zeroUndeliveredRows(const LoadTarget& target) {
    const PictureRows& rows = target.rows;
    for (int32_t stored = target.deliveredRows; stored < rows.Height(); ++stored) {
        const int32_t y = TgaPictureRowOf(stored, rows.Height(), target.layout.view);
        std::memset(rows.Row(y), 0, rows.RowBytes());
    }
}

std::string sizeWords(const TgaDescription& description) {
    return std::to_string(description.width) + " x " + std::to_string(description.height) +
           " picture of " + std::to_string(description.bitsPerPixel) + " bits";
}

struct LoadedRows {
    int32_t result = RESULT_FAILURE;
    int32_t deliveredRows = 0;
    PictureRows delivered;                                 // those rows, in picture order
    std::array<PaletteEntry, PALETTE_CAPACITY> palette{};  // the colour map or grey ramp
};

// Hands picture rows first + band.top to first + band.top + band.count - 1
// (run-length files give all their rows) to fltLoad, into the band's rows of
// the target. Rows are made
// whole (undelivered ones zeroed) after a success, and with partial after
// the data ended early; otherwise the picture is dropped and its memory
// left untouched.
LoadedRows loadRows(const FilterModule& module, ThreadContext& host, const std::string& path,
                    const TgaDescription& description, int32_t first, TgaRowBand band,
                    const TgaLoadTarget& whole, bool partial) {
    LoadTarget target;
    target.bitmap.Width = description.width;
    target.bitmap.Height = description.height;
    // 15-bit pixels come in two bytes; fltLoad takes 16 as the target depth.
    target.bitmap.BitsPerPixel = static_cast<int32_t>(TgaBytesOfBits(description.bitsPerPixel) * 8);
    target.layout = description.layout;
    target.format = whole.format;
    target.rows = whole.rows.Band(band.top, band.count);
    const TgaHeader& header = description.facts.header;
    target.fiveBitPalette = TgaIsColorMappedType(header.ImageType) &&
                            TgaColorMapChannelBits(header.ColorMapEntrySize) == 5;
    // A palette stored for an earlier bitmap at this address must not be taken.
    ImgForgetPalette(&target.bitmap);

    const int32_t view = description.layout.view;
    LoadRequest request = TgaRowsRequest(
        path, target.bitmap, deliverRow, reinterpret_cast<uintptr_t>(&target), host,
        TgaBandFirstRowOf(view, description.height, first + band.top, band.count), band.count);
    const std::size_t bandBytes = target.rows.RowBytes() * static_cast<std::size_t>(band.count);
    std::optional<PageWarmer> warmer;
    if (whole.fresh && target.rows.Block()) {
        // A band short of the whole picture is one of several filled at once.
        const Warming warming =
            band.count == whole.rows.Height() ? Warming::Ahead : Warming::AccountOnly;
        target.warmer = &warmer.emplace(target.rows.Block(), bandBytes, fillOrderOf(view), warming);
    }
    LoadedRows loaded;
    loaded.result = module.Load(&request);
    ImgForgetPalette(&target.bitmap);
    loaded.deliveredRows = target.deliveredRows;
    loaded.delivered = deliveredBand(target);
    std::copy(std::begin(target.palette), std::end(target.palette), loaded.palette.begin());
    if (loaded.result == RESULT_SUCCESS || (partial && loaded.result == RESULT_READ_FAILED)) {
        zeroUndeliveredRows(target);
        if (target.warmer) target.warmer->Filled(bandBytes);
    }
    return loaded;
}

// The host's refusals, all made before anything is allocated: success when
// there is none.
HostStatus refusalOf(const TgaDescription& description, int32_t first, int32_t count,
                     bool partial) {
    const HostStatus obstacle =
        partial ? ObstacleBeforePixelData(description) : DecodeObstacleOf(description);
    if (!obstacle.Ok()) return obstacle;
    const int32_t height = description.height;
    if (first < 0 || count < 0 || first > height - count) {
        return {RESULT_BAD_PARAMETER, "rows " + std::to_string(first) + " to " +
                                          std::to_string(int64_t{first} + count - 1) +
                                          " lie outside a picture of " + std::to_string(height) +
                                          " rows"};
    }
    return {};
}

HostStatus pictureLimit(const TgaDescription& description, uint64_t pictureBytes,
                        uint64_t maxPictureBytes) {
    if (pictureBytes <= maxPictureBytes) return {};
    return {RESULT_NO_MEMORY,
            WithArticle(sizeWords(description)) + " needs " + std::to_string(pictureBytes) +
                " bytes of pixels, above the limit of " + std::to_string(maxPictureBytes)};
}

TgaLoadOutcome failed(HostStatus status) {
    TgaLoadOutcome outcome;
    outcome.status = std::move(status);
    return outcome;
}

int32_t bandCountOf(const TgaDescription& description, const TgaLoadOptions& options) {
    return options.rowCount == kAllRows ? description.height - options.firstRow : options.rowCount;
}

// What the rest of a cut picture is left as.
const char* restWords(TgaPixelFormat format) {
    switch (format) {
        case TgaPixelFormat::Rgba: return "transparent";
        case TgaPixelFormat::Rgb: return "black";
        case TgaPixelFormat::Single: break;
    }
    return "0";
}

// A run-length file's band, decoded whole into memory of the load's own and
// copied out: the module gives only whole pictures of those. TgaLoadRefusal
// held the whole picture to the limit.
TgaLoadOutcome loadBandOfWhole(const FilterModule& module, ThreadContext& host,
                               const std::string& path, const TgaDescription& description,
                               const TgaLoadTarget& target, const TgaLoadOptions& options) {
    const std::size_t rowBytes = target.rows.RowBytes();
    const std::size_t pixelBytes = target.rows.PixelBytes();
    std::vector<uint8_t, PictureAllocator<uint8_t>> pixels;
    const HostStatus sized = CatchNoMemory(
        [&] { pixels.resize(rowBytes * static_cast<std::size_t>(description.height)); });
    if (!sized.Ok()) {
        return failed({RESULT_NO_MEMORY, "no memory for " + WithArticle(sizeWords(description))});
    }
    TgaLoadTarget whole{PictureRows::Strided(pixels.data(), description.width, description.height,
                                             pixelBytes, rowBytes),
                        target.format, true};
    TgaLoadOptions wholeOptions = options;
    wholeOptions.firstRow = 0;
    wholeOptions.rowCount = kAllRows;
    TgaLoadOutcome outcome = LoadTgaInto(module, host, path, description, whole, wholeOptions);
    if (!outcome.status.Ok()) return outcome;
    for (int32_t y = 0; y < target.rows.Height(); ++y) {
        std::memcpy(target.rows.Row(y), whole.rows.Row(options.firstRow + y), rowBytes);
    }
    outcome.bandCutFromWhole = true;
    outcome.pictureBytes =
        rowBytes * static_cast<std::size_t>(target.rows.Height()) + pixels.size();
    outcome.warnings.push_back(
        "run-length file: the module loads only whole pictures, so the rows were cut from it");
    return outcome;
}

}  // namespace

LoadRequest TgaRowsRequest(const std::string& path, BitmapDescriptor& bitmap,
                           RowCallbackRoutine callback, uintptr_t param, ThreadContext& host,
                           int32_t firstRow, int32_t rowCount) {
    LoadRequest request{};
    request.FileName = path.c_str();
    request.Bitmap = &bitmap;
    request.RowCallback = callback;
    request.BufferSize = kReadBufferBytes;
    request.FirstRow = firstRow;
    request.RowCount = rowCount;
    request.CallbackParam = param;
    request.HostContext = &host;
    return request;
}

HostStatus TgaLoadRefusal(const TgaDescription& description, const TgaLoadOptions& options,
                          TgaPixelFormat format) {
    const int32_t count = bandCountOf(description, options);
    const HostStatus refusal = refusalOf(description, options.firstRow, count, options.partial);
    if (!refusal.Ok()) return refusal;
    // The module delivers every row of a run-length file, whatever the band.
    const int32_t decodedRows = description.runLength ? description.height : count;
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(description.width)} *
                           static_cast<uint32_t>(decodedRows) * TgaPixelFormatBytes(format);
    return pictureLimit(description, bytes, options.maxPictureBytes);
}

TgaLoadOutcome LoadTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                       RgbaImage& image, const TgaLoadOptions& options) {
    image = RgbaImage{};
    TgaDescription description;
    const HostStatus described = DescribeTga(module, host, path, description, options.alpha);
    if (!described.Ok()) return failed(described);
    const HostStatus refusal = TgaLoadRefusal(description, options);
    if (!refusal.Ok()) return failed(refusal);
    const int32_t count = bandCountOf(description, options);
    if (!ResizeRgbaImageUnset(image, description.width, count, options.maxPictureBytes)) {
        return failed({RESULT_NO_MEMORY, "no memory for " + WithArticle(sizeWords(description))});
    }
    TgaLoadOutcome outcome =
        LoadTgaInto(module, host, path, description,
                    TgaLoadTarget{RowsOf(image), TgaPixelFormat::Rgba, true}, options);
    if (!outcome.status.Ok()) image = RgbaImage{};
    return outcome;
}

TgaLoadOutcome LoadTgaInto(const FilterModule& module, ThreadContext& host, const std::string& path,
                           const TgaDescription& description, const TgaLoadTarget& target,
                           const TgaLoadOptions& options) {
    const int32_t height = description.height;
    const int32_t first = options.firstRow;
    const int32_t count = bandCountOf(description, options);
    const HostStatus refusal = TgaLoadRefusal(description, options, target.format);
    if (!refusal.Ok()) return failed(refusal);
    const PictureRows& rows = target.rows;
    if (rows.Width() != description.width || rows.Height() != count ||
        rows.PixelBytes() != TgaPixelFormatBytes(target.format) ||
        !TgaPixelFormatFits(target.format, description.layout)) {
        return failed({RESULT_BAD_PARAMETER,
                       "the rows given do not fit " + WithArticle(sizeWords(description))});
    }
    if (description.runLength && count != height) {
        return loadBandOfWhole(module, host, path, description, target, options);
    }

    TgaLoadOutcome outcome;
    outcome.facts = description.facts;
    outcome.pictureBytes = rows.RowBytes() * static_cast<std::size_t>(count);
    const int32_t view = description.layout.view;
    // A cut file is loaded as one band, so that the rows it holds are the
    // ones before the first that failed.
    const bool shortFile = description.facts.fileSize < LeastTgaFileBytes(description.facts.header);
    const unsigned threads = options.partial && shortFile ? 1 : options.threads;
    std::optional<LoadedRows> single;  // when the rows were loaded as one band
    const int32_t loaded = LoadTgaRowBands(
        host, count, rows.RowBytes(), description.runLength ? 1 : threads, TgaViewIsTopFirst(view),
        [&](ThreadContext& bandHost, TgaRowBand band) {
            const LoadedRows bandRows =
                loadRows(module, bandHost, path, description, first, band, target, options.partial);
            // The top band's thread alone takes the palette, which every band has.
            if (band.top == 0) {
                std::copy(bandRows.palette.begin(), bandRows.palette.end(), outcome.palette);
            }
            if (band.count == count) single = bandRows;
            return bandRows.result;
        });
    const bool cut = options.partial && loaded == RESULT_READ_FAILED && single;
    if (loaded != RESULT_SUCCESS && !cut) {
        outcome.status = {loaded, "fltLoad: " + DescribeResult(loaded)};
        return outcome;
    }
    if (cut) {
        outcome.cutShort = true;
        outcome.storedRowsPresent = static_cast<int32_t>(
            TgaStoredStartOfPictureRows(view, height, first, count) + single->deliveredRows);
        outcome.warnings.push_back(Grouped(static_cast<uint64_t>(outcome.storedRowsPresent)) +
                                   " of " + Grouped(static_cast<uint64_t>(height)) +
                                   " stored rows present; the rest left " +
                                   restWords(target.format));
    } else {
        outcome.storedRowsPresent = height;
    }
    // The all-zero rule looks at the rows the file holds, not at the rest.
    const TgaPixelLayout& layout = description.layout;
    if (target.format == TgaPixelFormat::Rgba &&
        TgaCarriesAlphaByte(layout.kind, layout.bitsPerPixel) &&
        FinishTgaAlpha(description.alpha, options.alpha, cut ? single->delivered : rows)) {
        outcome.warnings.push_back(
            "alpha dropped: the picture was read opaque as asked, though other readers show its "
            "alpha");
    }
    return outcome;
}

}  // namespace tgahost
