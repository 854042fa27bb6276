#include "host/tga/tga_loader.h"

#include <cstring>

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
    RgbaImage* image = nullptr;
    TgaRowBand band;  // the image rows the load fills
    PageWarmer* warmer = nullptr;
    int32_t deliveredRows = 0;    // rows 0 to deliveredRows - 1 of the band, in stored order
    bool fiveBitPalette = false;  // the colour map's entries have 5-bit channels
};

// Rows arrive in stored order, which fills a bottom-up file's picture from its end.
FillOrder fillOrderOf(int32_t view) {
    return TgaViewIsTopFirst(view) ? FillOrder::FromStart : FillOrder::FromEnd;
}

// The module hands 5-bit map channels over as c x 8; they are scaled as the
// host scales 5-5-5 pixels, c x 255 / 31 rounded, so that white is 255.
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
    RgbaImage& image = *target.image;
    const TgaRowBand& band = target.band;
    if (bitmap != &target.bitmap || rowCount != 1 || rowNumber != target.deliveredRows ||
        rowNumber >= band.count) {
        return RESULT_FAILURE;
    }
    if (flags & ROW_FIRST) takeLoadedSettings(target, *bitmap);
    const int32_t y = band.top + TgaPictureRowOf(rowNumber, band.count, target.layout.view);
    FileRowToRgba(row, image.width, target.layout, target.palette, image.Row(y));
    ++target.deliveredRows;
    target.warmer->Filled(static_cast<std::size_t>(target.deliveredRows) * image.RowBytes());
    return RESULT_SUCCESS;
}

// The picture's pixels are not zeroed beforehand: rows a load that reports
// success did not deliver are zeroed here, so that none shows stale memory.
void zeroUndeliveredRows(const LoadTarget& target) {
    RgbaImage& image = *target.image;
    const TgaRowBand& band = target.band;
    for (int32_t stored = target.deliveredRows; stored < band.count; ++stored) {
        const int32_t y = band.top + TgaPictureRowOf(stored, band.count, target.layout.view);
        std::memset(image.Row(y), 0, image.RowBytes());
    }
}

std::string sizeWords(const TgaDescription& description) {
    return std::to_string(description.width) + " x " + std::to_string(description.height) +
           " picture of " + std::to_string(description.bitsPerPixel) + " bits";
}

// Hands picture rows first + band.top to first + band.top + band.count - 1
// (run-length files give all their rows) to fltLoad, into the band's rows of
// image.
int32_t loadRows(const FilterModule& module, ThreadContext& host, const std::string& path,
                 const TgaDescription& description, int32_t first, TgaRowBand band,
                 RgbaImage& image) {
    LoadTarget target;
    target.bitmap.Width = description.width;
    target.bitmap.Height = description.height;
    // 15-bit pixels come in two bytes; fltLoad takes 16 as the target depth.
    target.bitmap.BitsPerPixel = static_cast<int32_t>(TgaBytesOfBits(description.bitsPerPixel) * 8);
    target.layout = description.layout;
    target.image = &image;
    target.band = band;
    const TgaHeader& header = description.facts.header;
    target.fiveBitPalette = TgaIsColorMappedType(header.ImageType) &&
                            TgaColorMapChannelBits(header.ColorMapEntrySize) == 5;
    // A palette stored for an earlier bitmap at this address must not be taken.
    ImgForgetPalette(&target.bitmap);

    const int32_t view = description.layout.view;
    LoadRequest request = TgaRowsRequest(
        path, target.bitmap, deliverRow, reinterpret_cast<uintptr_t>(&target), host,
        TgaBandFirstRowOf(view, description.height, first + band.top, band.count), band.count);
    const std::size_t bandBytes = image.RowBytes() * static_cast<std::size_t>(band.count);
    // A band short of the whole image is one of several filled at once.
    const Warming warming = band.count == image.height ? Warming::Ahead : Warming::AccountOnly;
    PageWarmer warmer(image.Row(band.top), bandBytes, fillOrderOf(view), warming);
    target.warmer = &warmer;
    const int32_t result = module.Load(&request);
    ImgForgetPalette(&target.bitmap);
    if (result == RESULT_SUCCESS) {
        zeroUndeliveredRows(target);
        warmer.Filled(bandBytes);
    }
    return result;
}

