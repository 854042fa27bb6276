// The load operation: opens a TGA file, builds the target bitmap's palette and
// hands the pixel rows to the host one at a time, as the file stores them.
#include "module/support/kernel_block.h"
#include "module/support/redirected_io.h"
#include "module/tga/header.h"
#include "module/tga/operations.h"
#include "module/tga/palette.h"
#include "module/tga/read_buffer.h"
#include "module/tga/rle_decoder.h"

namespace tgafilter {

namespace {

// Run-length data is read ahead through 2 to 8 KiB whatever the host asks;
// when memory is short the block is halved down to this floor.
constexpr uint32_t kRunLengthReadMin = 2048;
constexpr uint32_t kRunLengthReadMax = 8192;
constexpr uint32_t kRunLengthReadFloor = 128;

// The row buffer holds a few pixels more than the wider row.
constexpr uint64_t kRowSlackPixels = 4;

constexpr int64_t kLargestSeekStep = INT32_MAX;

struct RowRange {
    int32_t start;
    int32_t end;  // one past the last row delivered
};

bool acceptedTargetDepth(int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: return true;
        default: return false;
    }
}

int32_t readHeader(int32_t file, TgaHeader& header) {
    uint8_t bytes[TGA_HEADER_BYTES];
    if (IoRead(file, bytes, TGA_HEADER_BYTES) != TGA_HEADER_BYTES) {
        // Where fltInfo gives a plain RESULT_FAILURE (docs/host-guide.md, "Kept for hosts").
        return RESULT_READ_FAILED;
    }
    header = TgaParseHeader(bytes);
    if (ValidateTgaHeader(header) != RESULT_SUCCESS) return RESULT_BAD_FORMAT;
    // Pixels of no bits would make every row empty: such a file holds no image.
    return header.PixelDepth == 0 ? RESULT_BAD_FORMAT : RESULT_SUCCESS;
}

// The image ID is read to get past it; its text is of no use to a load.
int32_t readImageId(int32_t file, const TgaHeader& header) {
    if (header.IdLength == 0) return RESULT_SUCCESS;
    uint8_t id[UINT8_MAX];
    return IoRead(file, id, header.IdLength) == header.IdLength ? RESULT_SUCCESS
                                                                : RESULT_READ_FAILED;
}

// Room for the deeper and the wider of the file row and the bitmap row. The
// product needs 64 bits: a bitmap may claim any width.
uint64_t rowBufferBytes(const TgaHeader& header, const BitmapDescriptor& bitmap) {
    const uint64_t bits = bitmap.BitsPerPixel > header.PixelDepth
                              ? static_cast<uint64_t>(bitmap.BitsPerPixel)
                              : header.PixelDepth;
    const uint64_t pixels =
        bitmap.Width > header.Width ? static_cast<uint64_t>(bitmap.Width) : header.Width;
    return TgaBytesOfBits(bits) * (pixels + kRowSlackPixels);
}

// Takes the run-length read block; gives its size, or 0 when not even the
// floor can be had.
uint32_t takeRunLengthReadBlock(KernelBlock& block, uint32_t requested) {
    uint32_t size = requested < kRunLengthReadMin   ? kRunLengthReadMin
                    : requested > kRunLengthReadMax ? kRunLengthReadMax
                                                    : requested;
    while (!block.Reset(size)) {
        size /= 2;
        if (size < kRunLengthReadFloor) return 0;
    }
    return size;
}

// The stored rows an uncompressed load delivers, by the band rule
// (TgaBandStoredStart). False when rows are wanted that lie outside the image.
bool wantedStoredRows(const LoadRequest& request, int32_t view, uint16_t height, RowRange& range) {
    range = RowRange{0, 0};
    if (request.RowCount <= 0) return true;
    const int64_t count = request.RowCount;
    const int64_t start = TgaBandStoredStart(view, height, request.FirstRow, count);
    if (start < 0 || start + count > height) return false;
    range = RowRange{static_cast<int32_t>(start), static_cast<int32_t>(start + count)};
    return true;
}

// Moves forward in steps that each fit a 32-bit offset: a band deep inside a
// large file may lie beyond 2 GiB.
void seekForward(int32_t file, uint64_t offset) {
    while (offset > 0) {
        const uint64_t step = offset < kLargestSeekStep ? offset : kLargestSeekStep;
        IoSeek(file, static_cast<int32_t>(step), SEEK_FROM_CURRENT);
        offset -= step;
    }
}

uint32_t rowFlags(const RowRange& range, int32_t row, bool compressed) {
    uint32_t flags = ROW_BASE;
    if (row == range.start) flags |= ROW_FIRST;
    if (row == range.end - 1) flags |= ROW_LAST;
    if (!compressed) flags |= ROW_UNCOMPRESSED;
    return flags;
}

// Everything a load readies before the first row.
struct LoadPlan {
    TgaHeader header;
    RowRange range;  // the stored rows to deliver
    KernelBlock rowBuffer;
    KernelBlock readBlock;
    uint32_t readCapacity = 0;
};

// Reads the header, the image ID and the palette, sets the bitmap's view and
// colour order, takes the two blocks and moves the file to the first row to
// deliver.
int32_t prepareLoad(const LoadRequest& request, int32_t file, LoadPlan& plan) {
    TgaHeader& header = plan.header;
    BitmapDescriptor& bitmap = *request.Bitmap;
    const int32_t headerRead = readHeader(file, header);
    if (headerRead != RESULT_SUCCESS) return headerRead;
    const int32_t idRead = readImageId(file, header);
    if (idRead != RESULT_SUCCESS) return idRead;
    uint32_t mapBytes = 0;
    const int32_t paletteRead = LoadPalette(file, header, bitmap, mapBytes);
    if (paletteRead != RESULT_SUCCESS) return paletteRead;

    // The file is already at the pixel data; the seek stays (docs/host-guide.md, "Kept for hosts").
    IoSeek(file, static_cast<int32_t>(TGA_HEADER_BYTES + header.IdLength + mapBytes),
           SEEK_FROM_START);
    const int32_t view = TgaViewOfDescriptor(header.ImageDescriptor);
    bitmap.ViewPerspective = view;
    bitmap.ColorOrder = TgaColorOrder(header);

    const uint64_t rowBytes = rowBufferBytes(header, bitmap);
    if (rowBytes > UINT32_MAX || !plan.rowBuffer.Take(static_cast<uint32_t>(rowBytes))) {
        return RESULT_NO_MEMORY;
    }
    // Run-length files always deliver every row; uncompressed ones the band asked for.
    // No read-ahead block is a plain RESULT_FAILURE (docs/host-guide.md, "Kept for hosts").
    plan.range = RowRange{0, header.Height};
    if (TgaIsRunLengthType(header.ImageType)) {
        plan.readCapacity = takeRunLengthReadBlock(plan.readBlock, request.BufferSize);
        return plan.readCapacity == 0 ? RESULT_FAILURE : RESULT_SUCCESS;
    }
    plan.readCapacity = request.BufferSize;
    if (!plan.readBlock.Reset(plan.readCapacity)) return RESULT_FAILURE;
    if (!wantedStoredRows(request, view, header.Height, plan.range)) return RESULT_BAD_PARAMETER;
    if (plan.range.start < plan.range.end) {
        const uint32_t fileRowBytes = TgaBytesOfBits(header.PixelDepth) * header.Width;
        seekForward(file, static_cast<uint64_t>(plan.range.start) * fileRowBytes);
    }
    return RESULT_SUCCESS;
}

// Reads the planned rows one at a time and hands each to the row callback.
int32_t deliverRows(const LoadRequest& request, int32_t file, const LoadPlan& plan) {
    const TgaHeader& header = plan.header;
    const bool compressed = TgaIsRunLengthType(header.ImageType);
    const uint32_t bytesPerPixel = TgaBytesOfBits(header.PixelDepth);
    const uint32_t fileRowBytes = bytesPerPixel * header.Width;  // at most 32 x 65535
    ReadBuffer source(file, plan.readBlock.Bytes(), plan.readCapacity);
    RleDecoder decoder(source, bytesPerPixel);
    uint8_t* const row = plan.rowBuffer.Bytes();
    const RowRange& range = plan.range;
    for (int32_t current = range.start; current < range.end; ++current) {
        const bool filled =
            compressed ? decoder.DecodeRow(row, header.Width) : source.CopyTo(row, fileRowBytes);
        if (!filled) return RESULT_READ_FAILED;
        const int32_t delivered = request.RowCallback(request.CallbackParam, request.Bitmap, row,
                                                      rowFlags(range, current, compressed),
                                                      current - range.start, 1, request.UserData);
        if (delivered != RESULT_SUCCESS) return delivered;
    }
    return RESULT_SUCCESS;
}

}  // namespace

int32_t LoadTgaImage(const LoadRequest& request) {
    // Without a target bitmap or a callback there is nothing to load into.
    if (request.Bitmap == nullptr || request.RowCallback == nullptr) return RESULT_BAD_PARAMETER;
    if (!acceptedTargetDepth(request.Bitmap->BitsPerPixel)) return RESULT_BAD_BITS_PER_PIXEL;
    if (request.FileName == nullptr) return RESULT_NO_FILE_NAME;
    const OpenedFile file(IoOpen(request.FileName, OPEN_READ_ONLY, PERMIT_READ));
    if (!file.IsOpen()) return RESULT_OPEN_FAILED;
    // Declared after the file: its blocks go back to the kernel before the file is closed.
    LoadPlan plan;
    const int32_t prepared = prepareLoad(request, file.Handle(), plan);
    if (prepared != RESULT_SUCCESS) return prepared;
    return deliverRows(request, file.Handle(), plan);
}

}  // namespace tgafilter
