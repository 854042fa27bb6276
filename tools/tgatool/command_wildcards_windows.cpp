#include <windows.h>
// The headers below build on windows.h.
#include <shellapi.h>

#include <algorithm>

#include "tools/tgatool/command_wildcards.h"

namespace tgatool {

namespace {

// An argument as the command line spells it.
struct Word {
    std::wstring text;
    bool unquotedWildcard = false;  // a * or ? outside quotes
    bool quotedWildcard = false;    // a * or ? inside quotes
};

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool isWildcard(wchar_t c) {
    return c == L'*' || c == L'?';
}

// The run-time's rules: 2n backslashes before a quote are n backslashes and
// the quote opens or closes a quoted part; 2n + 1 are n and a quote in the
// text; other backslashes are themselves; "" inside quotes is a quote. The
// program's name is read up to its closing quote or first blank, without
// escapes.
std::vector<Word> wordsOf(const std::wstring& line) {
    std::vector<Word> words(1);
    std::size_t at = 0;
    if (at < line.size() && line[at] == L'"') {
        const std::size_t end = line.find(L'"', 1);
        words[0].text = line.substr(1, end == std::wstring::npos ? end : end - 1);
        at = end == std::wstring::npos ? line.size() : end + 1;
    } else {
        while (at < line.size() && !isBlank(line[at])) words[0].text += line[at++];
    }
    for (;;) {
        while (at < line.size() && isBlank(line[at])) ++at;
        if (at == line.size()) return words;
        Word word;
        bool quoted = false;
        while (at < line.size() && (quoted || !isBlank(line[at]))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == L'\\') ++backslashes, ++at;
            if (at < line.size() && line[at] == L'"') {
                word.text.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    word.text += L'"';
                } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                    word.text += L'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
                continue;
            }
            word.text.append(backslashes, L'\\');
            if (at == line.size() || (!quoted && isBlank(line[at]))) break;
            if (isWildcard(line[at])) (quoted ? word.quotedWildcard : word.unquotedWildcard) = true;
            word.text += line[at++];
        }
        words.push_back(std::move(word));
    }
}

std::wstring upperCase(std::wstring text) {
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Whether name matches pattern, * standing for any run of characters and ?
// for one; both already in upper case.
bool matches(const std::wstring& pattern, const std::wstring& name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::wstring::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::wstring::npos) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool sortsBefore(const std::wstring& a, const std::wstring& b) {
    const int order = CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                           static_cast<int>(b.size()), TRUE);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// The names pattern matches in its folder, sorted; none when its folder
// part holds a wildcard, which the system cannot search.
std::vector<std::wstring> matchesOf(const std::wstring& pattern) {
    const std::size_t split = pattern.find_last_of(L"\\/:");
    const std::wstring folder = split == std::wstring::npos ? L"" : pattern.substr(0, split + 1);
    if (std::any_of(folder.begin(), folder.end(), isWildcard)) return {};
    const std::wstring wanted = upperCase(pattern.substr(folder.size()));
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return {};
    do {
        const std::wstring name = entry.cFileName;
        // The system also matches the short 8.3 names: x.tgax as X~1.TGA.
        if (name != L"." && name != L".." && matches(wanted, upperCase(name))) {
            found.push_back(folder + name);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(found.begin(), found.end(), sortsBefore);
    return found;
}

// The arguments as the system splits them, which the words must spell.
std::vector<std::wstring> systemArguments(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(commandLine.c_str(), &count);
    if (split == nullptr) return {};
    std::vector<std::wstring> arguments(split, split + count);
    LocalFree(split);
    return arguments;
}

}  // namespace

std::vector<std::wstring> ExpandedArguments(const std::wstring& commandLine) {
    const std::vector<std::wstring> arguments = systemArguments(commandLine);
    if (arguments.empty()) return arguments;
    const std::vector<Word> words = wordsOf(commandLine);
    const bool sameSplit = words.size() == arguments.size() &&
                           std::equal(words.begin(), words.end(), arguments.begin(),
                                      [](const Word& word, const std::wstring& argument) {
                                          return word.text == argument;
                                      });
    // A command line split otherwise than here is taken as the system reads it.
    if (!sameSplit) return arguments;
    std::vector<std::wstring> expanded = {arguments.front()};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const Word& word = words[i];
        const bool pattern =
            word.unquotedWildcard && !word.quotedWildcard && word.text.front() != L'-';
        const std::vector<std::wstring> found =
            pattern ? matchesOf(word.text) : std::vector<std::wstring>{};
        if (found.empty()) {
            expanded.push_back(word.text);
        } else {
            expanded.insert(expanded.end(), found.begin(), found.end());
        }
    }
    return expanded;
}

}  // namespace tgatool
