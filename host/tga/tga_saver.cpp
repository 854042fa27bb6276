#include "host/tga/tga_saver.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/files/descriptor_files.h"
#include "host/files/host_files.h"
#include "host/files/memory_files.h"
#include "host/files/replacement_file.h"
#include "host/files/system_errors.h"
#include "host/module/result_names.h"
#include "host/picture/grey_ramp.h"
#include "host/picture/picture_survey.h"
#include "host/tga/tga_file_additions.h"
#include "host/tga/tga_row_encoding.h"

namespace tgahost {

namespace {

constexpr int32_t kMostTgaSide = 65535;

// Everything PrepareBitmap makes for one save.
struct SaveSource {
    const TgaSavePicture* picture = nullptr;
    Quantizer quantize = nullptr;
    bool bottomFirst = false;      // row index 0 is the bottom picture row
    bool mirrored = false;         // rows are handed out right to left
    bool translucentRows = false;  // a true-colour row handed out had alpha below 255
    bool grey = false;             // 16-bit rows are grey and alpha, not 5-5-5
    BitmapDescriptor prepared{};
    std::vector<uint8_t> indexedRows;  // top-down, for 8 bits from colour rows only
    std::vector<uint8_t> rowBuffer;
    std::vector<uint8_t> rgbaRow;  // an indexed row through its palette, for true colour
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

bool isIndexed(const TgaSavePicture& picture) {
    return picture.rows.PixelBytes() == 1;
}

// Only the result reaches the user, as fltSave's.
HostStatus prepareIndexed(SaveSource& source) {
    const TgaSavePicture& picture = *source.picture;
    if (isIndexed(picture)) {
        std::memcpy(source.palette.Entries, picture.palette, sizeof source.palette.Entries);
        return {};
    }
    IndexedImage indexed;
    const ConstPictureRows& rows = picture.rows;
    // The grey ramp takes grey pictures whole; the quantizer the others.
    if (!QuantizeToGreyRamp(rows, indexed) &&
        (source.quantize == nullptr || !source.quantize(rows, indexed))) {
        return {RESULT_FAILURE, "no palette for the picture"};
    }
    if (indexed.indices.size() != static_cast<std::size_t>(rows.Width()) * rows.Height()) {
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
        if (bitsPerPixel == 8) return prepareIndexed(source);
        if (isIndexed(*source.picture)) {
            source.rgbaRow.resize(static_cast<std::size_t>(descriptor->Width) * kRgbaBytes);
        }
        return HostStatus{};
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

// An indexed row through its palette, opaque.
void expandIndices(const uint8_t* indices, int32_t width, const PaletteEntry* palette,
                   uint8_t* rgba) {
    for (int32_t x = 0; x < width; ++x, rgba += kRgbaBytes) {
        const PaletteEntry& entry = palette[indices[x]];
        rgba[0] = entry.Red;
        rgba[1] = entry.Green;
        rgba[2] = entry.Blue;
        rgba[3] = 255;
    }
}

// The picture row as fltSave's true-colour row.
void trueColorRow(SaveSource& source, int32_t pictureRow, uint8_t* row) {
    const TgaSavePicture& picture = *source.picture;
    const uint8_t* pixels = picture.rows.Row(pictureRow);
    const int32_t width = picture.rows.Width();
    const int32_t bitsPerPixel = source.prepared.BitsPerPixel;
    if (source.grey) {  // of RGBA rows, unsavable() made sure
        RgbaToGreyAlphaRow(pixels, width, row);
        return;
    }
    switch (picture.rows.PixelBytes()) {
        case kRgbaBytes:
            if (!RgbaToFileRow(pixels, width, bitsPerPixel, row)) source.translucentRows = true;
            break;
        case 3: RgbToFileRow(pixels, width, bitsPerPixel, row); break;
        default:
            expandIndices(pixels, width, picture.palette, source.rgbaRow.data());
            RgbaToFileRow(source.rgbaRow.data(), width, bitsPerPixel, row);
            break;
    }
}

// rowIndex counts the source's stored rows in the view it claims.
int32_t FLTAPI fetchRow(BitmapDescriptor* descriptor, BitmapDescriptor* /*prepared*/,
                        void* rowBuffer, int32_t rowIndex, int32_t rowCount, uint32_t /*flags*/,
                        uintptr_t /*convertParam1*/, uintptr_t /*convertParam2*/,
                        PaletteBlock* /*palette*/) {
    SaveSource& source = sourceOf(descriptor);
    const ConstPictureRows& rows = source.picture->rows;
    const int32_t height = rows.Height();
    if (rowCount != 1 || rowIndex < 0 || rowIndex >= height) return RESULT_FAILURE;
    const int32_t pictureRow = source.bottomFirst ? height - 1 - rowIndex : rowIndex;
    const std::size_t rowBytes = preparedRowBytes(source);
    uint8_t* row = static_cast<uint8_t*>(rowBuffer);
    if (source.prepared.BitsPerPixel != 8) {
        trueColorRow(source, pictureRow, row);
    } else if (isIndexed(*source.picture)) {
        std::memcpy(row, rows.Row(pictureRow), rowBytes);
    } else {
        std::memcpy(row,
                    source.indexedRows.data() + static_cast<std::size_t>(pictureRow) * rowBytes,
                    rowBytes);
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
    std::vector<uint8_t>().swap(source.rgbaRow);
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

// translucent: the picture saved has alpha below 255 somewhere.
TgaFileAdditions additionsFor(bool translucent, int32_t bitsPerPixel,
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
            alpha && translucent ? TGA_ATTRIBUTES_ALPHA : TGA_ATTRIBUTES_NO_ALPHA;
    }
    return additions;
}

// The depth asked, or the picture's by one survey of it.
int32_t depthFor(const TgaSavePicture& picture, const TgaSaveOptions& options) {
    if (options.bitsPerPixel != kDepthByAlpha) return options.bitsPerPixel;
    if (isIndexed(picture)) return 8;
    const PictureSurvey survey = SurveyPicture(picture.rows);
    if (options.grey) return survey.translucent ? 16 : 8;
    if (survey.translucent) return 32;
    return survey.grey ? 8 : 24;
}

// After a save that handed out every row: true-colour rows reported their
// alpha as they were converted; grey and colour-mapped ones are made from
// RGBA whose alpha is surveyed now, or from colour without alpha.
bool translucentSource(const SaveSource& source, int32_t bitsPerPixel) {
    const ConstPictureRows& rows = source.picture->rows;
    if (bitsPerPixel != 8 && !source.grey) return source.translucentRows;
    return rows.PixelBytes() == kRgbaBytes && SurveyPicture(rows).translucent;
}

TgaSaveOutcome failed(TgaSaveOutcome outcome, HostStatus status) {
    outcome.status = std::move(status);
    outcome.warning.clear();
    return outcome;
}

// RESULT_BAD_PARAMETER when a TGA file cannot hold the picture, before
// anything is written: its header keeps each side in 16 bits, indices need
// their palette, and grey files hold grey RGBA pictures at 8 or 16 bits.
// Nothing when it can.
std::optional<HostStatus> unsavable(const TgaSavePicture& picture, const TgaSaveOptions& options) {
    const int32_t width = picture.rows.Width();
    const int32_t height = picture.rows.Height();
    if (auto noPixels = NoPixelsFailure(width, height)) return noPixels;
    const auto refused = [](std::string why) {
        return HostStatus{RESULT_BAD_PARAMETER, std::move(why)};
    };
    if (width > kMostTgaSide || height > kMostTgaSide) {
        return refused("a " + std::to_string(width) + " x " + std::to_string(height) +
                       " picture does not fit a TGA file, which holds at most " +
                       std::to_string(kMostTgaSide) + " pixels a side");
    }
    if (isIndexed(picture) && picture.palette == nullptr) {
        return refused("indices without a palette");
    }
    if (!options.grey) return std::nullopt;
    const int32_t depth = options.bitsPerPixel;
    if (depth != kDepthByAlpha && depth != 8 && depth != 16) {
        return refused("grey TGA files hold 8 or 16 bits a pixel, not " + std::to_string(depth));
    }
    if (picture.rows.PixelBytes() == kRgbaBytes && SurveyPicture(picture.rows).grey) {
        return std::nullopt;
    }
    return refused("a picture in colour cannot be saved as a grey TGA file");
}

// The save's failure with the system's reason, where a write through the
// temporary file's routines failed for one that its words do not give yet
// (fltSave's never do).
HostStatus withWriteReason(HostStatus failure, const DescriptorFiles& files) {
    if (failure.result != RESULT_WRITE_FAILED || files.FirstError() == 0) return failure;
    const std::string reason = SystemErrorWords(files.FirstError());
    if (failure.message.find(reason) == std::string::npos) failure.message += ": " + reason;
    return failure;
}

// What fltSave made: the outcome, with the warning when its pixels dropped
// alpha, and whether the picture saved had any.
struct FltSaved {
    TgaSaveOutcome outcome;
    bool translucent = false;
};

// fltSave's part of a save: the file as the module writes it.
FltSaved runFltSave(const FilterModule& module, ThreadContext& host, const TgaSavePicture& picture,
                    const std::string& name, const TgaSaveOptions& options, int32_t bitsPerPixel) {
    FltSaved saved;
    saved.outcome.bitsPerPixel = bitsPerPixel;
    SaveSource source;
    source.picture = &picture;
    source.quantize = options.quantize;
    source.grey = options.grey;
    SourceBitmap bitmap{};
    bitmap.descriptor.Width = picture.rows.Width();
    bitmap.descriptor.Height = picture.rows.Height();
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
    const int32_t result = module.Save(&request);
    if (result != RESULT_SUCCESS) {
        saved.outcome = failed(saved.outcome, {result, "fltSave: " + DescribeResult(result)});
        return saved;
    }
    saved.translucent = translucentSource(source, bitsPerPixel);
    if (saved.translucent && !keepsAlpha(bitsPerPixel, options.grey)) {
        saved.outcome.warning =
            "alpha dropped: " + std::to_string(bitsPerPixel) + "-bit TGA pixels keep no alpha";
    }
    return saved;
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
TgaSaveOutcome saveGreyRamp(const FilterModule& module, ThreadContext& host,
                            const TgaSavePicture& picture, const std::string& name,
                            const TgaSaveOptions& options) {
    MemoryFiles memory;
    ThreadContext memoryHost = memory.Context();
    const FltSaved saved = runFltSave(module, memoryHost, picture, kHeldName, options, 8);
    if (!saved.outcome.status.Ok()) return saved.outcome;
    std::vector<uint8_t> bytes = memory.Take(kHeldName);
    CutColorMap(bytes);
    memory.Put(kHeldName, std::move(bytes));
    TgaSaveOutcome outcome =
        addTo(saved.outcome, memoryHost, kHeldName, additionsFor(saved.translucent, 8, options));
    if (!outcome.status.Ok()) return outcome;
    HostStatus written = CreateWholeFile(host, name, *memory.Find(kHeldName));
    if (!written.Ok()) return failed(outcome, std::move(written));
    return outcome;
}

// A device or FIFO cannot be read back to add to what fltSave wrote: the
// file is made whole in memory, then written out.
TgaSaveOutcome saveThroughMemory(const FilterModule& module, const TgaSavePicture& picture,
                                 const std::string& path, const TgaSaveOptions& options) {
    MemoryFiles memory;
    ThreadContext memoryHost = memory.Context();
    TgaSaveOutcome outcome = SaveTga(module, memoryHost, picture, kHeldName, options);
    if (!outcome.status.Ok()) return outcome;
    HostStatus written = WriteWholeFile(FileSystemContext(), path, *memory.Find(kHeldName));
    if (!written.Ok()) return failed(outcome, std::move(written));
    return outcome;
}

}  // namespace

TgaSaveOutcome SaveTga(const FilterModule& module, ThreadContext& host,
                       const TgaSavePicture& picture, const std::string& name,
                       const TgaSaveOptions& options) {
    if (auto refusal = unsavable(picture, options)) return failed({}, std::move(*refusal));
    const int32_t bitsPerPixel = depthFor(picture, options);
    if (options.grey && bitsPerPixel == 8) {
        return saveGreyRamp(module, host, picture, name, options);
    }
    const FltSaved saved = runFltSave(module, host, picture, name, options, bitsPerPixel);
    return addTo(saved.outcome, host, name, additionsFor(saved.translucent, bitsPerPixel, options));
}

TgaSaveOutcome SaveTga(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                       const std::string& name, const TgaSaveOptions& options) {
    return SaveTga(module, host, TgaSavePictureOf(image), name, options);
}

TgaSaveOutcome SaveTgaFile(const FilterModule& module, const TgaSavePicture& picture,
                           const std::string& path, const TgaSaveOptions& options) {
    if (auto refusal = unsavable(picture, options)) return failed({}, std::move(*refusal));
    ReplacementFile file(path, options.durability, options.existing);
    if (!file.Status().Ok()) return failed({}, file.Status());
    if (file.WritesDirectly()) return saveThroughMemory(module, picture, file.Target(), options);
    DescriptorFiles temporary(file.Descriptor());
    ThreadContext host = temporary.Context();
    TgaSaveOutcome outcome = SaveTga(module, host, picture, file.TemporaryName(), options);
    // Bytes the system refused only as fltSave closed the file, which it
    // does not check, are fltSave's writes failing, whatever failed after.
    if (!temporary.Flush() && (outcome.status.Ok() || temporary.LostUnseen())) {
        outcome.status = {RESULT_WRITE_FAILED, "fltSave: " + DescribeResult(RESULT_WRITE_FAILED)};
    }
    if (!outcome.status.Ok()) return failed(outcome, withWriteReason(outcome.status, temporary));
    HostStatus committed = file.Commit();
    if (!committed.Ok()) return failed(outcome, std::move(committed));
    return outcome;
}

TgaSaveOutcome SaveTgaFile(const FilterModule& module, const RgbaImage& image,
                           const std::string& path, const TgaSaveOptions& options) {
    return SaveTgaFile(module, TgaSavePictureOf(image), path, options);
}

}  // namespace tgahost
