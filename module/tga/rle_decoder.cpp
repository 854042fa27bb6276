#include "module/tga/rle_decoder.h"

#include <stddef.h>

#include <cstring>

namespace tgafilter {

namespace {

// The words below are laid out for a little-endian machine, as every target is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "pixel patterns assume little-endian words");

// Two words stored at once, by the compiler's vector extension: a 16-byte
// store on every target that has one. Stored through an unaligned pointer
// that may alias anything, as the compiler splits a copy of it into words.
typedef uint64_t WordPair __attribute__((vector_size(16)));
typedef uint64_t UnalignedWordPair __attribute__((vector_size(16), aligned(1), may_alias));

// One pixel of PixelBytes bytes repeated over whole 8-byte words, the fewest
// that also hold whole pixels: one word for 1, 2 and 4 bytes, three for 3.
// Built in registers, so no store of a part of a word is read back whole.
template <uint32_t PixelBytes>
struct PixelPattern {
    static constexpr uint32_t kWords = PixelBytes == 3 ? 3 : 1;
    static constexpr uint32_t kBytes = 8 * kWords;
    uint64_t words[kWords];
    WordPair pairs[kWords];  // the words twice over, two at a time

    explicit PixelPattern(const uint8_t* pixel) {
        uint64_t value = 0;
        for (uint32_t i = 0; i < PixelBytes; ++i) value |= uint64_t{pixel[i]} << (8 * i);
        if (PixelBytes == 3) {
            // Bytes 0-7, 8-15 and 16-23 of the pixel repeated 8 times.
            words[0] = value | value << 24 | value << 48;
            words[kWords - 1] = value >> 8 | value << 16 | value << 40;
            words[kWords / 2] = value >> 16 | value << 8 | value << 32 | value << 56;
        } else {
            for (uint32_t bits = 8 * PixelBytes; bits < 64; bits *= 2) value |= value << bits;
            words[0] = value;
        }
        for (uint32_t i = 0; i < kWords; ++i) {
            pairs[i] = WordPair{words[2 * i % kWords], words[(2 * i + 1) % kWords]};
        }
    }

    void StoreAt(uint8_t* destination) const {
        for (uint32_t i = 0; i < kWords; ++i) std::memcpy(destination + 8 * i, &words[i], 8);
    }

