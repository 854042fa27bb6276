#include "tga/rle_decoder.h"

#include <cstring>

bool RleDecoder::DecodeRow(uint8_t* row, uint32_t width) {
    // A row of width 0 takes no packet header.
    uint32_t pixelsLeft = width;
    while (pixelsLeft > 0) {
        if (packetPixelsLeft_ == 0 && !startPacket()) return false;
        const uint32_t pixels = packetPixelsLeft_ < pixelsLeft ? packetPixelsLeft_ : pixelsLeft;
        // At most 128 pixels of 32 bytes: no overflow.
        const uint32_t bytes = pixels * bytesPerPixel_;
        if (runPacket_) {
            fillRun(row, pixels);
        } else if (!source_.CopyTo(row, bytes)) {
            return false;
        }
        packetPixelsLeft_ -= pixels;
        pixelsLeft -= pixels;
        row += bytes;
    }
    return true;
}

bool RleDecoder::startPacket() {
    uint8_t header;
    if (!source_.CopyTo(&header, 1)) return false;
    runPacket_ = (header & kTgaRunPacket) != 0;
    packetPixelsLeft_ = (header & kTgaPacketCountMask) + 1u;
    return !runPacket_ || source_.CopyTo(runValue_, bytesPerPixel_);
}

// Writes the run value once, then doubles what is written, so a run of n
// pixels takes about log2(n) copies rather than one per pixel.
void RleDecoder::fillRun(uint8_t* destination, uint32_t pixels) const {
    const uint32_t total = pixels * bytesPerPixel_;
    if (total == 0) return;
    std::memcpy(destination, runValue_, bytesPerPixel_);
    for (uint32_t filled = bytesPerPixel_; filled < total;) {
        const uint32_t chunk = filled < total - filled ? filled : total - filled;
        std::memcpy(destination + filled, destination, chunk);
        filled += chunk;
    }
}
