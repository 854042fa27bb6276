/*
 * Adds findings about alpha to a check report, comparing what the pixels hold with what the header
 * and the extension area declare about them. The pixel figures were gathered beforehand in a
 * census, so nothing here reads the file. The entry point at the end hands the same description,
 * census and report to three independent checks: the declared attribute bits, the alpha bytes
 * themselves, and the single bit of 5-5-5 pixels. Each of them adds its findings straight to the
 * report, and one picture can draw several.
 */
#include "host/check/alpha_checks.h"

#include <tgafilter/tga_format.h>

#include "host/module/plain_words.h"

namespace tgahost {

namespace {

using std::to_string;

// "the fourth byte" of 32-bit pixels, "the second byte" of 16-bit grey.
std::string alphaByteWords(const TgaPixelLayout& layout) {
    return layout.kind == TgaPixelKind::Grey ? "the second byte" : "the fourth byte";
}

std::string rangeWords(const AlphaBytes& alpha) {
    return "(" + to_string(alpha.least) + ".." + to_string(alpha.most) + ")";
}

// Both the area and its type may be absent, and silence is not taken as a denial of alpha. The
// comparison is by order: every type up to and including the retained undefined one counts as "no
// alpha".
bool extensionSaysNoAlpha(const TgaFileFacts& facts) {
    return facts.extension && facts.extension->attributesType &&
           *facts.extension->attributesType <= TGA_ATTRIBUTES_UNDEFINED_RETAINED;
}

// The attribute bits a pixel of this layout should declare.
int expectedAttributeBits(const TgaPixelLayout& layout) {
    // True colour of 24 bits must therefore declare 0, and of 32 bits 8. The -1 below means that
    // no single number is expected, so callers must test for it before comparing or printing.
    if (layout.kind == TgaPixelKind::TrueColor) return layout.bitsPerPixel == 32 ? 8 : 0;
    if (layout.kind == TgaPixelKind::Grey) return 8;
    return -1;  // 5-5-5 pixels may declare 0 or 1; indices any
}

void checkAttributeBits(const TgaDescription& description, const AlphaBytes& alpha,
                        TgaCheckReport& report) {
    const TgaPixelLayout& layout = description.layout;
    const int bits = description.facts.header.ImageDescriptor & TGA_DESCRIPTOR_ATTRIBUTE_BITS;
    const int expected = expectedAttributeBits(layout);
    const bool fiveBitTooMany = layout.kind == TgaPixelKind::FiveBit && bits > 1;
    // Since 5-5-5 pixels have no single expected number, too many bits there is a separate case: 0
    // or 1 passes, 2 goes on to the note below.
    if (bits == expected || (expected < 0 && !fiveBitTooMany)) return;
    const std::string readers = alpha.present && bits == 0
                                    ? ": tgatool shows the alpha as the other readers do; readers "
                                      "that follow the attribute bits show the picture opaque"
                                    : "";
    // With 0 bits declared, this point is reached only when 8 were expected. Alpha that varies is
    // then real content some readers would drop, so it earns a warning; constant alpha gets just
    // the note below.
    if (bits == 0 && alpha.Varies()) {
        report.Add(TgaSeverity::Warning, "attribute-bits-zero-over-alpha",
                   alphaByteWords(layout) + " varies " + rangeWords(alpha) +
                       " but the descriptor gives 0 attribute bits" + readers,
                   TGA_IMAGE_DESCRIPTOR_OFFSET);
        return;
    }
    // For example, 24-bit pixels declaring 8 bits are reported as holding 0, and 5-5-5 pixels
    // declaring 2 as holding at most 1. The -1 is kept out of the message by the fiveBitTooMany
    // branch.
    report.Add(TgaSeverity::Note, "attribute-bits-mismatch",
               "the descriptor gives " + Counted(bits, "attribute bit") + " for " +
                   to_string(layout.bitsPerPixel) + "-bit pixels, which hold " +
                   (fiveBitTooMany ? "at most 1" : to_string(expected)) + readers,
               TGA_IMAGE_DESCRIPTOR_OFFSET);
}

// Expects a picture whose alpha is present, which the caller tests. The three findings are tested
// separately, so none of them stops the next.
void checkAlphaBytes(const TgaDescription& description, const AlphaBytes& alpha,
                     TgaCheckReport& report) {
    const std::string byte = alphaByteWords(description.layout);
    if (alpha.Varies() && extensionSaysNoAlpha(description.facts)) {
        report.Add(TgaSeverity::Warning, "extension-says-no-alpha",
                   byte + " varies " + rangeWords(alpha) +
                       " but the extension area says attributes type " +
                       to_string(*description.facts.extension->attributesType) +
                       ": tgatool shows the alpha as the other readers do; readers that follow "
                       "the extension area show the picture opaque (tgatool decode --alpha "
                       "declared)");
    }
    // The pixel count is tested first because an empty picture has no alpha values to judge.
    if (alpha.pixels > 0 && alpha.most == 0) {
        report.Add(TgaSeverity::Warning, "alpha-all-zero",
                   byte +
                       " is 0 in every pixel: tgatool shows the picture opaque; readers that "
                       "take it as alpha show nothing (tgatool decode --alpha keep)");
    }
    const PixelCount& above = alpha.colourAboveAlpha;
    // An alpha of 0 everywhere is left out, as any colour at all would lie above it and the
    // finding before this one already covers that picture. The first row may be dereferenced
    // because a pixel was counted.
    if (description.alpha == TgaAlpha::Premultiplied && above.pixels > 0 && alpha.most > 0) {
        report.Add(TgaSeverity::Warning, "premultiplied-channel-above-alpha",
                   Counted(above.pixels, "pixel") + ", the first in stored row " +
                       to_string(*above.firstRow) +
                       ", have a colour channel above their alpha, which premultiplied colour "
                       "cannot hold: tgatool shows such channels at 255, other readers "
                       "overflow or take the alpha as straight",
                   std::nullopt, above.firstRow);
    }
}

void checkFiveBitAttribute(const TgaDescription& description, const PixelCensus& census,
                           TgaCheckReport& report) {
    const TgaHeader& header = description.facts.header;
    const PixelCount& clear = census.FiveBitTopBitClear();
    // The bit is held against the picture only where the descriptor declares exactly one attribute
    // bit. With 0 declared, a clear bit contradicts nothing.
    if ((header.ImageDescriptor & TGA_DESCRIPTOR_ATTRIBUTE_BITS) != 1 || clear.pixels == 0) return;
    // The total is multiplied in 64 bits, since 65535 x 65535 = 4294836225 would not fit an int.
    report.Add(TgaSeverity::Warning, "five-bit-attribute-alpha",
               to_string(clear.pixels) + " of " +
                   to_string(uint64_t{header.Width} * header.Height) +
                   " 5-5-5 pixels, the first in stored row " + to_string(*clear.firstRow) +
                   ", have the attribute bit 0 while the descriptor gives 1 attribute bit: "
                   "tgatool shows them opaque; readers that take the bit as alpha show them "
                   "transparent",
               std::nullopt, clear.firstRow);
}

}  // namespace

void CheckTgaAlpha(const TgaDescription& description, const PixelCensus& census,
                   TgaCheckReport& report) {
    // Every check below relies on a layout and a census of pixels that can be shown.
    if (!description.showable) return;
    const AlphaBytes& alpha = census.Alpha();
    // Runs even when the pixels hold no alpha, because a 24-bit picture that declares attribute
    // bits is a mismatch too.
    checkAttributeBits(description, alpha, report);
    if (alpha.present) checkAlphaBytes(description, alpha, report);
    checkFiveBitAttribute(description, census, report);
}

}  // namespace tgahost
