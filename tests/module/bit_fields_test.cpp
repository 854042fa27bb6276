// Colour-map channels of entries narrower than 24 bits, on entries whose
// channels are known: each channel's bits become the top bits of its byte.
#include "module/tga/bit_fields.h"

#include <gtest/gtest.h>

using namespace tgafilter;

#include <cstdint>

TEST(BitFields, EntriesAreLittleEndian) {
    const uint8_t stored[3] = {0x01, 0x02, 0x03};
    // The same three bytes are read at growing lengths, so each result shows that bytes past the
    // count add nothing; a count of 0 gives 0.
    EXPECT_EQ(PackedEntryValue(stored, 0), 0u);
    EXPECT_EQ(PackedEntryValue(stored, 1), 0x01u);
    EXPECT_EQ(PackedEntryValue(stored, 2), 0x0201u);
    EXPECT_EQ(PackedEntryValue(stored, 3), 0x030201u);
}

TEST(BitFields, ChannelsOfKnownEntries) {
    struct Case {
        const char* what;
        uint8_t stored[3];
        uint32_t entryBytes;
        // Kept apart from entryBytes because channels need not fill the entry: three 5-bit
        // channels leave bit 15 of a 2-byte entry unused.
        uint32_t bitsPerChannel;
        uint8_t blue, green, red;  // channels 0, 1, 2
    };
    // Worked example: bytes 0x10, 0x42 make 0x4210, whose three 5-bit groups are each 16; moved up
    // by 8 - 5 = 3 bits, each becomes 128. Full channels therefore stop at 248, not 255, as low
    // bits stay zero.
    const Case cases[] = {
        {"5-5-5 white", {0xFF, 0x7F, 0}, 2, 5, 248, 248, 248},
        {"5-5-5 red", {0x00, 0x7C, 0}, 2, 5, 0, 0, 248},
        {"5-5-5 green", {0xE0, 0x03, 0}, 2, 5, 0, 248, 0},
        {"5-5-5 blue", {0x1F, 0x00, 0}, 2, 5, 248, 0, 0},
        {"5-5-5 halves", {0x10, 0x42, 0}, 2, 5, 128, 128, 128},
        {"bit 15 alone is no channel", {0x00, 0x80, 0}, 2, 5, 0, 0, 0},
        {"8-bit entry, 2 bits a channel", {0x24, 0, 0}, 1, 2, 0, 64, 128},
        {"8-bit entry, bits 6 and 7 ignored", {0xFF, 0, 0}, 1, 2, 192, 192, 192},
        {"3-bit entry, 1 bit a channel", {0x05, 0, 0}, 1, 1, 128, 0, 128},
        {"21-bit entry, 7 bits a channel", {0xFF, 0xFF, 0x1F}, 3, 7, 254, 254, 254},
        {"7 bits a channel across bytes", {0x80, 0x3F, 0x00}, 3, 7, 0, 254, 0},
        {"0 bits a channel", {0xFF, 0xFF, 0xFF}, 3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // All rows share the checks below, so the trace names the failing one.
        SCOPED_TRACE(c.what);
        const uint32_t entry = PackedEntryValue(c.stored, c.entryBytes);
        EXPECT_EQ(PackedChannel(entry, 0, c.bitsPerChannel), c.blue);
        EXPECT_EQ(PackedChannel(entry, 1, c.bitsPerChannel), c.green);
        EXPECT_EQ(PackedChannel(entry, 2, c.bitsPerChannel), c.red);
    }
}