void keepBand(RgbaImage& whole, int32_t first, int32_t count) {
    const std::size_t rowBytes = whole.RowBytes();
    std::memmove(whole.pixels.data(), whole.Row(first), rowBytes * static_cast<std::size_t>(count));
    whole.pixels.resize(rowBytes * static_cast<std::size_t>(count));
    whole.pixels.shrink_to_fit();
    whole.height = count;
}

// The host's refusals, all made before anything is allocated: success when
// there is none.
HostStatus refusalOf(const TgaDescription& description, int32_t first, int32_t count,
                     uint64_t pictureBytes, uint64_t maxPictureBytes) {
    const HostStatus obstacle = DecodeObstacleOf(description);
    if (!obstacle.Ok()) return obstacle;
    const int32_t height = description.height;
    if (first < 0 || count < 0 || first > height - count) {
        return {RESULT_BAD_PARAMETER, "rows " + std::to_string(first) + " to " +
                                          std::to_string(int64_t{first} + count - 1) +
                                          " lie outside a picture of " + std::to_string(height) +
                                          " rows"};
    }
    if (pictureBytes > maxPictureBytes) {
        return {RESULT_NO_MEMORY,
                WithArticle(sizeWords(description)) + " needs " + std::to_string(pictureBytes) +
                    " bytes of RGBA, above the limit of " + std::to_string(maxPictureBytes)};
    }
    return {};
}

TgaLoadOutcome failed(HostStatus status) {
    TgaLoadOutcome outcome;
    outcome.status = std::move(status);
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

TgaLoadOutcome LoadTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                       RgbaImage& image, const TgaLoadOptions& options) {
    image = RgbaImage{};
    TgaDescription description;
    const HostStatus described = DescribeTga(module, host, path, description, options.alpha);
    if (!described.Ok()) return failed(described);

    const int32_t height = description.height;
    const int32_t first = options.firstRow;
    const int32_t count = options.rowCount == kAllRows ? height - first : options.rowCount;
    // The module delivers every row of a run-length file, whatever the band.
    const int32_t decodedRows = description.runLength ? height : count;
    const uint64_t bytes = RgbaImageBytes(description.width, decodedRows < 0 ? 0 : decodedRows);
    const HostStatus refusal = refusalOf(description, first, count, bytes, options.maxPictureBytes);
    if (!refusal.Ok()) return failed(refusal);
    if (!ResizeRgbaImageUnset(image, description.width, decodedRows, options.maxPictureBytes)) {
        return failed({RESULT_NO_MEMORY, "no memory for " + WithArticle(sizeWords(description))});
    }

    TgaLoadOutcome outcome;
    outcome.facts = description.facts;
    outcome.pictureBytes = bytes;
    const int32_t loaded =
        description.runLength
            ? loadRows(module, host, path, description, 0, TgaRowBand{0, height}, image)
            : LoadTgaRowBands(host, count, image.RowBytes(), options.threads,
                              TgaViewIsTopFirst(description.layout.view),
                              [&](ThreadContext& bandHost, TgaRowBand band) {
                                  return loadRows(module, bandHost, path, description, first, band,
                                                  image);
                              });
    if (loaded != RESULT_SUCCESS) {
        image = RgbaImage{};
        outcome.status = {loaded, "fltLoad: " + DescribeResult(loaded)};
        return outcome;
    }
    if (description.runLength && count != height) {
        keepBand(image, first, count);
        outcome.bandCutFromWhole = true;
        outcome.warnings.push_back(
            "run-length file: the module loads only whole pictures, so the rows were cut from it");
    }
    const TgaPixelLayout& layout = description.layout;
    if (TgaCarriesAlphaByte(layout.kind, layout.bitsPerPixel) &&
        FinishTgaAlpha(description.alpha, options.alpha, image)) {
        outcome.warnings.push_back(
            "alpha dropped: the picture was read opaque as asked, though other readers show its "
            "alpha");
    }
    return outcome;
}

}  // namespace tgahost
