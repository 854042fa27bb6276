/*
 * Decides what the byte beside the colour means and applies that to decoded pixels. The file's
 * facts give a declaration, TgaAlphaOf turns it and the caller's choice into an interpretation,
 * and FinishTgaAlpha edits the decoded image in place accordingly. Whether the byte is 0 in every
 * pixel is known only after decoding, so that part of the auto rule waits for the last step. Both
 * steps need the same choice.
 */
#include "host/tga/tga_alpha.h"

#include <tgafilter/tga_format.h>

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;
constexpr std::size_t kAlpha = 3;

// Stops at the first byte that is not 0. An image without pixels counts as all zero.
bool everyAlphaIsZero(const RgbaImage& image) {
    for (std::size_t i = kAlpha; i < image.pixels.size(); i += kRgbaBytes) {
        if (image.pixels[i] != 0) return false;
    }
    return true;
}

// Whether auto would show alpha: some byte below 255, and not every one 0.
bool showsAlpha(const RgbaImage& image) {
    // Both flags are needed: all 0 sets only belowOpaque and all 255 sets only aboveZero, while a
    // mask of 0 and 255 sets both. The loop ends once both are set.
    bool aboveZero = false, belowOpaque = false;
    for (std::size_t i = kAlpha; i < image.pixels.size() && !(aboveZero && belowOpaque);
         i += kRgbaBytes) {
        aboveZero |= image.pixels[i] != 0;
        belowOpaque |= image.pixels[i] != kOpaque;
    }
    return aboveZero && belowOpaque;
}

void makeOpaque(RgbaImage& image) {
    for (std::size_t i = kAlpha; i < image.pixels.size(); i += kRgbaBytes)
        image.pixels[i] = kOpaque;
}

// c x 255 / a, rounded; stored channels above their alpha are clamped.
uint8_t straightChannel(uint8_t channel, uint8_t alpha) {
    if (alpha == 0) return 0;
    // Adding half of alpha rounds to the nearest value: channel 64 at alpha 128 gives 16384 / 128
    // = 128. Channel 200 at alpha 100 gives 510, which is cut to 255.
    const uint32_t straight = (uint32_t{channel} * kOpaque + alpha / 2u) / alpha;
    return static_cast<uint8_t>(straight > kOpaque ? kOpaque : straight);
}

void unpremultiply(RgbaImage& image) {
    for (std::size_t i = 0; i < image.pixels.size(); i += kRgbaBytes) {
        uint8_t* pixel = &image.pixels[i];
        // The loop stops short of the alpha byte, which all three divisions need unchanged.
        for (std::size_t c = 0; c < kAlpha; ++c)
            pixel[c] = straightChannel(pixel[c], pixel[kAlpha]);
    }
}

// The assigned types are the values up to 4. A file may hold any other byte there, and
// TgaDeclaredAlpha then falls back to the attribute bits.
bool assignedAttributesType(uint8_t attributesType) {
    return attributesType <= TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA;
}

}  // namespace

const TgaAlphaChoiceName kTgaAlphaChoices[4] = {
    {"auto", TgaAlphaChoice::Auto,
     "the byte beside the colour is alpha, as other readers take it, unless it is 0 in every "
     "pixel"},
    {"declared", TgaAlphaChoice::Declared,
     "as the extension area's attributes type, else the header's attribute bits, say"},
    {"keep", TgaAlphaChoice::Keep, "the byte as it stands, even 0 everywhere"},
    {"opaque", TgaAlphaChoice::Opaque, "never alpha"},
};

const std::vector<std::string>& TgaAlphaChoiceNames() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const TgaAlphaChoiceName& named : kTgaAlphaChoices) all.push_back(named.name);
        return all;
    }();
    return names;
}

// On an unknown word choice keeps the value the caller gave it. The match is exact, case included.
bool ParseTgaAlphaChoice(const std::string& word, TgaAlphaChoice& choice) {
    for (const TgaAlphaChoiceName& named : kTgaAlphaChoices) {
        if (word == named.name) {
            choice = named.choice;
            return true;
        }
    }
    return false;
}

TgaAlphaDeclaration TgaAlphaDeclarationOf(const TgaFileFacts& facts) {
    TgaAlphaDeclaration declaration;
    declaration.attributeBits = facts.header.ImageDescriptor & TGA_DESCRIPTOR_ATTRIBUTE_BITS;
    // Left empty without an extension area, so that a missing type is not confused with type 0,
    // which declares no alpha.
    if (facts.extension) declaration.attributesType = facts.extension->attributesType;
    return declaration;
}

bool TgaCarriesAlphaByte(TgaPixelKind kind, int32_t bitsPerPixel) {
    return (kind == TgaPixelKind::TrueColor && bitsPerPixel == 32) ||
           (kind == TgaPixelKind::Grey && bitsPerPixel == 16);
}

TgaAlpha TgaDeclaredAlpha(const TgaAlphaDeclaration& declaration) {
    const std::optional<uint8_t>& type = declaration.attributesType;
    if (type && assignedAttributesType(*type)) {
        if (*type == TGA_ATTRIBUTES_ALPHA) return TgaAlpha::Straight;
        return *type == TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA ? TgaAlpha::Premultiplied
                                                           : TgaAlpha::None;
    }
    return declaration.attributeBits != 0 ? TgaAlpha::Straight : TgaAlpha::None;
}

TgaAlpha TgaAlphaOf(TgaPixelKind kind, int32_t bitsPerPixel, const TgaAlphaDeclaration& declaration,
                    TgaAlphaChoice choice) {
    if (!TgaCarriesAlphaByte(kind, bitsPerPixel)) return TgaAlpha::None;
    switch (choice) {
        case TgaAlphaChoice::Opaque: return TgaAlpha::None;
        case TgaAlphaChoice::Declared: return TgaDeclaredAlpha(declaration);
        case TgaAlphaChoice::Auto:
        case TgaAlphaChoice::Keep: break;
    }
    // An empty attributes type compares unequal to 4, so a file without one gets straight alpha.
    // Auto and Keep give the same answer here and part ways only in FinishTgaAlpha.
    return declaration.attributesType == TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA
               ? TgaAlpha::Premultiplied
               : TgaAlpha::Straight;
}

bool FinishTgaAlpha(TgaAlpha alpha, TgaAlphaChoice choice, RgbaImage& image) {
    if (alpha == TgaAlpha::None) {
        // Has to be asked before makeOpaque overwrites the bytes it looks at.
        const bool dropped = showsAlpha(image);
        makeOpaque(image);
        return dropped;
    }
    // Tested ahead of unpremultiply, which would turn every colour to 0 where alpha is 0. Auto
    // thus keeps the stored colours of a picture whose alpha was left unset.
    if (choice == TgaAlphaChoice::Auto && everyAlphaIsZero(image)) {
        makeOpaque(image);
    } else if (alpha == TgaAlpha::Premultiplied) {
        unpremultiply(image);
    }
    return false;
}

}  // namespace tgahost
