// Text from files and file names made safe to print on one line of a
// terminal or a log.
#ifndef TGAHOST_PRINTABLE_TEXT_H
#define TGAHOST_PRINTABLE_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

namespace tgahost {

// text with printable ASCII kept, backslash and every other byte escaped as
// \\ and \xNN, so it is one line of plain ASCII.
std::string PrintableText(const std::string& text);
std::string PrintableText(const std::vector<uint8_t>& bytes);
// The lines of text, split at '\n'; none for an empty text.
std::vector<std::string> TextLines(const std::string& text);
// A file name as it was given, in UTF-8, with its separators (a backslash on
// Windows); only control characters and bytes that are not UTF-8 are
// escaped as \xNN.
std::string PrintableFileName(const std::string& name);

}  // namespace tgahost

#endif  // TGAHOST_PRINTABLE_TEXT_H
