/*
 * Puts TGA field values into words and makes text from files fit to print. The first three
 * functions map codes to fixed phrases, with "unknown" for a code outside the listed ones. The two
 * printing functions share escapedByte but differ in strictness: PrintableText keeps ASCII alone,
 * while PrintableFileName also keeps the UTF-8 sequences that utf8Length accepts.
 */
#include "tools/tgatool/tga_words.h"

#include <cstdio>

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

std::string AttributesTypeMeaning(uint8_t attributesType) {
    switch (attributesType) {
        case TGA_ATTRIBUTES_NO_ALPHA: return "no alpha";
        case TGA_ATTRIBUTES_UNDEFINED_IGNORED: return "undefined, may be ignored";
        case TGA_ATTRIBUTES_UNDEFINED_RETAINED: return "undefined, to be kept";
        case TGA_ATTRIBUTES_ALPHA: return "alpha";
        case TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA: return "premultiplied alpha";
        default: return "unknown";
    }
}

std::string ViewName(int32_t view) {
    switch (view) {
        case VIEW_TOP_LEFT: return "top-left";
        case VIEW_TOP_RIGHT: return "top-right";
        case VIEW_BOTTOM_RIGHT: return "bottom-right";
        case VIEW_BOTTOM_LEFT: return "bottom-left";
        default: return "unknown";
    }
}

std::string OriginOf(uint8_t imageDescriptor) {
    const int32_t view = TgaViewOfDescriptor(imageDescriptor);
    // The corner and both directions are built from the same two answers, so they cannot disagree.
    const bool topFirst = TgaViewIsTopFirst(view);
    const bool rightToLeft = TgaViewIsRightToLeft(view);
    return std::string(topFirst ? "top-" : "bottom-") + (rightToLeft ? "right" : "left") +
           (topFirst ? ": rows top to bottom" : ": rows bottom to top") +
           (rightToLeft ? ", pixels right to left" : ", pixels left to right");
}

namespace {

std::string escapedByte(unsigned char byte) {
    // Room for the backslash, the x, two hex digits and the closing null.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    return escaped;
}

// The length of the well-formed UTF-8 sequence of a character from U+00A0 up
// at text[at], 0 when there is none (C1 controls, overlong forms, surrogates).
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong forms, so
    // these get 0.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The size is tested before any further byte is read, so a sequence cut off by the end of the
    // text yields 0.
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // A9, 0xC3 gives 3, and 3 << 6 | 0x29 is U+00E9.
    uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length, the smallest code accepted. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    const uint32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= least[length] && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string PrintableText(const std::string& text) {
    std::string printable;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            // Doubled so that a backslash in the text cannot be mistaken for the start of an
            // escape.
            printable += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            printable += c;
        } else {
            printable += escapedByte(byte);
        }
    }
    return printable;
}

std::string PrintableFileName(const std::string& name) {
    std::string printable;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const std::size_t length = byte >= 0x20 && byte < 0x7F ? 1 : utf8Length(name, at);
        if (length == 0) {
            printable += escapedByte(byte);
            // Only one byte is passed over, so a valid character right after a bad byte is still
            // recognised.
            ++at;
        } else {
            printable.append(name, at, length);
            at += length;
        }
    }
    return printable;
}

std::string PrintableText(const std::vector<uint8_t>& bytes) {
    return PrintableText(std::string(bytes.begin(), bytes.end()));
}
