#include "host/module/plain_words.h"

#include <cctype>

namespace tgahost {

std::string WithArticle(const std::string& phrase) {
    std::size_t digits = 0;
    while (digits < phrase.size() && std::isdigit(static_cast<unsigned char>(phrase[digits]))) {
        ++digits;
    }
    // The number is read out from its first group of up to three digits:
    // eight, eleven, eighteen, eighty and eight hundred take "an".
    const std::size_t leading = digits % 3 == 0 ? 3 : digits % 3;
    const std::string group = phrase.substr(0, digits == 0 ? 0 : leading);
    const bool vowelSound = (!group.empty() && group[0] == '8') || group == "11" || group == "18";
    return (vowelSound ? "an " : "a ") + phrase;
}

std::string Counted(uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace tgahost
