// Bit fields of colour-map entries narrower than a byte per channel.
#ifndef TGAFILTER_TGA_BIT_FIELDS_H
#define TGAFILTER_TGA_BIT_FIELDS_H

#include <stdint.h>

// Takes bitCount bits from source, starting bitOffset bits in and going from
// bit 0 towards bit 7 of each byte, and shifts each one into destination from
// the right, eight to a byte. The first bit taken ends up most significant, so
// a field of k bits comes out reversed in the low k bits of its byte. A count
// of 0 leaves one destination byte, at 0.
void ExtractBits(const uint8_t* source, uint32_t bitOffset, uint32_t bitCount, uint8_t* destination);

// The byte with its eight bits in reverse order. After ExtractBits of k bits it
// gives the field's value shifted left by 8 - k.
uint8_t ReverseBits(uint8_t byte);

#endif  // TGAFILTER_TGA_BIT_FIELDS_H
