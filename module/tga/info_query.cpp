// The information query: describes an open file from its 18 header bytes.
#include <cstring>

#include "module/support/redirected_io.h"
#include "module/tga/header.h"
#include "module/tga/operations.h"

namespace tgafilter {

namespace {

const char kRunLengthName[] = "Run Length";
static_assert(sizeof kRunLengthName <= COMPRESSION_NAME_CAPACITY, "compression name fits");

}  // namespace

int32_t QueryTgaInfo(const InfoRequest& request) {
    // Without a record to fill there is nothing to describe the file in.
    if (request.Info == nullptr) return RESULT_BAD_PARAMETER;
    IoSeek(request.FileHandle, 0, SEEK_FROM_START);
    uint8_t bytes[TGA_HEADER_BYTES];
    if (IoRead(request.FileHandle, bytes, TGA_HEADER_BYTES) != TGA_HEADER_BYTES) {
        // Where fltLoad says RESULT_READ_FAILED (docs/host-guide.md, "Kept for hosts").
        return RESULT_FAILURE;
    }
    TgaHeader header = TgaParseHeader(bytes);
    const int32_t validation = ValidateTgaHeader(header);
    if (validation != RESULT_SUCCESS) return validation;
    // Unsupported depths and over-wide rows are plain refusals.
    if (!TgaInfoDescribes(&header)) return RESULT_FAILURE;

    // Every test is behind us: a refused file leaves FileInfo as it came.
    FileInfo& info = *request.Info;
    info.Format = TgaIsRunLengthType(header.ImageType) ? FORMAT_TGA_RLE : FORMAT_TGA;
    info.Width = header.Width;
    info.Height = header.Height;
    info.BitsPerPixel = header.PixelDepth;
    info.ColorOrder = TgaColorOrder(header);
    info.ViewPerspective = TgaViewOfDescriptor(header.ImageDescriptor);
    const uint32_t bitsPerRow =
        static_cast<uint32_t>(info.BitsPerPixel) * static_cast<uint32_t>(info.Width);
    info.ImageSize = (bitsPerRow + 31) / 32 * 4 * static_cast<uint32_t>(info.Height);
    if (TgaIsRunLengthType(header.ImageType))
        std::memcpy(info.Compression, kRunLengthName, sizeof kRunLengthName);
    if (info.BitsPerPixel == 16) info.Flags |= INFO_FLAG_16BIT;
    return RESULT_SUCCESS;
}

}  // namespace tgafilter
