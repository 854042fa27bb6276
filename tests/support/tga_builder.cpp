#include "tests/support/tga_builder.h"

namespace {
void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
}  // namespace

Bytes TgaFile::Header() const {
    Bytes out;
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
