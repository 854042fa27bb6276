/*
 * Converts in two passes: the first call only counts the units needed, the second fills a string
 * of that size.
 */
#include "host/files/utf16_text.h"

#include <windows.h>

namespace tgahost {

bool WideFromUtf8(const std::string& text, std::wstring& wide) {
    wide.clear();
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here as a
    // success.
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (count <= 0) return false;
    wide.resize(static_cast<std::size_t>(count));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                               count) == count;
}

std::string Utf8FromWide(const wchar_t* wide) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The length of -1 makes the count include the closing NUL: 1 means empty text, 0 a failure.
    if (count <= 1) return "";
    std::string text(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), count, nullptr, nullptr);
    // Drops that NUL, which std::string keeps for itself.
    text.resize(static_cast<std::size_t>(count) - 1);
    return text;
}

std::wstring WideFromAscii(const char* text) {
    std::wstring wide;
    for (; *text != '\0'; ++text) wide.push_back(static_cast<wchar_t>(*text));
    return wide;
}

}  // namespace tgahost
