/*
 * Runs the module's loader once over the whole picture and gathers what the pixel checks need.
 * Data is seen from two sides during that one call: the raw bytes the loader reads go through the
 * watched context to the packet scanner, and the rows it delivers go through countRow to the
 * census. The scanner, the watched reads and the target are locals that must outlive the Load
 * call.
 */
#include "host/check/pixel_pass.h"

#include <algorithm>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/tga_format.h>

#include "host/check/watched_reads.h"
#include "host/tga/tga_loader.h"

namespace tgahost {

namespace {

struct PassTarget {
    BitmapDescriptor bitmap{};
    PixelPass* pass;
};

// Finds its state through callbackParam, which RunPixelPass sets to the PassTarget's address.
int32_t FLTAPI countRow(uintptr_t callbackParam, BitmapDescriptor* bitmap, const uint8_t* row,
                        uint32_t /*flags*/, int32_t rowNumber, int32_t rowCount,
                        uintptr_t /*userData*/) {
    PassTarget& target = *reinterpret_cast<PassTarget*>(callbackParam);
    PixelPass& pass = *target.pass;
    // deliveredRows doubles as the next row expected, so rows must come singly and in order from
    // 0. Anything else fails the callback before it can distort the census.
    if (bitmap != &target.bitmap || rowCount != 1 || rowNumber != pass.deliveredRows) {
        return RESULT_FAILURE;
    }
    pass.census.Row(row, rowNumber);
    ++pass.deliveredRows;
    return RESULT_SUCCESS;
}

// fltLoad takes 8, 16, 24 or 32 as the bitmap's depth; rows of other depths
// come in the file's whole bytes anyway.
int32_t requestDepth(uint8_t pixelDepth) {
    // A 15-bit pixel fills 2 bytes and is requested as 16; the clamp keeps odd header depths
    // within 8 to 32.
    return std::clamp(static_cast<int32_t>(TgaBytesOfBits(pixelDepth) * 8), 8, 32);
}

}  // namespace

PixelPass RunPixelPass(const FilterModule& module, const ThreadContext& host,
                       const std::string& path, const TgaDescription& description) {
    const TgaHeader& header = description.facts.header;
    const uint64_t dataOffset = TgaPixelDataOffset(header);
    const uint32_t pixelBytes = TgaBytesOfBits(header.PixelDepth);
    PixelPass pass{RESULT_FAILURE,
                   0,
                   std::nullopt,
                   {},
                   PixelCensus(header, description.showable ? &description.layout : nullptr)};

    RlePacketScanner scanner(dataOffset, pixelBytes, header.Width, header.Height);
    WatchedReads reads(host, [&](uint64_t offset, const uint8_t* bytes, uint32_t count) {
        // The scanner parses packets, so uncompressed bytes must not reach it.
        if (description.runLength) scanner.Take(offset, bytes, count);
    });
    ThreadContext watched = reads.Context();

    PassTarget target;
    target.bitmap.Width = header.Width;
    target.bitmap.Height = header.Height;
    target.bitmap.BitsPerPixel = requestDepth(header.PixelDepth);
    target.pass = &pass;
    ImgForgetPalette(&target.bitmap);
    LoadRequest request =
        TgaRowsRequest(path, target.bitmap, countRow, reinterpret_cast<uintptr_t>(&target), watched,
                       0, header.Height);
    pass.result = module.Load(&request);
    ImgForgetPalette(&target.bitmap);

    if (description.runLength) {
        pass.dataEnd = scanner.DataEnd();
        pass.crossings = scanner.Crossings();
    } else {
        // Widened to 64 bits before multiplying, since 65535 x 65535 pixels of 4 bytes exceed 32
        // bits. The end is set from the file size alone, whatever Load returned, and stays empty
        // when the file is shorter.
        const uint64_t end = dataOffset + uint64_t{header.Width} * header.Height * pixelBytes;
        if (end <= description.facts.fileSize) pass.dataEnd = end;
    }
    return pass;
}

}  // namespace tgahost
