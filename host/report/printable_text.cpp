/*
 * Makes text taken from files and file names printable on one line. Both printers walk the bytes
 * once and append either the bytes as they stand or a \xNN escape. They differ in what passes
 * unescaped: printable ASCII for text, and well-formed UTF-8 and single backslashes as well for
 * file names.
 */
#include "host/report/printable_text.h"

#include <algorithm>
#include <cstdio>

namespace tgahost {

namespace {

std::string escapedByte(unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    return escaped;
}

// The length of the well-formed UTF-8 sequence of a character from U+00A0 up
// at text[at], 0 when there is none (C1 controls, overlong forms, surrogates).
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation
    // bytes, so everything below 0xC2 gets 0.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // starts as 2 and ends as 0x20AC.
    uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length. The entry for two bytes is 0xA0 rather than 0x80, which is what turns
    // away the C1 controls.
    const uint32_t least[] = {0, 0, 0xA0, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= least[length] && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string PrintableText(const std::string& text) {
    std::string printable;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubled so that a backslash in the text cannot be mistaken for the start of an escape.
        if (byte == '\\') {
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
        // Just this byte is escaped and the scan resumes at the next one, so a good sequence
        // behind a broken lead is still kept.
        if (length == 0) {
            printable += escapedByte(byte);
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

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further newline find gives npos, which min cuts to the text's size. "a\n"
        // gives one line, "a\n\nb" gives three with an empty one between.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace tgahost
