#include "host/report/tga_words.h"

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

namespace tgahost {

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
    const bool topFirst = TgaViewIsTopFirst(view);
    const bool rightToLeft = TgaViewIsRightToLeft(view);
    return std::string(topFirst ? "top-" : "bottom-") + (rightToLeft ? "right" : "left") +
           (topFirst ? ": rows top to bottom" : ": rows bottom to top") +
           (rightToLeft ? ", pixels right to left" : ", pixels left to right");
}

}  // namespace tgahost
