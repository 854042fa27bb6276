// The information query: describes an open file from its 18 header bytes.
#include <cstring>

#include "support/redirected_io.h"
#include "tga/header.h"
#include "tga/operations.h"

namespace {

const char kRunLengthName[] = "Run Length";
static_assert(sizeof kRunLengthName <= COMPRESSION_NAME_CAPACITY, "compression name fits");

// The only depths the query accepts, each with its widest row: at most
// 64000 bytes.
struct WidthLimit {
    uint8_t pixelDepth;
    uint16_t maxWidth;
};
constexpr WidthLimit kWidthLimits[] = {{8, 64000}, {16, 32000}, {24, 20000}, {32, 16000}};

bool widthWithinLimit(uint8_t pixelDepth, uint16_t width) {
    for (const WidthLimit& limit : kWidthLimits) {
        if (limit.pixelDepth == pixelDepth) return width <= limit.maxWidth;
    }
    return false;
}

}  // namespace

int32_t QueryTgaInfo(const InfoRequest& request) {
    // Without a record to fill there is nothing to describe the file in.
    if (request.Info == nullptr) return RESULT_BAD_PARAMETER;
    IoSeek(request.FileHandle, 0, SEEK_FROM_START);
    uint8_t bytes[kTgaHeaderBytes];
    if (IoRead(request.FileHandle, bytes, kTgaHeaderBytes) != static_cast<int32_t>(kTgaHeaderBytes)) {
        // A plain refusal, where fltLoad says RESULT_READ_FAILED: hosts tell the two apart.
        return RESULT_FAILURE;
    }
    TgaHeader header = ParseTgaHeader(bytes);
    const int32_t validation = ValidateTgaHeader(header);
    if (validation != RESULT_SUCCESS) return validation;
    // Unsupported depths and over-wide rows are plain refusals.
    if (!widthWithinLimit(header.PixelDepth, header.Width)) return RESULT_FAILURE;

    // Every test is behind us: a refused file leaves FileInfo as it came.
    FileInfo& info = *request.Info;
    info.Format = IsRunLengthImage(header) ? FORMAT_TGA_RLE : FORMAT_TGA;
    info.Width = header.Width;
    info.Height = header.Height;
    info.BitsPerPixel = header.PixelDepth;
    info.ColorOrder = TgaColorOrder(header);
    info.ViewPerspective = TgaViewPerspective(header.ImageDescriptor);
    const uint32_t bitsPerRow = static_cast<uint32_t>(info.BitsPerPixel) * static_cast<uint32_t>(info.Width);
    info.ImageSize = (bitsPerRow + 31) / 32 * 4 * static_cast<uint32_t>(info.Height);
    if (IsRunLengthImage(header)) std::memcpy(info.Compression, kRunLengthName, sizeof kRunLengthName);
    if (info.BitsPerPixel == 16) info.Flags |= INFO_FLAG_16BIT;
    return RESULT_SUCCESS;
}
