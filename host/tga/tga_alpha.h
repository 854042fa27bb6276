// The host's one rule for alpha in TGA files.
//
// Pixels that carry an alpha byte are 32-bit true colour (the fourth byte)
// and 16-bit grey (the second byte); a 5-5-5 pixel's attribute bit is never
// alpha. The byte is alpha whatever the header's attribute bits and the
// extension area's attributes type say, as every other reader takes it:
// writers put "no alpha" over real masks. Attributes type 4 (premultiplied)
// is shown as straight alpha. An alpha channel that is 0 in every pixel is
// taken as absent: a writer that left the byte unset must not give an
// invisible picture.
//
// A caller may read the file otherwise: as its TGA 2.0 fields declare it,
// with the byte as it stands even where it is 0 everywhere, or opaque.
#ifndef TGAHOST_TGA_ALPHA_H
#define TGAHOST_TGA_ALPHA_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/rgba_image.h"
#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_row_decoding.h"

namespace tgahost {

enum class TgaAlpha {
    None,           // the picture is opaque
    Straight,       // the byte is alpha
    Premultiplied,  // the byte is alpha and the colour channels were multiplied by it
};

// What the caller asks of the byte beside the colour.
enum class TgaAlphaChoice {
    Auto,      // the rule above
    Declared,  // as the extension area's attributes type, else the header's attribute bits, say
    Keep,      // as auto, but a byte 0 in every pixel stays 0: a fully transparent picture
    Opaque,    // the byte is never alpha
};

// The choices by name, in the order help lists them (the default first),
// with what each is for.
struct TgaAlphaChoiceName {
    const char* name;
    TgaAlphaChoice choice;
    const char* meaning;
};
extern const TgaAlphaChoiceName kTgaAlphaChoices[4];

// "auto", "declared", "keep", "opaque": the names of kTgaAlphaChoices.
const std::vector<std::string>& TgaAlphaChoiceNames();

// A choice by its name; false for any other word.
bool ParseTgaAlphaChoice(const std::string& word, TgaAlphaChoice& choice);

// What a file says of the byte beside the colour.
struct TgaAlphaDeclaration {
    uint8_t attributeBits = 0;              // the header's, bits 0-3 of the descriptor
    std::optional<uint8_t> attributesType;  // the extension area's, when it gives one
};

TgaAlphaDeclaration TgaAlphaDeclarationOf(const TgaFileFacts& facts);

// Whether pixels of kind at bitsPerPixel carry a byte that may be alpha.
bool TgaCarriesAlphaByte(TgaPixelKind kind, int32_t bitsPerPixel);

// What the declaration alone makes of the byte: the attributes type decides
// where it is one the format assigns (3 and 4 alpha, 0 to 2 none), else the
// attribute bits (any alpha, 0 none).
TgaAlpha TgaDeclaredAlpha(const TgaAlphaDeclaration& declaration);

// What the byte beside the colour of kind pixels at bitsPerPixel is under
// choice, for a file that declares declaration.
TgaAlpha TgaAlphaOf(TgaPixelKind kind, int32_t bitsPerPixel, const TgaAlphaDeclaration& declaration,
                    TgaAlphaChoice choice = TgaAlphaChoice::Auto);

// Finishes a picture of pixels that carry an alpha byte, decoded with the
// bytes as they are stored, as choice takes them (alpha is what TgaAlphaOf
// gave for it): opaque for None, and under auto when every byte is 0;
// straight alpha where it was premultiplied (each channel c becomes
// c x 255 / a rounded, and 0 where a is 0). True when it made the picture
// opaque over alpha that auto would have shown, so that the caller can say
// alpha was dropped.
bool FinishTgaAlpha(TgaAlpha alpha, TgaAlphaChoice choice, RgbaImage& image);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ALPHA_H
