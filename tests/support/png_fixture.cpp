/*
 * Builds PNG files byte by byte, with zlib supplying the compression and the checksums. The two
 * fixture functions put a filter byte before each row of samples, in plain order or pass by pass,
 * and pngOf compresses the result and wraps it in chunks. WithDeclaredSize works on a finished
 * file and patches its header in place. Callers must pass as many sample bytes as the size and
 * format call for, since the rows are read without a length check.
 */
#include "tests/support/png_fixture.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace {

// Writes the high byte first, as PNG integers are stored: 0x01020304 becomes 01 02 03 04.
void appendWord(Bytes& out, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
}

int samplesPerPixel(uint8_t colorType) {
    switch (colorType) {
        case kPngRgb: return 3;
        case kPngGreyAlpha: return 2;
        case kPngRgba: return 4;
        default: return 1;
    }
}

}  // namespace

void AppendPngChunk(Bytes& png, const char* type, const Bytes& data) {
    appendWord(png, static_cast<uint32_t>(data.size()));
    // The CRC covers type and data but the length counts the data alone, so the two are joined
    // only after the length is written.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    appendWord(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

namespace {

// A PNG of the given header fields around image data before compression.
Bytes pngOf(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, bool interlaced,
            const Bytes& filtered, const Bytes& palette, const Bytes& transparency) {
    // compressBound gives the worst case; compress then stores the real size in the same variable,
    // and the resize below cuts off the unused tail.
    uLongf compressedSize = compressBound(static_cast<uLong>(filtered.size()));
    Bytes compressed(compressedSize);
    compress(compressed.data(), &compressedSize, filtered.data(),
             static_cast<uLong>(filtered.size()));
    compressed.resize(compressedSize);

    Bytes header;
    appendWord(header, width);
    appendWord(header, height);
    // The two zeros are the compression and filter methods, the only ones PNG defines. With width
    // and height this makes IHDR's 13 bytes.
    header.insert(header.end(), {bitDepth, colorType, 0, 0, static_cast<uint8_t>(interlaced)});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendPngChunk(png, "IHDR", header);
    // The order matters: PNG wants PLTE before tRNS, and both before IDAT.
    if (!palette.empty()) AppendPngChunk(png, "PLTE", palette);
    if (!transparency.empty()) AppendPngChunk(png, "tRNS", transparency);
    AppendPngChunk(png, "IDAT", compressed);
    AppendPngChunk(png, "IEND", {});
    return png;
}

}  // namespace

Bytes PngFixture(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                 const Bytes& rows, const Bytes& palette, const Bytes& transparency) {
    // Rows start on a byte boundary, so the bits are rounded up: 3 palette pixels of 4 bits are 12
    // bits, and (12 + 7) / 8 gives 2 bytes.
    const std::size_t rowBytes =
        (std::size_t{width} * samplesPerPixel(colorType) * bitDepth + 7) / 8;
    Bytes filtered;
    for (uint32_t y = 0; y < height; ++y) {
        filtered.push_back(0);  // filter type None
        const auto row = rows.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        filtered.insert(filtered.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return pngOf(width, height, bitDepth, colorType, false, filtered, palette, transparency);
}

Bytes InterlacedPngFixture(uint32_t width, uint32_t height, uint8_t colorType, const Bytes& rows) {
    // Adam7: each pass's first column and row, and its steps across and down.
    const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const std::size_t pixelBytes = static_cast<std::size_t>(samplesPerPixel(colorType));
    Bytes filtered;
    // In a 3 x 3 image the first pass takes pixel (0,0), the second starts at column 4 and is
    // skipped, and the third starts at row 4 and has no rows. The other four take 1, 2, 2 and 3
    // pixels, which makes 9 in all.
    for (const auto& pass : passes) {
        if (pass[0] >= width) continue;  // a pass without columns has no rows either
        for (uint32_t y = pass[1]; y < height; y += pass[3]) {
            // Each row of a pass has its own filter byte, here 0 for None.
            filtered.push_back(0);
            for (uint32_t x = pass[0]; x < width; x += pass[2]) {
                const auto pixel =
                    rows.begin() + static_cast<std::ptrdiff_t>((y * width + x) * pixelBytes);
                filtered.insert(filtered.end(), pixel,
                                pixel + static_cast<std::ptrdiff_t>(pixelBytes));
            }
        }
    }
    return pngOf(width, height, 8, colorType, true, filtered, {}, {});
}

Bytes WithDeclaredSize(Bytes png, uint32_t width, uint32_t height) {
    // The signature, then IHDR's length and type, its 13 bytes and its CRC.
    constexpr std::size_t kType = 12, kData = 16, kCrc = 29;
    Bytes fields;
    appendWord(fields, width);
    appendWord(fields, height);
    std::copy(fields.begin(), fields.end(), png.begin() + kData);
    Bytes crc;
    // Computed after the new size is copied in, over the 17 bytes of type and data; the old CRC
    // would make a reader reject the header before looking at the size.
    appendWord(crc, static_cast<uint32_t>(crc32(0, &png[kType], kCrc - kType)));
    std::copy(crc.begin(), crc.end(), png.begin() + kCrc);
    return png;
}

Bytes BigEndianSamples(const std::vector<uint16_t>& samples) {
    Bytes bytes;
    for (const uint16_t sample : samples) {
        bytes.push_back(static_cast<uint8_t>(sample >> 8));
        bytes.push_back(static_cast<uint8_t>(sample));
    }
    return bytes;
}