    // The pattern twice over, 2 x kBytes, in 16-byte stores.
    void StoreTwiceAt(uint8_t* destination) const {
        for (uint32_t i = 0; i < kWords; ++i) {
            *reinterpret_cast<UnalignedWordPair*>(destination + 16 * i) = pairs[i];
        }
    }
};

// Fills bytes (a whole number of pixels) with one pixel of PixelBytes bytes
// by storing its pattern over and over; the last store may overlap the one
// before, as every pattern store starts on a pixel boundary.
template <uint32_t PixelBytes>
void fillWithPixel(uint8_t* destination, const uint8_t* pixel, uint32_t bytes) {
    using Pattern = PixelPattern<PixelBytes>;
    if (bytes < Pattern::kBytes) {
        for (uint32_t offset = 0; offset < bytes; offset += PixelBytes) {
            std::memcpy(destination + offset, pixel, PixelBytes);
        }
        return;
    }
    const Pattern pattern(pixel);
    if (bytes < 2 * Pattern::kBytes) {
        pattern.StoreAt(destination);
        pattern.StoreAt(destination + bytes - Pattern::kBytes);
        return;
    }
    uint8_t* const last = destination + bytes - 2 * Pattern::kBytes;
    for (; destination < last; destination += 2 * Pattern::kBytes) {
        pattern.StoreTwiceAt(destination);
    }
    pattern.StoreTwiceAt(last);
}

// Pixels wider than 4 bytes: writes the pixel once, then doubles what is
// written, so a run takes about log2(pixels) copies.
void fillByDoubling(uint8_t* destination, const uint8_t* pixel, uint32_t pixelBytes,
                    uint32_t bytes) {
    std::memcpy(destination, pixel, pixelBytes);
    for (uint32_t filled = pixelBytes; filled < bytes;) {
        const uint32_t chunk = filled < bytes - filled ? filled : bytes - filled;
        std::memcpy(destination + filled, destination, chunk);
        filled += chunk;
    }
}

void fillRun(uint8_t* destination, const uint8_t* pixel, uint32_t pixelBytes, uint32_t bytes) {
    switch (pixelBytes) {
        case 1: fillWithPixel<1>(destination, pixel, bytes); break;
        case 2: fillWithPixel<2>(destination, pixel, bytes); break;
        case 3: fillWithPixel<3>(destination, pixel, bytes); break;
        case 4: fillWithPixel<4>(destination, pixel, bytes); break;
        default: fillByDoubling(destination, pixel, pixelBytes, bytes); break;
    }
}

// Decodes packets straight from the bytes read ahead for as long as the next
// packet lies wholly in them and ends inside the row. Gives the row position
// reached; the caller takes over at a packet that straddles a refill or the
// end of the row.
template <uint32_t PixelBytes>
uint8_t* decodeWholePackets(ReadBuffer& source, uint8_t* row, const uint8_t* rowEnd) {
    const uint8_t* const start = source.Unread();
    const uint8_t* const end = start + source.UnreadBytes();
    const uint8_t* packet = start;
    while (packet < end) {
        const uint8_t header = *packet;
        const uint32_t bytes = ((header & TGA_PACKET_COUNT_MASK) + 1u) * PixelBytes;
        if (bytes > static_cast<size_t>(rowEnd - row)) break;
        const bool run = (header & TGA_RUN_PACKET) != 0;
        const uint32_t packetBytes = 1 + (run ? PixelBytes : bytes);
        if (packetBytes > static_cast<size_t>(end - packet)) break;
        if (run) {
            fillWithPixel<PixelBytes>(row, packet + 1, bytes);
        } else {
            std::memmove(row, packet + 1, bytes);
        }
        packet += packetBytes;
        row += bytes;
    }
    source.Skip(static_cast<uint32_t>(packet - start));
    return row;
}

}  // namespace

bool RleDecoder::DecodeRow(uint8_t* row, uint32_t width) {
    // A row of width 0 takes no packet header. At most 65535 pixels of 32 bytes.
    const uint8_t* const rowEnd = row + width * bytesPerPixel_;
    while (row < rowEnd) {
        if (packetPixelsLeft_ == 0) {
            row = decodeBufferedPackets(row, rowEnd);
            if (row == rowEnd) break;
            if (!startPacket()) return false;
        }
        const uint32_t rowPixelsLeft = static_cast<uint32_t>(rowEnd - row) / bytesPerPixel_;
        const uint32_t pixels =
            packetPixelsLeft_ < rowPixelsLeft ? packetPixelsLeft_ : rowPixelsLeft;
        // At most 128 pixels of 32 bytes: no overflow.
        const uint32_t bytes = pixels * bytesPerPixel_;
        if (runPacket_) {
            fillRun(row, runValue_, bytesPerPixel_, bytes);
        } else if (!source_.CopyTo(row, bytes)) {
            return false;
        }
        packetPixelsLeft_ -= pixels;
        row += bytes;
    }
    return true;
}

uint8_t* RleDecoder::decodeBufferedPackets(uint8_t* row, const uint8_t* rowEnd) {
    switch (bytesPerPixel_) {
        case 1: return decodeWholePackets<1>(source_, row, rowEnd);
        case 2: return decodeWholePackets<2>(source_, row, rowEnd);
        case 3: return decodeWholePackets<3>(source_, row, rowEnd);
        case 4: return decodeWholePackets<4>(source_, row, rowEnd);
        default: return row;  // wider pixels take the general path only
    }
}

// The general path: reads the packet header and run value through CopyTo,
// refilling wherever they are split.
bool RleDecoder::startPacket() {
    uint8_t header;
    if (!source_.CopyTo(&header, 1)) return false;
    runPacket_ = (header & TGA_RUN_PACKET) != 0;
    packetPixelsLeft_ = (header & TGA_PACKET_COUNT_MASK) + 1u;
    return !runPacket_ || source_.CopyTo(runValue_, bytesPerPixel_);
}

}  // namespace tgafilter
