/*
 * Builds the words on a file's alpha that info prints both as text and as JSON. Pixels the host
 * cannot show, or that hold no alpha byte, end it early with the reason. Otherwise the words name
 * the byte and how decode reads it, then add a clause when the file itself declares no alpha.
 */
#include "host/report/alpha_words.h"

#include <optional>

#include <tgafilter/tga_format.h>

#include "host/report/tga_words.h"
#include "host/tga/tga_alpha.h"

namespace tgahost {

namespace {

// "the 4th byte" of 32-bit pixels, "the 2nd byte" of 16-bit grey.
std::string alphaByteWords(const TgaPixelLayout& layout) {
    return layout.kind == TgaPixelKind::Grey ? "the 2nd byte" : "the 4th byte";
}

// What makes --alpha declared show the picture opaque: an attributes type
// of 0 to 2, or else 0 attribute bits.
std::string declaredOpaqueWords(const TgaAlphaDeclaration& declaration) {
    const std::optional<uint8_t>& type = declaration.attributesType;
    // The attributes type is tried first, so it is the reason given even when the header also has
    // 0 attribute bits; a missing or higher type leaves the header as the reason.
    if (type && *type <= TGA_ATTRIBUTES_UNDEFINED_RETAINED) {
        return "the extension area says attributes type " + std::to_string(*type) + " (" +
               AttributesTypeMeaning(*type) + ")";
    }
    return "the header gives 0 attribute bits";
}

}  // namespace

std::string TgaAlphaWords(const TgaDescription& description) {
    const TgaPixelLayout& layout = description.layout;
    if (!description.showable) return "none (the host cannot show the pixels)";
    if (!TgaCarriesAlphaByte(layout.kind, layout.bitsPerPixel)) {
        if (layout.kind == TgaPixelKind::FiveBit)
            return "none (a 5-5-5 attribute bit is not alpha)";
        return "none (" + std::to_string(layout.bitsPerPixel) + "-bit pixels carry no alpha)";
    }
    const TgaAlphaDeclaration declaration = TgaAlphaDeclarationOf(description.facts);
    const bool premultiplied =
        TgaAlphaOf(layout.kind, layout.bitsPerPixel, declaration) == TgaAlpha::Premultiplied;
    std::string words = alphaByteWords(layout) +
                        (premultiplied ? ", premultiplied as attributes type 4 says, shown straight"
                                       : ", as other readers take it") +
                        " (opaque if it is 0 in every pixel)";
    // Added only where the two rules can differ: the default looks at the byte's values, --alpha
    // declared at the file's fields alone.
    if (TgaDeclaredAlpha(declaration) == TgaAlpha::None) {
        words +=
            "; " + declaredOpaqueWords(declaration) + ": --alpha declared shows the picture opaque";
    }
    return words;
}

}  // namespace tgahost
