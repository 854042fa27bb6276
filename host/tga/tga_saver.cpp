#include "host/tga/tga_saver.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/files/memory_files.h"
#include "host/files/replacement_file.h"
#include "host/module/result_names.h"
#include "host/picture/grey_ramp.h"
#include "host/tga/tga_file_additions.h"
#include "host/tga/tga_row_encoding.h"

namespace tgahost {

namespace {

constexpr int32_t kMostTgaSide = 65535;

// Everything PrepareBitmap makes for one save.
struct SaveSource {
    const RgbaImage* image = nullptr;
    Quantizer quantize = nullptr;
    bool bottomFirst = false;      // row index 0 is the bottom picture row
    bool mirrored = false;         // rows are handed out right to left
    bool grey = false;             // 16-bit rows are grey and alpha, not 5-5-5
    bool translucentRows = false;  // a true-colour row handed out had alpha below 255
    BitmapDescriptor prepared{};
    std::vector<uint8_t> indexedRows;  // top-down, for 8 bits only
    std::vector<uint8_t> rowBuffer;
    PaletteBlock palette{};
};

// The host functions get only the source bitmap's address, which is this
// record's, and it leads to the rest.
struct SourceBitmap {
    BitmapDescriptor descriptor;
    SaveSource* source;
};
static_assert(std::is_standard_layout<SourceBitmap>::value &&
                  offsetof(SourceBitmap, descriptor) == 0,
              "the descriptor's address is the record's");

SaveSource& sourceOf(BitmapDescriptor* descriptor) {
    return *reinterpret_cast<SourceBitmap*>(descriptor)->source;
}

std::size_t preparedRowBytes(const SaveSource& source) {
    return static_cast<std::size_t>(source.prepared.Width) *
           static_cast<std::size_t>(source.prepared.BitsPerPixel / 8);
}

// Only the result reaches the user, as fltSave's.
HostStatus prepareIndexed(SaveSource& source) {
    IndexedImage indexed;
    const Quantizer quantize = IsGrey(*source.image) ? QuantizeToGreyRamp : source.quantize;
    if (quantize == nullptr || !quantize(*source.image, indexed)) {
        return {RESULT_FAILURE, "no palette for the picture"};
    }
    const RgbaImage& image = *source.image;
    if (indexed.indices.size() != static_cast<std::size_t>(image.width) * image.height) {
        return {RESULT_FAILURE, "the palette's indices do not cover the picture"};
    }
    source.indexedRows.swap(indexed.indices);
    std::memcpy(source.palette.Entries, indexed.palette, sizeof indexed.palette);
    return {};
}

// Only a colour-mapped save needs the whole picture up front, for its
// palette; true-colour rows are converted as FetchRow hands them out.
int32_t FLTAPI prepareBitmap(BitmapDescriptor* descriptor, BitmapDescriptor** prepared,
                             int32_t bitsPerPixel, uint32_t* /*flags*/, void** rowBuffer,
                             int32_t /*one*/, uintptr_t /*convertParam1*/,
                             uintptr_t /*convertParam2*/, PaletteBlock** palette) {
    SaveSource& source = sourceOf(descriptor);
    source.prepared = *descriptor;
    source.prepared.BitsPerPixel = bitsPerPixel;
    // No exception may cross back into the module.
    const HostStatus made = CatchNoMemory([&] {
        source.rowBuffer.assign(preparedRowBytes(source), 0);
        return bitsPerPixel == 8 ? prepareIndexed(source) : HostStatus{};
    });
    if (!made.Ok()) return made.result;
    if (bitsPerPixel == 8) *palette = &source.palette;
    *prepared = &source.prepared;
    *rowBuffer = source.rowBuffer.data();
    return RESULT_SUCCESS;
}

void reversePixels(uint8_t* row, int32_t width, std::size_t pixelBytes) {
    for (int32_t left = 0, right = width - 1; left < right; ++left, --right) {
        std::swap_ranges(row + static_cast<std::size_t>(left) * pixelBytes,
                         row + static_cast<std::size_t>(left + 1) * pixelBytes,
                         row + static_cast<std::size_t>(right) * pixelBytes);
    }
}

// rowIndex counts the source's stored rows in the view it claims.
int32_t FLTAPI fetchRow(BitmapDescriptor* descriptor, BitmapDescriptor* /*prepared*/,
                        void* rowBuffer, int32_t rowIndex, int32_t rowCount, uint32_t /*flags*/,
                        uintptr_t /*convertParam1*/, uintptr_t /*convertParam2*/,
                        PaletteBlock* /*palette*/) {
    SaveSource& source = sourceOf(descriptor);
    const int32_t height = source.image->height;
    if (rowCount != 1 || rowIndex < 0 || rowIndex >= height) return RESULT_FAILURE;
    const int32_t pictureRow = source.bottomFirst ? height - 1 - rowIndex : rowIndex;
    const std::size_t rowBytes = preparedRowBytes(source);
    uint8_t* row = static_cast<uint8_t*>(rowBuffer);
    if (source.prepared.BitsPerPixel == 8) {
        std::memcpy(row,
                    source.indexedRows.data() + static_cast<std::size_t>(pictureRow) * rowBytes,
                    rowBytes);
    } else if (source.grey) {
        RgbaToGreyAlphaRow(source.image->Row(pictureRow), source.image->width, row);
    } else if (!RgbaToFileRow(source.image->Row(pictureRow), source.image->width,
                              source.prepared.BitsPerPixel, row)) {
        source.translucentRows = true;
    }
    if (source.mirrored) {
        reversePixels(row, source.prepared.Width,
                      static_cast<std::size_t>(source.prepared.BitsPerPixel / 8));
    }
    return RESULT_SUCCESS;
}

int32_t FLTAPI releaseBitmap(BitmapDescriptor* descriptor, BitmapDescriptor** prepared,
                             uint32_t* /*flags*/, void** rowBuffer, PaletteBlock** palette) {
    SaveSource& source = sourceOf(descriptor);
    std::vector<uint8_t>().swap(source.indexedRows);
    std::vector<uint8_t>().swap(source.rowBuffer);
    *prepared = nullptr;
    *rowBuffer = nullptr;
    *palette = nullptr;
    return RESULT_SUCCESS;
}

// The source view that makes fltSave write a file of origin, with how row
// indices of that view map to the picture. fltSave writes top-left files
// only as bottom-left ones, so for top-left the source claims bottom-left
// but hands out its top row first; the top-first bit is set afterwards.
int32_t sourceViewFor(TgaOrigin origin, SaveSource& source) {
    switch (origin) {
        case TgaOrigin::TopLeft: return VIEW_BOTTOM_LEFT;
        case TgaOrigin::BottomRight: source.mirrored = true; return VIEW_TOP_RIGHT;
        case TgaOrigin::TopRight:
            source.mirrored = true;
            source.bottomFirst = true;
            return VIEW_BOTTOM_RIGHT;
        default: return VIEW_TOP_LEFT;
    }
}

// The byte of 32-bit pixels and of 16-bit grey beside the colour is alpha.
constexpr uint8_t kAlphaAttributeBits = 8;

bool keepsAlpha(int32_t bitsPerPixel, bool grey) {
    return bitsPerPixel == 32 || (grey && bitsPerPixel == 16);
}

TgaFileAdditions additionsFor(const RgbaImage& image, int32_t bitsPerPixel,
                              const TgaSaveOptions& options) {
    TgaFileAdditions additions;
    const bool alpha = keepsAlpha(bitsPerPixel, options.grey);
    if (options.origin == TgaOrigin::TopLeft) additions.descriptorBits |= TGA_DESCRIPTOR_TOP_FIRST;
    if (alpha) additions.descriptorBits |= kAlphaAttributeBits;
    additions.grey = options.grey;
    additions.imageId = options.imageId;
    additions.extension = options.extension;
    if (additions.extension) {
        additions.extension->attributesType =
            alpha && HasTransparency(image) ? TGA_ATTRIBUTES_ALPHA : TGA_ATTRIBUTES_NO_ALPHA;
    }
    return additions;
}

int32_t depthFor(const RgbaImage& image, const TgaSaveOptions& options) {
    if (options.bitsPerPixel != kDepthByAlpha) return options.bitsPerPixel;
    if (options.grey) return HasTransparency(image) ? 16 : 8;
    if (HasTransparency(image)) return 32;
    return IsGrey(image) ? 8 : 24;
}

// After a save that handed out every row: true-colour rows told of their
// alpha as they were converted; colour-mapped ones were made up front.
bool droppedAlpha(const SaveSource& source, int32_t bitsPerPixel) {
    if (keepsAlpha(bitsPerPixel, source.grey)) return false;
    return bitsPerPixel == 8 ? HasTransparency(*source.image) : source.translucentRows;
}

TgaSaveOutcome failed(TgaSaveOutcome outcome, HostStatus status) {
    outcome.status = std::move(status);
    outcome.warning.clear();
    return outcome;
}

// Why a TGA file cannot hold the picture, before anything is written: its
// header keeps each side in 16 bits, and grey files hold grey pictures at 8
// or 16 bits. "" when it can.
std::string unsavableReason(const RgbaImage& image, const TgaSaveOptions& options) {
    const std::string noPixels = NoPixelsReason(image.width, image.height);
    if (!noPixels.empty()) return noPixels;
    if (image.width > kMostTgaSide || image.height > kMostTgaSide) {
        return "a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " picture does not fit a TGA file, which holds at most " +
               std::to_string(kMostTgaSide) + " pixels a side";
    }
    if (!options.grey) return "";
    const int32_t depth = options.bitsPerPixel;
    if (depth != kDepthByAlpha && depth != 8 && depth != 16) {
        return "grey TGA files hold 8 or 16 bits a pixel, not " + std::to_string(depth);
    }
    return IsGrey(image) ? "" : "a picture in colour cannot be saved as a grey TGA file";
}

// fltSave's part of a save: the file as the module writes it, and the
// warning when its pixels dropped alpha.
TgaSaveOutcome runFltSave(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                          const std::string& name, const TgaSaveOptions& options,
                          int32_t bitsPerPixel) {
    TgaSaveOutcome outcome;
    outcome.bitsPerPixel = bitsPerPixel;
    SaveSource source;
    source.image = &image;
    source.quantize = options.quantize;
    source.grey = options.grey;
    SourceBitmap bitmap{};
    bitmap.descriptor.Width = image.width;
    bitmap.descriptor.Height = image.height;
    bitmap.descriptor.BitsPerPixel = 32;
    bitmap.descriptor.ViewPerspective = sourceViewFor(options.origin, source);
    bitmap.source = &source;

    SaveRequest request{};
    request.FileName = name.c_str();
    request.Bitmap = &bitmap.descriptor;
    request.BitsPerPixel = bitsPerPixel;
    request.Format = options.runLength ? FORMAT_TGA_RLE : FORMAT_TGA;
    request.PrepareBitmap = prepareBitmap;
    request.ReleaseBitmap = releaseBitmap;
    request.FetchRow = fetchRow;
    request.HostContext = &host;
    const int32_t saved = module.Save(&request);
    if (saved != RESULT_SUCCESS) {
        return failed(outcome, {saved, "fltSave: " + DescribeResult(saved)});
    }
    if (droppedAlpha(source, bitsPerPixel)) {
        outcome.warning =
            "alpha dropped: " + std::to_string(bitsPerPixel) + "-bit TGA pixels keep no alpha";
    }
    return outcome;
}

TgaSaveOutcome addTo(TgaSaveOutcome outcome, const ThreadContext& host, const std::string& name,
                     const TgaFileAdditions& additions) {
    if (!outcome.status.Ok() || NothingToAdd(additions)) return outcome;
    HostStatus added = AddToSavedTga(host, name, additions);
    if (!added.Ok()) return failed(outcome, std::move(added));
    return outcome;
}

// The name of a file made in memory before it is written out.
const std::string kHeldName = "saved.tga";

// fltSave writes 8-bit files colour-mapped, and the grey ramp makes the
// indices of a grey picture its greys: a grey file is that file without
// its colour map. The routines cannot shorten a file, so it is made in
// memory and then written out whole.
TgaSaveOutcome saveGreyRamp(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                            const std::string& name, const TgaSaveOptions& options) {
    MemoryFiles memory;
    ThreadContext memoryHost = memory.Context();
    TgaSaveOutcome outcome = runFltSave(module, memoryHost, image, kHeldName, options, 8);
    if (!outcome.status.Ok()) return outcome;
    std::vector<uint8_t> bytes = *memory.Find(kHeldName);
    CutColorMap(bytes);
    memory.Put(kHeldName, std::move(bytes));
    outcome = addTo(outcome, memoryHost, kHeldName, additionsFor(image, 8, options));
    if (!outcome.status.Ok()) return outcome;
    HostStatus written = CreateWholeFile(host, name, *memory.Find(kHeldName));
    if (!written.Ok()) return failed(outcome, std::move(written));
    return outcome;
}

// A device or FIFO cannot be read back to add to what fltSave wrote: the
// file is made whole in memory, then written out.
TgaSaveOutcome saveThroughMemory(const FilterModule& module, const RgbaImage& image,
                                 const std::string& path, const TgaSaveOptions& options) {
    MemoryFiles memory;
    ThreadContext memoryHost = memory.Context();
    TgaSaveOutcome outcome = SaveTga(module, memoryHost, image, kHeldName, options);
    if (!outcome.status.Ok()) return outcome;
    HostStatus written = WriteWholeFile(FileSystemContext(), path, *memory.Find(kHeldName));
    if (!written.Ok()) return failed(outcome, std::move(written));
    return outcome;
}

}  // namespace

TgaSaveOutcome SaveTga(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                       const std::string& name, const TgaSaveOptions& options) {
    const std::string unsavable = unsavableReason(image, options);
    if (!unsavable.empty()) return failed(TgaSaveOutcome{}, {RESULT_BAD_PARAMETER, unsavable});
    const int32_t bitsPerPixel = depthFor(image, options);
    if (options.grey && bitsPerPixel == 8) return saveGreyRamp(module, host, image, name, options);
    return addTo(runFltSave(module, host, image, name, options, bitsPerPixel), host, name,
                 additionsFor(image, bitsPerPixel, options));
}

TgaSaveOutcome SaveTgaFile(const FilterModule& module, const RgbaImage& image,
                           const std::string& path, const TgaSaveOptions& options) {
    const std::string unsavable = unsavableReason(image, options);
    if (!unsavable.empty()) return failed(TgaSaveOutcome{}, {RESULT_BAD_PARAMETER, unsavable});
    ReplacementFile file(path, options.durability);
    if (!file.Status().Ok()) return failed(TgaSaveOutcome{}, file.Status());
    if (file.WritesDirectly()) {
        return saveThroughMemory(module, image, file.TemporaryPath(), options);
    }
    ThreadContext host = FileSystemContext();
    TgaSaveOutcome outcome = SaveTga(module, host, image, file.TemporaryPath(), options);
    if (!outcome.status.Ok()) return outcome;
    HostStatus committed = file.Commit();
    if (!committed.Ok()) return failed(outcome, std::move(committed));
    return outcome;
}

}  // namespace tgahost
