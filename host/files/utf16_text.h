// UTF-8 and the UTF-16 of Windows' wide API (Windows only).
#ifndef TGAHOST_UTF16_TEXT_H
#define TGAHOST_UTF16_TEXT_H

#include <string>

namespace tgahost {

// False when text is not well-formed UTF-8.
bool WideFromUtf8(const std::string& text, std::wstring& wide);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const wchar_t* wide);
// For the fixed ASCII words the wide API wants, such as fopen modes.
std::wstring WideFromAscii(const char* text);

}  // namespace tgahost

#endif  // TGAHOST_UTF16_TEXT_H
