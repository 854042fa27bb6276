// RGBA and BGRA pixels as 32-bit words, for converting whole rows a word at
// a time: the two orders differ only in where red and blue lie, so one swap
// turns either into the other.
#ifndef TGAHOST_PIXEL_WORDS_H
#define TGAHOST_PIXEL_WORDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tgahost {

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

// Copies a row of width pixel words (none if width is not positive) from
// source to target with red and blue swapped, and gives
// the AND of the source words. Eight words go at a time, which the compiler
// turns into vector code where the target has it; a plain word loop it
// leaves scalar at -O2.
inline uint32_t SwapRedAndBlueWords(const uint8_t* source, int32_t width, uint8_t* target) {
    constexpr std::size_t kBlockWords = 8;
    const std::size_t count = width > 0 ? static_cast<std::size_t>(width) : 0;
    uint32_t all = 0xFFFFFFFFu;
    std::size_t done = 0;
    for (; done + kBlockWords <= count; done += kBlockWords) {
        uint32_t words[kBlockWords];
        std::memcpy(words, source + done * 4, sizeof words);
        for (uint32_t& word : words) {
            all &= word;
            word = SwapRedAndBlue(word);
        }
        std::memcpy(target + done * 4, words, sizeof words);
    }
    for (; done < count; ++done) {
        const uint32_t word = LoadPixelWord(source + done * 4);
        all &= word;
        StorePixelWord(target + done * 4, SwapRedAndBlue(word));
    }
    return all;
}

}  // namespace tgahost

#endif  // TGAHOST_PIXEL_WORDS_H
