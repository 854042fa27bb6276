// Where, along a row of pixels of PixelBytes bytes (1 to 4), pixels start and
// stop being equal to the one before them. The comparisons are made 64 pixels
// at a time into a word of bits, one a pixel, without a branch between them;
// the places a run starts or ends are then found by counting bits, so the
// cost of a short run or raw stretch is a few instructions rather than a
// mispredicted jump per pixel. Nothing outside the row is read.
#ifndef TGAFILTER_TGA_NEIGHBOUR_SCAN_H
#define TGAFILTER_TGA_NEIGHBOUR_SCAN_H

#include <stdint.h>

#include <cstring>
#include <utility>

namespace tgafilter {

namespace neighbour_scan {

using Word = uint64_t;
constexpr uint32_t kWordPixels = 64;

// The index of the lowest set bit of a word that is not 0.
inline uint32_t LowestSetBit(Word word) {
    return static_cast<uint32_t>(__builtin_ctzll(word));
}

// The 8 bytes at bytes as a number whose lowest 8 bits hold bytes[0], on a
// machine of either byte order.
inline Word LoadWord(const uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// 0 when the pixels at a and b are equal, else not 0, from plain loads. A
// 3-byte pixel is loaded as 2 bytes and 1, as a copy of 3 bytes into a
// number passes through memory.
template <uint32_t PixelBytes>
uint32_t PixelDifference(const uint8_t* a, const uint8_t* b) {
    if constexpr (PixelBytes == 3) {
        return PixelDifference<2>(a, b) | static_cast<uint32_t>(a[2] ^ b[2]);
    } else {
        uint32_t first = 0, second = 0;
        std::memcpy(&first, a, PixelBytes);
        std::memcpy(&second, b, PixelBytes);
        return first ^ second;
    }
}

// A word of the row seen as whole pixels: Pixels lanes of PixelBytes bytes
// from its first byte (3-byte pixels use 6 of the 8 bytes). Eight pixels
// take Words words.
template <uint32_t PixelBytes>
struct PixelLanes {
    static constexpr uint32_t Pixels = PixelBytes == 3 ? 2 : sizeof(Word) / PixelBytes;
    static constexpr uint32_t Bits = PixelBytes * 8;
    static constexpr uint32_t Words = 8 / Pixels;
    static constexpr Word Used = Pixels * Bits == 64 ? ~Word{0} : (Word{1} << Pixels * Bits) - 1;
    static constexpr Word top() {
        Word top = 0;
        for (uint32_t lane = 0; lane < Pixels; ++lane) top |= Word{1} << (lane * Bits + Bits - 1);
        return top;
    }
    static constexpr Word Top = top();  // each lane's highest bit
    static constexpr Word Rest = Used & ~Top;
    // The tops of word k's lanes, shifted down by Bits - 1 - k * Pixels, put
    // lane l of word k (pixel k * Pixels + l) at bit k * Pixels + l * Bits.
    // Multiplying by Gather moves each to bit 56 + k * Pixels + l.
    static constexpr Word gather() {
        Word gather = 0;
        for (uint32_t lane = 0; lane < Pixels; ++lane)
            gather |= Word{1} << (56 - lane * (Bits - 1));
        return gather;
    }
    static constexpr Word Gather = gather();
};

// The top bit of each lane whose pixel at `at` equals the one before it. A
// lane of the difference is 0 when its top bit is clear and adding Rest to
// its other bits carries nothing into the top; no lane carries into the
// next, as the tops are left out of the sum.
template <uint32_t PixelBytes>
Word EqualTops(const uint8_t* at) {
    using Lanes = PixelLanes<PixelBytes>;
    const Word difference = LoadWord(at) ^ LoadWord(at - PixelBytes);
    const Word nonzero = ((difference & Lanes::Rest) + Lanes::Rest) | difference;
    return ~nonzero & Lanes::Top;
}

// The tops of word k of eight pixels' words, moved where the gather wants them.
template <uint32_t PixelBytes>
constexpr Word PlaceTops(Word tops, uint32_t k) {
    using Lanes = PixelLanes<PixelBytes>;
    return tops >> (Lanes::Bits - 1 - k * Lanes::Pixels);
}

// The placed tops of eight pixels' words, ORed, into one bit a pixel, the
// first lowest.
template <uint32_t PixelBytes>
constexpr uint32_t GatherEight(Word placed) {
    return static_cast<uint32_t>(placed * PixelLanes<PixelBytes>::Gather >> 56);
}

// Every pattern of eight equal and unequal pixels comes out of the gather
// unchanged: no two shifted copies of a bit meet, so nothing carries.
template <uint32_t PixelBytes>
constexpr bool GatherKeepsEveryPattern() {
    using Lanes = PixelLanes<PixelBytes>;
    for (uint32_t pattern = 0; pattern < 256; ++pattern) {
        Word placed = 0;
        for (uint32_t pixel = 0; pixel < 8; ++pixel) {
            const uint32_t lane = pixel % Lanes::Pixels;
            const Word top = Word{pattern >> pixel & 1} << (lane * Lanes::Bits + Lanes::Bits - 1);
            placed |= PlaceTops<PixelBytes>(top, pixel / Lanes::Pixels);
        }
        if (GatherEight<PixelBytes>(placed) != pattern) return false;
    }
    return true;
}
static_assert(GatherKeepsEveryPattern<1>() && GatherKeepsEveryPattern<2>() &&
                  GatherKeepsEveryPattern<3>() && GatherKeepsEveryPattern<4>(),
              "lane tops gather into one bit a pixel");

// One bit a pixel for the eight pixels at `at`: set when the pixel equals
// the one before it. The words are listed at compile time, so that each is
// placed by a shift of constant count.
template <uint32_t PixelBytes, uint32_t... K>
uint32_t EqualEight(const uint8_t* at, std::integer_sequence<uint32_t, K...>) {
    constexpr uint32_t kWordStep = PixelLanes<PixelBytes>::Pixels * PixelBytes;
    return GatherEight<PixelBytes>(
        (PlaceTops<PixelBytes>(EqualTops<PixelBytes>(at + K * kWordStep), K) | ...));
}

template <uint32_t PixelBytes>
uint32_t EqualEight(const uint8_t* at) {
    return EqualEight<PixelBytes>(
        at, std::make_integer_sequence<uint32_t, PixelLanes<PixelBytes>::Words>{});
}

// Bit j of word i: whether pixel 64 i + j equals the one before it. Pixel 0
// and the bits past the row's end are 0. Words are made as the scans reach
// them, each once, as the scans only move forward.
template <uint32_t PixelBytes>
class EqualPixels {
public:
    EqualPixels(const uint8_t* row, uint32_t pixelCount) : row_(row), pixelCount_(pixelCount) {}

    // The first pixel from `from` on that equals the one before it, or pixelCount.
    uint32_t NextEqual(uint32_t from) { return next<true>(from); }

    // The first pixel from `from` on that is unlike the one before it, or pixelCount.
    uint32_t NextUnequal(uint32_t from) { return next<false>(from); }

private:
    template <bool Equal>
    uint32_t next(uint32_t from) {
        while (from < pixelCount_) {
            const uint32_t index = from / kWordPixels;
            const Word bits = Equal ? wordAt(index) : ~wordAt(index);
            const Word ahead = bits >> (from % kWordPixels);
            if (ahead != 0) {
                const uint32_t found = from + LowestSetBit(ahead);
                return found < pixelCount_ ? found : pixelCount_;
            }
            from = (index + 1) * kWordPixels;
        }
        return pixelCount_;
    }

    Word wordAt(uint32_t index) {
        if (index != index_) {
            word_ = compare(index * kWordPixels);
            index_ = index;
        }
        return word_;
    }

    Word compare(uint32_t first) const {
        using Lanes = PixelLanes<PixelBytes>;
        // The word's last load, of 8 bytes from its last lane, ends inside the row.
        const uint32_t lastLoadEnd = (first + kWordPixels - Lanes::Pixels) * PixelBytes + 8;
        if (first == 0 || lastLoadEnd > pixelCount_ * PixelBytes) return comparePart(first);
        // Each lane's bits enter at the top and move down as the next ones
        // come, so pixel first + j ends at bit j.
        Word bits = 0;
        const uint8_t* at = row_ + first * PixelBytes;
        for (uint32_t pixel = 0; pixel < kWordPixels; pixel += 8) {
            bits = bits >> 8 | Word{EqualEight<PixelBytes>(at)} << (kWordPixels - 8);
            at += 8 * PixelBytes;
        }
        return bits;
    }

    // The row's first word (pixel 0 has no pixel before it) and its last,
    // when the row ends inside it.
    Word comparePart(uint32_t first) const {
        const uint32_t end = pixelCount_ - first < kWordPixels ? pixelCount_ : first + kWordPixels;
        Word bits = 0;
        for (uint32_t pixel = first == 0 ? 1 : first; pixel < end; ++pixel) {
            const uint8_t* at = row_ + pixel * PixelBytes;
            const Word equal = PixelDifference<PixelBytes>(at, at - PixelBytes) == 0;
            bits |= equal << (pixel - first);
        }
        return bits;
    }

    const uint8_t* row_;
    uint32_t pixelCount_;
    uint32_t index_ = UINT32_MAX;  // the word in word_
    Word word_ = 0;
};

}  // namespace neighbour_scan

}  // namespace tgafilter

#endif  // TGAFILTER_TGA_NEIGHBOUR_SCAN_H
