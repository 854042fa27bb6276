// Channels of colour-map entries narrower than a byte per channel.
#ifndef TGAFILTER_TGA_BIT_FIELDS_H
#define TGAFILTER_TGA_BIT_FIELDS_H

#include <stdint.h>

namespace tgafilter {

// The first entryBytes (at most 3) bytes of a stored entry, little-endian.
inline uint32_t PackedEntryValue(const uint8_t* stored, uint32_t entryBytes) {
    uint32_t value = 0;
    for (uint32_t i = entryBytes; i > 0; --i) value = (value << 8) | stored[i - 1];
    return value;
}

// Field `channel` of bitsPerChannel bits (0 to 7), counted from bit 0 of the
// entry, as the top bits of a byte: a 5-bit 31 becomes 248, the low bits stay 0.
inline uint8_t PackedChannel(uint32_t entry, uint32_t channel, uint32_t bitsPerChannel) {
    const uint32_t field = (entry >> (channel * bitsPerChannel)) & ((1u << bitsPerChannel) - 1);
    return static_cast<uint8_t>(field << (8 - bitsPerChannel));
}

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_BIT_FIELDS_H
