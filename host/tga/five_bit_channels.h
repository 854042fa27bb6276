// The 5-bit channels of 16-bit TGA pixels against the host's 8-bit channels.
// A channel is widened as Pillow, ImageMagick and stb_image widen it, so that
// 15- and 16-bit files read the same in all of them; 0 and 31 stand for 0 and
// 255. Narrowing takes the 5-bit value whose widening is nearest, so a
// channel that goes out and comes back is off by at most 4.
#ifndef TGAHOST_FIVE_BIT_CHANNELS_H
#define TGAHOST_FIVE_BIT_CHANNELS_H

#include <cstdint>

namespace tgahost {

constexpr uint32_t kFiveBitMax = 31;

// c * 255 / 31, rounded down.
constexpr uint8_t ExpandFiveBits(uint32_t channel) {
    return static_cast<uint8_t>(channel * 255 / kFiveBitMax);
}

// The channel whose ExpandFiveBits is nearest to value, the lower of two as near.
constexpr uint32_t ReduceToFiveBits(uint8_t value) {
    const uint32_t below = value * kFiveBitMax / 255;  // widens to value or less
    if (below == kFiveBitMax) return below;
    const uint32_t above = below + 1;  // widens to value or more
    return ExpandFiveBits(above) - value < value - ExpandFiveBits(below) ? above : below;
}

}  // namespace tgahost

#endif  // TGAHOST_FIVE_BIT_CHANNELS_H
