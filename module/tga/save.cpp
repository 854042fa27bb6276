// The save operation: the host prepares the rows, this writes them as a TGA
// file, uncompressed or run-length encoded.
#include <stdint.h>

#include "module/support/kernel_block.h"
#include "module/support/redirected_io.h"
#include "module/tga/header.h"
#include "module/tga/header_and_map_writer.h"
#include "module/tga/operations.h"
#include "module/tga/prepared_bitmap.h"
#include "module/tga/rle_encoder.h"
#include "module/tga/save_orientation.h"

namespace tgafilter {

namespace {

constexpr int32_t kCreateForWriting = OPEN_READ_WRITE | OPEN_CREATE;
constexpr int32_t kMaxPreparedDepth = 32;
constexpr uint32_t kMaxRowBytes = uint32_t{kTgaMaxDimension} * kMaxPreparedDepth / 8;

bool isWritableDepth(int32_t bitsPerPixel) {
    return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The row as FetchRow leaves it: exact bytes, no padding to 4.
uint32_t rowBytesOf(const BitmapDescriptor& prepared) {
    return static_cast<uint32_t>(prepared.Width) * static_cast<uint32_t>(prepared.BitsPerPixel) / 8;
}

// Everything the save relies on is there, and the sizes fit the header's
// 16-bit fields, so row bytes stay within kMaxRowBytes. A header cannot say
// 65536 rows: writing its low 16 bits would make a file no reader decodes.
bool isWritable(const SaveRequest& request, const PreparedBitmap& prepared) {
    const BitmapDescriptor* bitmap = prepared.Bitmap();
    if (request.Bitmap == nullptr || bitmap == nullptr) return false;
    if (request.BitsPerPixel == 8 && prepared.Palette() == nullptr) return false;
    if (!inRange(bitmap->Width, 0, kTgaMaxDimension) ||
        !inRange(bitmap->Height, 0, kTgaMaxDimension) ||
        !inRange(bitmap->BitsPerPixel, 0, kMaxPreparedDepth)) {
        return false;
    }
    return prepared.RowBuffer() != nullptr || rowBytesOf(*bitmap) == 0;
}

// Source Width + row bytes (docs/host-guide.md, "Kept for hosts"), but never less than the
// encoder's worst case for the row it is handed: the two differ only when the host prepared a
// different width.
uint32_t workBufferBytes(int32_t sourceWidth, uint32_t rowBytes, uint32_t bitsPerPixel) {
    static_assert(uint64_t{INT32_MAX} + kMaxRowBytes <= UINT32_MAX,
                  "work buffer size fits 32 bits");
    const uint32_t hostSize = (sourceWidth > 0 ? static_cast<uint32_t>(sourceWidth) : 0) + rowBytes;
    const uint32_t worstCase = RleRowCapacity(rowBytes, bitsPerPixel);
    return hostSize > worstCase ? hostSize : worstCase;
}

int32_t writeRawRow(int32_t file, const uint8_t* row, uint32_t rowBytes) {
    return IoWrite(file, row, rowBytes) == static_cast<int32_t>(rowBytes) ? RESULT_SUCCESS
                                                                          : RESULT_WRITE_FAILED;
}

// Takes and gives back its work block for every row (docs/host-guide.md, "Kept for hosts").
int32_t writeEncodedRow(int32_t file, const uint8_t* row, uint32_t rowBytes,
                        const SaveRequest& request) {
    const uint32_t bitsPerPixel = static_cast<uint32_t>(request.BitsPerPixel);
    KernelBlock work(workBufferBytes(request.Bitmap->Width, rowBytes, bitsPerPixel));
    if (!work.IsHeld()) return RESULT_NO_MEMORY;
    return EncodeRleRow(file, row, work.Bytes(), rowBytes, bitsPerPixel);
}

int32_t writeRows(int32_t file, const SaveRequest& request, const PreparedBitmap& prepared) {
    const bool runLength = request.Format == FORMAT_TGA_RLE;
    const uint32_t rowBytes = rowBytesOf(*prepared.Bitmap());
    const BitmapDescriptor& source = *request.Bitmap;
    const int32_t rows = source.Height > 0 ? source.Height : 0;
    const bool upwards = SaveOrientationOf(source.ViewPerspective).fetchUpwards;
    for (int32_t step = 0; step < rows; ++step) {
        const int32_t fetched = prepared.FetchRow(upwards ? step : rows - 1 - step);
        if (fetched != RESULT_SUCCESS) return fetched;
        const int32_t result = runLength
                                   ? writeEncodedRow(file, prepared.RowBuffer(), rowBytes, request)
                                   : writeRawRow(file, prepared.RowBuffer(), rowBytes);
        if (result != RESULT_SUCCESS) return result;
    }
    return RESULT_SUCCESS;
}

}  // namespace

int32_t SaveTgaImage(SaveRequest& request) {
    if (!isWritableDepth(request.BitsPerPixel)) return RESULT_BAD_BITS_PER_PIXEL;
    // Without its source bitmap or any of the three host functions a save
    // cannot even start; calling through a null one would end the host.
    if (request.Bitmap == nullptr || request.PrepareBitmap == nullptr ||
        request.FetchRow == nullptr || request.ReleaseBitmap == nullptr) {
        return RESULT_BAD_PARAMETER;
    }
    uint32_t flags = request.Flags;
    if (request.BitsPerPixel > 8) flags |= SAVE_FLAG_ABOVE_8BIT;

    const PreparedBitmap prepared(request, flags);
    request.Flags = prepared.Flags();
    if (prepared.Result() < RESULT_SUCCESS) return prepared.Result();
    if (!isWritable(request, prepared)) return RESULT_FAILURE;

    // Declared after the preparation: closed before the host gets it back.
    const OpenedFile file(IoOpen(request.FileName, kCreateForWriting, PERMIT_WRITE));
    if (!file.IsOpen()) return RESULT_CREATE_FAILED;
    const int32_t header =
        WriteHeaderAndColorMap(file.Handle(), *prepared.Bitmap(), request.BitsPerPixel,
                               prepared.Palette(), request.Format == FORMAT_TGA_RLE);
    if (header != RESULT_SUCCESS) return header;
    return writeRows(file.Handle(), request, prepared);
}

}  // namespace tgafilter
