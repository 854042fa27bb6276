#include "host/tga/tga_alpha.h"

#include <tgafilter/tga_format.h>

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;
constexpr std::size_t kAlpha = 3;

bool carriesAlphaByte(TgaPixelKind kind, int32_t bitsPerPixel) {
    return (kind == TgaPixelKind::TrueColor && bitsPerPixel == 32) ||
           (kind == TgaPixelKind::Grey && bitsPerPixel == 16);
}

bool everyAlphaIsZero(const RgbaImage& image) {
    for (std::size_t i = kAlpha; i < image.pixels.size(); i += kRgbaBytes) {
        if (image.pixels[i] != 0) return false;
    }
    return true;
}

void makeOpaque(RgbaImage& image) {
    for (std::size_t i = kAlpha; i < image.pixels.size(); i += kRgbaBytes)
        image.pixels[i] = kOpaque;
}

// c x 255 / a, rounded; stored channels above their alpha are clamped.
uint8_t straightChannel(uint8_t channel, uint8_t alpha) {
    if (alpha == 0) return 0;
    const uint32_t straight = (uint32_t{channel} * kOpaque + alpha / 2u) / alpha;
    return static_cast<uint8_t>(straight > kOpaque ? kOpaque : straight);
}

void unpremultiply(RgbaImage& image) {
    for (std::size_t i = 0; i < image.pixels.size(); i += kRgbaBytes) {
        uint8_t* pixel = &image.pixels[i];
        for (std::size_t c = 0; c < kAlpha; ++c)
            pixel[c] = straightChannel(pixel[c], pixel[kAlpha]);
    }
}

}  // namespace

bool ParseTgaAlphaChoice(const std::string& word, TgaAlphaChoice& choice) {
    if (word == "auto") {
        choice = TgaAlphaChoice::Auto;
    } else if (word == "keep") {
        choice = TgaAlphaChoice::Keep;
    } else if (word == "opaque") {
        choice = TgaAlphaChoice::Opaque;
    } else {
        return false;
    }
    return true;
}

TgaAlpha TgaAlphaOf(TgaPixelKind kind, int32_t bitsPerPixel, std::optional<uint8_t> attributesType,
                    TgaAlphaChoice choice) {
    if (choice == TgaAlphaChoice::Opaque || !carriesAlphaByte(kind, bitsPerPixel)) {
        return TgaAlpha::None;
    }
    const bool premultiplied = attributesType == TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA;
    if (choice == TgaAlphaChoice::Keep)
        return premultiplied ? TgaAlpha::Premultiplied : TgaAlpha::Straight;
    if (!attributesType) return TgaAlpha::Straight;
    switch (*attributesType) {
        case TGA_ATTRIBUTES_NO_ALPHA:
        case TGA_ATTRIBUTES_UNDEFINED_IGNORED:
        case TGA_ATTRIBUTES_UNDEFINED_RETAINED: return TgaAlpha::None;
        case TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA: return TgaAlpha::Premultiplied;
        default: return TgaAlpha::Straight;  // 3, and values the format leaves unassigned
    }
}

void FinishTgaAlpha(TgaAlpha alpha, RgbaImage& image) {
    if (alpha == TgaAlpha::None) return;
    if (everyAlphaIsZero(image)) {
        makeOpaque(image);
    } else if (alpha == TgaAlpha::Premultiplied) {
        unpremultiply(image);
    }
}

}  // namespace tgahost
