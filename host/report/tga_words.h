// Words for what TGA files and the module's records hold, as info shows them.
#ifndef TGAHOST_TGA_WORDS_H
#define TGAHOST_TGA_WORDS_H

#include <cstdint>
#include <string>

namespace tgahost {

// "alpha", "premultiplied alpha", "no alpha", ...
std::string AttributesTypeMeaning(uint8_t attributesType);
// "bottom-left": where the first stored pixel lies, for a VIEW_ value.
std::string ViewName(int32_t view);
// "bottom-left: rows bottom to top, pixels left to right" for the origin
// bits of an ImageDescriptor.
std::string OriginOf(uint8_t imageDescriptor);

}  // namespace tgahost

#endif  // TGAHOST_TGA_WORDS_H
