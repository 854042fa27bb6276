// Words for what TGA files and the module's records hold, as info shows them.
#ifndef TGATOOL_TGA_WORDS_H
#define TGATOOL_TGA_WORDS_H

#include <cstdint>
#include <string>
#include <vector>

// "alpha", "premultiplied alpha", "no alpha", ...
std::string AttributesTypeMeaning(uint8_t attributesType);
// "bottom-left": where the first stored pixel lies, for a VIEW_ value.
std::string ViewName(int32_t view);
// "bottom-left: rows bottom to top, pixels left to right" for the origin
// bits of an ImageDescriptor.
std::string OriginOf(uint8_t imageDescriptor);

// text with printable ASCII kept, backslash and every other byte escaped as
// \\ and \xNN, so it is one line of plain ASCII.
std::string PrintableText(const std::string& text);
std::string PrintableText(const std::vector<uint8_t>& bytes);
// A file name as it was given, in UTF-8, with its separators (a backslash on
// Windows); only control characters and bytes that are not UTF-8 are
// escaped as \xNN.
std::string PrintableFileName(const std::string& name);

#endif  // TGATOOL_TGA_WORDS_H
