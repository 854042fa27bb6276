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
    const bool topFirst = (imageDescriptor & TGA_DESCRIPTOR_TOP_FIRST) != 0;
    const bool rightToLeft = (imageDescriptor & TGA_DESCRIPTOR_RIGHT_TO_LEFT) != 0;
    return std::string(topFirst ? "top-" : "bottom-") + (rightToLeft ? "right" : "left") +
           (topFirst ? ": rows top to bottom" : ": rows bottom to top") +
           (rightToLeft ? ", pixels right to left" : ", pixels left to right");
}

std::string PrintableText(const std::string& text) {
    std::string printable;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            printable += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            printable += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            printable += escaped;
        }
    }
    return printable;
}

std::string PrintableText(const std::vector<uint8_t>& bytes) {
    return PrintableText(std::string(bytes.begin(), bytes.end()));
}
