// The 5-bit channels of 16-bit TGA pixels against the host's 8-bit channels.
// Both ways round to the nearest value, so 0 and 31 stand for 0 and 255 and a
// channel that goes out and comes back is off by at most 4.
#ifndef TGAHOST_FIVE_BIT_CHANNELS_H
#define TGAHOST_FIVE_BIT_CHANNELS_H

#include <cstdint>

namespace tgahost {

constexpr uint32_t kFiveBitMax = 31;

// c * 255 / 31, rounded.
constexpr uint8_t ExpandFiveBits(uint32_t channel) {
    return static_cast<uint8_t>((channel * 255 + kFiveBitMax / 2) / kFiveBitMax);
}

// value * 31 / 255, rounded.
constexpr uint32_t ReduceToFiveBits(uint8_t value) {
    return (value * kFiveBitMax + 127) / 255;
}

}  // namespace tgahost

#endif  // TGAHOST_FIVE_BIT_CHANNELS_H
