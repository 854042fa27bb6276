/*
 * Puts the numeric codes for TGA attributes and orientation into words. A descriptor is first
 * reduced to a view value, and the corner's name and both directions are all taken from that one
 * value, so they describe the same orientation.
 */
#include "host/report/tga_words.h"

#include <optional>

#include <tgafilter/tga_format.h>

#include "host/tga/tga_origin.h"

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
    const std::optional<TgaOrigin> origin = TgaOriginOfView(view);
    // A view that matches no origin leaves the optional empty, so it is tested before it is
    // dereferenced.
    return origin ? TgaOriginName(*origin) : "unknown";
}

std::string OriginOf(uint8_t imageDescriptor) {
    const int32_t view = TgaViewOfDescriptor(imageDescriptor);
    return ViewName(view) +
           (TgaViewIsTopFirst(view) ? ": rows top to bottom" : ": rows bottom to top") +
           (TgaViewIsRightToLeft(view) ? ", pixels right to left" : ", pixels left to right");
}

}  // namespace tgahost
