/*
 * Serves a picture to the module's Save through three callbacks. prepareBitmap converts the whole
 * picture to the requested depth, fetchRow copies out one converted row per call, and
 * releaseBitmap frees the buffers, so fetching works only between the other two. They share one
 * SaveSource, found through the address of the source descriptor. SaveTga keeps that record and
 * the descriptor on its stack until Save returns.
 */
#include "host/tga_saver.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "host/tga_row_encoding.h"

namespace {

// Everything PrepareBitmap makes for one save.
struct SaveSource {
    // Borrowed from SaveTga's caller and read during the save, not copied.
    const RgbaImage* image = nullptr;
    Quantizer quantize = nullptr;
    // The source descriptor with its depth replaced; row sizes are computed from this one.
    BitmapDescriptor prepared{};
    std::vector<uint8_t> preparedRows;  // top-down, in the prepared format
    // Holds one prepared row; prepareBitmap hands its address to the module, but the memory stays
    // owned here.
    std::vector<uint8_t> rowBuffer;
    PaletteBlock palette{};
};

// The host functions get only the source bitmap's address, which is this
// record's, and it leads to the rest.
struct SourceBitmap {
    BitmapDescriptor descriptor;
    SaveSource* source;
};
// sourceOf casts a descriptor pointer back to the whole record, which holds only while the
// descriptor is the first member of a standard-layout type.
static_assert(std::is_standard_layout<SourceBitmap>::value && offsetof(SourceBitmap, descriptor) == 0,
              "the descriptor's address is the record's");

// Takes only the descriptor embedded in a SourceBitmap. The prepared descriptor is a bare one with
// no source pointer behind it, so passing it here would read unrelated memory.
SaveSource& sourceOf(BitmapDescriptor* descriptor) {
    return *reinterpret_cast<SourceBitmap*>(descriptor)->source;
}

// Rows are packed without padding: 101 pixels at 24 bits take 303 bytes. Needs prepared to be
// filled in first.
std::size_t preparedRowBytes(const SaveSource& source) {
    return static_cast<std::size_t>(source.prepared.Width) *
           static_cast<std::size_t>(source.prepared.BitsPerPixel / 8);
}

bool prepareIndexed(SaveSource& source) {
    IndexedImage indexed;
    if (source.quantize == nullptr || !source.quantize(*source.image, indexed)) return false;
    const RgbaImage& image = *source.image;
    // fetchRow copies width bytes per row without looking at the buffer's size, so a quantizer
    // result of another length is refused here.
    if (indexed.indices.size() != static_cast<std::size_t>(image.width) * image.height) return false;
    source.preparedRows.swap(indexed.indices);
    // The palette is copied because indexed ends with this function, while the module is given a
    // pointer to source.palette.
    std::memcpy(source.palette.Entries, indexed.palette, sizeof indexed.palette);
    return true;
}

void prepareTrueColor(SaveSource& source) {
    const RgbaImage& image = *source.image;
    const std::size_t rowBytes = preparedRowBytes(source);
    source.preparedRows.assign(rowBytes * static_cast<std::size_t>(image.height), 0);
    for (int32_t y = 0; y < image.height; ++y) {
        RgbaToFileRow(image.Row(y), image.width, source.prepared.BitsPerPixel,
                      source.preparedRows.data() + static_cast<std::size_t>(y) * rowBytes);
    }
}

// The whole picture is converted here, so FetchRow only copies.
int32_t FLTAPI prepareBitmap(BitmapDescriptor* descriptor, BitmapDescriptor** prepared,
                             int32_t bitsPerPixel, uint32_t* /*flags*/, void** rowBuffer,
                             int32_t /*one*/, uintptr_t /*convertParam1*/,
                             uintptr_t /*convertParam2*/, PaletteBlock** palette) {
    SaveSource& source = sourceOf(descriptor);
    // Set before any buffer is sized, since preparedRowBytes and prepareTrueColor read the width
    // and depth from it.
    source.prepared = *descriptor;
    source.prepared.BitsPerPixel = bitsPerPixel;
    // Turns a failed allocation into a result code, so that std::bad_alloc does not travel through
    // the module that called. On either failure the output pointers are left unwritten.
    try {
        source.rowBuffer.assign(preparedRowBytes(source), 0);
        if (bitsPerPixel == 8) {
            if (!prepareIndexed(source)) return RESULT_FAILURE;
            *palette = &source.palette;
        } else {
            prepareTrueColor(source);
        }
    } catch (const std::bad_alloc&) {
        return RESULT_NO_MEMORY;
    }
    *prepared = &source.prepared;
    *rowBuffer = source.rowBuffer.data();
    return RESULT_SUCCESS;
}

// rowIndex counts the source's stored rows: from the top, as it is top-left.
int32_t FLTAPI fetchRow(BitmapDescriptor* descriptor, BitmapDescriptor* /*prepared*/,
                        void* rowBuffer, int32_t rowIndex, int32_t rowCount, uint32_t /*flags*/,
                        uintptr_t /*convertParam1*/, uintptr_t /*convertParam2*/,
                        PaletteBlock* /*palette*/) {
    SaveSource& source = sourceOf(descriptor);
    if (rowCount != 1 || rowIndex < 0 || rowIndex >= source.image->height) return RESULT_FAILURE;
    const std::size_t rowBytes = preparedRowBytes(source);
    // Row 2 of a picture with 300-byte rows starts at byte 600. The caller's buffer must hold a
    // full prepared row.
    std::memcpy(rowBuffer, source.preparedRows.data() + static_cast<std::size_t>(rowIndex) * rowBytes,
                rowBytes);
    return RESULT_SUCCESS;
}

int32_t FLTAPI releaseBitmap(BitmapDescriptor* descriptor, BitmapDescriptor** prepared,
                             uint32_t* /*flags*/, void** rowBuffer, PaletteBlock** palette) {
    SaveSource& source = sourceOf(descriptor);
    // Swapping with an empty vector gives the memory back at once, where clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(source.preparedRows);
    std::vector<uint8_t>().swap(source.rowBuffer);
    *prepared = nullptr;
    *rowBuffer = nullptr;
    *palette = nullptr;
    return RESULT_SUCCESS;
}

}  // namespace

int32_t SaveTga(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                const std::string& path, const TgaSaveOptions& options) {
    SaveSource source;
    source.image = &image;
    source.quantize = options.quantize;
    SourceBitmap bitmap{};
    bitmap.descriptor.Width = image.width;
    bitmap.descriptor.Height = image.height;
    // Describes the RGBA source, four bytes a pixel; the depth wanted in the file goes separately
    // into the request.
    bitmap.descriptor.BitsPerPixel = 32;
    // Matches the image, whose row 0 is the top one, so fetchRow can use the row index unchanged.
    bitmap.descriptor.ViewPerspective = VIEW_TOP_LEFT;
    // Must be set before Save, because each callback reaches its data through this pointer.
    bitmap.source = &source;

    SaveRequest request{};
    request.FileName = path.c_str();
    request.Bitmap = &bitmap.descriptor;
    request.BitsPerPixel = options.bitsPerPixel;
    request.Format = options.runLength ? FORMAT_TGA_RLE : FORMAT_TGA;
    request.PrepareBitmap = prepareBitmap;
    request.ReleaseBitmap = releaseBitmap;
    request.FetchRow = fetchRow;
    request.HostContext = &host;
    return module.Save(&request);
}
