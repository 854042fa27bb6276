#include "module/tga/rle_encoder.h"

#include "module/support/kernel_block.h"
#include "module/support/redirected_io.h"
#include "module/tga/header.h"
#include "module/tga/rle_packets.h"

namespace tgafilter {

int32_t EncodeRleRow(int32_t file, const uint8_t* row, uint8_t* output, uint32_t rowBytes,
                     uint32_t bitsPerPixel) {
    const uint32_t pixelBytes = bitsPerPixel / 8;
    const uint32_t pixelCount = rowBytes / pixelBytes;

    // Three scratch blocks per row that the encoding, reading the row in
    // place, does not use (docs/host-guide.md, "Kept for hosts").
    const KernelBlock current(pixelBytes);
    if (!current.IsHeld()) return RESULT_NO_MEMORY;
    const KernelBlock previous(pixelBytes);
    if (!previous.IsHeld()) return RESULT_NO_MEMORY;
    const KernelBlock raw(rowBytes);
    if (!raw.IsHeld()) return RESULT_NO_MEMORY;

    // Depths 8, 16, 24 and 32: pixels of 1 to 4 bytes.
    const uint32_t length = EncodeRlePackets(row, pixelCount, pixelBytes, output);

    const int32_t written = IoWrite(file, output, length);
    return written >= 0 && static_cast<uint32_t>(written) == length ? RESULT_SUCCESS
                                                                    : RESULT_WRITE_FAILED;
}

}  // namespace tgafilter
