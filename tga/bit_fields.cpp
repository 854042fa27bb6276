/*
 * Reverses bit order, either for a run of bits that may start inside a byte or for one byte
 * through a compile-time table.
 */
#include "tga/bit_fields.h"

namespace {

struct BitReversalTable {
    uint8_t reversed[256];
};

constexpr BitReversalTable makeBitReversalTable() {
    BitReversalTable table{};
    for (uint32_t value = 0; value < 256; ++value) {
        uint32_t reversed = 0;
        for (uint32_t bit = 0; bit < 8; ++bit) reversed |= ((value >> bit) & 1u) << (7 - bit);
        table.reversed[value] = static_cast<uint8_t>(reversed);
    }
    return table;
}

constexpr BitReversalTable kBitReversal = makeBitReversalTable();
static_assert(kBitReversal.reversed[0x01] == 0x80 && kBitReversal.reversed[0x1F] == 0xF8,
              "bit 0 becomes bit 7");

}  // namespace

void ExtractBits(const uint8_t* source, uint32_t bitOffset, uint32_t bitCount, uint8_t* destination) {
    source += bitOffset / 8;
    uint32_t sourceBit = bitOffset % 8;
    uint32_t bitsInByte = 0;
    *destination = 0;
    for (uint32_t taken = 0; taken < bitCount; ++taken) {
        // Moves on only when another bit needs room, so 8 bits never touch a second destination
        // byte.
        if (bitsInByte == 8) {
            *++destination = 0;
            bitsInByte = 0;
        }
        // The first bit read ends highest: 3 bits of 0x01 from offset 0 arrive as 1, 0, 0 and give
        // 4.
        const uint8_t bit = (*source >> sourceBit) & 1u;
        *destination = static_cast<uint8_t>((*destination << 1) | bit);
        ++bitsInByte;
        if (++sourceBit == 8) {
            ++source;
            sourceBit = 0;
        }
    }
}

uint8_t ReverseBits(uint8_t byte) { return kBitReversal.reversed[byte]; }
