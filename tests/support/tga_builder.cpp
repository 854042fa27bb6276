/*
 * Turns the fields of a TgaFile into bytes, low byte first. Build appends the variable parts to
 * Header's bytes without checking them against the header fields, so a test can declare sizes that
 * its data does not match. Put16 and Put32 overwrite bytes that must already exist, and
 * TgaFooterBytes uses them on a zeroed buffer.
 */
#include "tests/support/tga_builder.h"

#include <cstring>

#include <tgafilter/tga_format.h>

namespace {
void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
}  // namespace

Bytes TgaFile::Header() const {
    Bytes out;
    // Just the low 8 bits are kept: an ID of 256 bytes is declared as 0, yet Build still writes it
    // whole.
    out.push_back(static_cast<uint8_t>(imageId.size()));
    out.push_back(colorMapType);
    out.push_back(imageType);
    put16(out, firstEntryIndex);
    put16(out, colorMapLength);
    out.push_back(colorMapEntrySize);
    put16(out, xOrigin);
    put16(out, yOrigin);
    put16(out, width);
    put16(out, height);
    out.push_back(pixelDepth);
    out.push_back(imageDescriptor);
    return out;
}

Bytes TgaFile::Build() const {
    Bytes out = Header();
    out.insert(out.end(), imageId.begin(), imageId.end());
    out.insert(out.end(), colorMap.begin(), colorMap.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

void Put16(Bytes& bytes, std::size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The low half goes first: 0x11223344 at offset 0 becomes 44 33 22 11.
void Put32(Bytes& bytes, std::size_t offset, uint32_t value) {
    Put16(bytes, offset, static_cast<uint16_t>(value));
    Put16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

Bytes TgaFooterBytes(uint32_t extensionOffset, uint32_t developerOffset) {
    Bytes bytes(TGA_FOOTER_BYTES, 0);
    Put32(bytes, TGA_FOOTER_EXTENSION_OFFSET, extensionOffset);
    Put32(bytes, TGA_FOOTER_DEVELOPER_OFFSET, developerOffset);
    std::memcpy(bytes.data() + TGA_FOOTER_SIGNATURE_OFFSET, TGA_FOOTER_SIGNATURE,
                TGA_FOOTER_SIGNATURE_BYTES);
    return bytes;
}
