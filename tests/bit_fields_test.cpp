// Colour-map channels of entries narrower than 24 bits: taking a channel's
// bits one at a time and reversing them gives the same byte as a plain shift
// and mask, for every channel width, channel and field value.
#include <gtest/gtest.h>

#include <cstdint>

#include "tga/bit_fields.h"

namespace {

// Channel `channel` of an entry of three bitsPerChannel-bit fields, stored
// little-endian, as the top bits of a byte.
uint8_t shiftAndMask(uint32_t entry, uint32_t channel, uint32_t bitsPerChannel) {
    const uint32_t field = (entry >> (channel * bitsPerChannel)) & ((1u << bitsPerChannel) - 1);
    return static_cast<uint8_t>(field << (8 - bitsPerChannel));
}

uint8_t reversedTwice(uint32_t entry, uint32_t channel, uint32_t bitsPerChannel) {
    const uint8_t stored[3] = {static_cast<uint8_t>(entry), static_cast<uint8_t>(entry >> 8),
                               static_cast<uint8_t>(entry >> 16)};
    uint8_t field;
    ExtractBits(stored, channel * bitsPerChannel, bitsPerChannel, &field);
    return ReverseBits(field);
}

}  // namespace

// Every value of the three fields, with the bits above them all clear and all
// set: entries of 1 to 23 bits have 0 to 7 bits per channel.
TEST(BitFields, ReversingTwiceEqualsShiftAndMaskForEveryField) {
    for (uint32_t bitsPerChannel = 0; bitsPerChannel < 8; ++bitsPerChannel) {
        const uint32_t fieldBits = 3 * bitsPerChannel;
        const uint32_t above = 0xFFFFFFu & ~((1u << fieldBits) - 1);
        uint32_t mismatches = 0;
        for (uint32_t fields = 0; fields < (1u << fieldBits); ++fields) {
            for (uint32_t entry : {fields, fields | above}) {
                for (uint32_t channel = 0; channel < 3; ++channel) {
                    if (reversedTwice(entry, channel, bitsPerChannel) !=
                        shiftAndMask(entry, channel, bitsPerChannel)) {
                        ++mismatches;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << bitsPerChannel << " bits per channel";
    }
}
