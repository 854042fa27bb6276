/*
 * Builds the palette in which entry i is grey i, and turns grey pictures into indices for it. A
 * survey of the whole picture comes first, so a refused picture leaves the output untouched.
 */
#include "host/picture/grey_ramp.h"

#include <array>

#include "host/picture/picture_survey.h"

namespace tgahost {

void FillGreyRamp(PaletteEntry* palette) {
    for (uint32_t grey = 0; grey < PALETTE_CAPACITY; ++grey) {
        const uint8_t level = static_cast<uint8_t>(grey);
        palette[grey] = PaletteEntry{level, level, level, 0};
    }
}

const PaletteEntry* GreyRamp() {
    // Initialised on the first call, even when threads race for it, and the returned pointer stays
    // valid afterwards.
    static const std::array<PaletteEntry, PALETTE_CAPACITY> ramp = [] {
        std::array<PaletteEntry, PALETTE_CAPACITY> entries{};
        FillGreyRamp(entries.data());
        return entries;
    }();
    return ramp.data();
}

bool QuantizeToGreyRamp(const ConstPictureRows& rows, IndexedImage& indexed) {
    if (!SurveyPicture(rows).grey) return false;
    FillGreyRamp(indexed.palette);
    const auto width = static_cast<std::size_t>(rows.Width());
    indexed.indices.resize(width * static_cast<std::size_t>(rows.Height()));
    uint8_t* index = indexed.indices.data();
    for (int32_t y = 0; y < rows.Height(); ++y) {
        const uint8_t* pixel = rows.Row(y);
        // A grey pixel's colour bytes are equal, so the first one serves as the index.
        for (std::size_t x = 0; x < width; ++x, pixel += rows.PixelBytes()) *index++ = *pixel;
    }
    return true;
}

}  // namespace tgahost
