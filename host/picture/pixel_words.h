// RGBA and BGRA pixels as 32-bit words, for converting whole rows a word at
// a time: the two orders differ only in where red and blue lie, so one swap
// turns either into the other.
#ifndef TGAHOST_PIXEL_WORDS_H
#define TGAHOST_PIXEL_WORDS_H

#include <cstdint>
#include <cstring>

// The words are read and written on a little-endian machine, as every target is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words assume little-endian");

// Byte 3 of a pixel word: alpha in both orders.
constexpr uint32_t kAlphaByteMask = 0xFF000000u;

inline uint32_t LoadPixelWord(const uint8_t* pixel) {
    uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    return word;
}

inline void StorePixelWord(uint8_t* pixel, uint32_t word) {
    std::memcpy(pixel, &word, sizeof word);
}

inline uint32_t SwapRedAndBlue(uint32_t word) {
    return (word & 0xFF00FF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
}

#endif  // TGAHOST_PIXEL_WORDS_H
