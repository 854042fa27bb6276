// Colour-map channels of entries narrower than 24 bits: the plain shift and
// mask gives the same byte as taking a channel's bits one at a time and
// reversing them, for every channel width, channel and field value.
#include <gtest/gtest.h>

#include <cstdint>

#include "tga/bit_fields.h"

namespace {

// The channel taken bit by bit from bit 0 of each byte upwards, each bit
// shifted in from the right, and the byte's eight bits then reversed.
uint8_t reversedTwice(const uint8_t (&stored)[3], uint32_t channel, uint32_t bitsPerChannel) {
    uint32_t taken = 0;
    for (uint32_t i = 0; i < bitsPerChannel; ++i) {
        const uint32_t bit = channel * bitsPerChannel + i;
        taken = (taken << 1) | ((stored[bit / 8] >> (bit % 8)) & 1u);
    }
    uint32_t reversed = 0;
    for (uint32_t bit = 0; bit < 8; ++bit) reversed |= ((taken >> bit) & 1u) << (7 - bit);
    return static_cast<uint8_t>(reversed);
}

}  // namespace

// Every value of the three fields, with the bits above them all clear and all
// set: entries of 1 to 23 bits have 0 to 7 bits per channel.
TEST(BitFields, ShiftAndMaskEqualsReversingTwiceForEveryField) {
    for (uint32_t bitsPerChannel = 0; bitsPerChannel < 8; ++bitsPerChannel) {
        const uint32_t fieldBits = 3 * bitsPerChannel;
        const uint32_t above = 0xFFFFFFu & ~((1u << fieldBits) - 1);
        uint32_t mismatches = 0;
        for (uint32_t fields = 0; fields < (1u << fieldBits); ++fields) {
            for (uint32_t entry : {fields, fields | above}) {
                const uint8_t stored[3] = {static_cast<uint8_t>(entry),
                                           static_cast<uint8_t>(entry >> 8),
                                           static_cast<uint8_t>(entry >> 16)};
                const uint32_t packed = PackedEntryValue(stored, 3);
                for (uint32_t channel = 0; channel < 3; ++channel) {
                    if (PackedChannel(packed, channel, bitsPerChannel) !=
                        reversedTwice(stored, channel, bitsPerChannel)) {
                        ++mismatches;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << bitsPerChannel << " bits per channel";
    }
}
