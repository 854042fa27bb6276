// The host's one rule for alpha in TGA files.
//
// Pixels that carry an alpha byte are 32-bit true colour (the fourth byte)
// and 16-bit grey (the second byte); a 5-5-5 pixel's attribute bit is never
// alpha. A TGA 2.0 extension area that gives the attributes type decides for
// them: 3 makes the byte alpha, 4 premultiplied alpha (shown straight), and
// 0, 1 and 2 (no alpha, undefined data) make the picture opaque. Without that
// field the byte is alpha whatever the attribute bits say, as other readers
// take it. An alpha channel that is 0 in every pixel is taken as absent: a
// writer that left the byte unset must not give an invisible picture.
//
// A caller may overrule the file: keep the byte as alpha whatever the
// extension area says (for writers that declared no alpha over real alpha),
// or show the picture opaque.
#ifndef TGAHOST_TGA_ALPHA_H
#define TGAHOST_TGA_ALPHA_H

#include <cstdint>
#include <optional>
#include <string>

#include "host/picture/rgba_image.h"
#include "host/tga/tga_row_decoding.h"

namespace tgahost {

enum class TgaAlpha {
    None,           // the picture is opaque
    Straight,       // the byte is alpha
    Premultiplied,  // the byte is alpha and the colour channels were multiplied by it
};

// What the caller asks of the byte beside the colour.
enum class TgaAlphaChoice {
    Auto,    // the file's extension area decides, as above
    Keep,    // the byte is alpha whatever the extension area says (premultiplied stays so)
    Opaque,  // the byte is never alpha
};

// "auto", "keep" or "opaque" as a choice; false for any other word.
bool ParseTgaAlphaChoice(const std::string& word, TgaAlphaChoice& choice);

// What the byte beside the colour of kind pixels at bitsPerPixel is, given
// the extension area's attributes type when the file has one.
TgaAlpha TgaAlphaOf(TgaPixelKind kind, int32_t bitsPerPixel, std::optional<uint8_t> attributesType,
                    TgaAlphaChoice choice = TgaAlphaChoice::Auto);

// Finishes a decoded picture whose alpha bytes were taken as they are stored:
// opaque when every one of them is 0, straight alpha when premultiplied
// (each channel c becomes c x 255 / a rounded, and 0 where a is 0).
void FinishTgaAlpha(TgaAlpha alpha, RgbaImage& image);

}  // namespace tgahost

#endif  // TGAHOST_TGA_ALPHA_H
