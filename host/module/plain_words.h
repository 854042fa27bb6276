// English for the numbers in messages a person reads.
#ifndef TGAHOST_PLAIN_WORDS_H
#define TGAHOST_PLAIN_WORDS_H

#include <cstdint>
#include <string>

namespace tgahost {

// phrase, which starts with a number, behind the article that number takes
// when read out: "an 8224 x 32 picture", "an 11 x 4 picture", "a 100 x 1 picture".
std::string WithArticle(const std::string& phrase);

// "1 byte", "0 bytes", "26 bytes": count and noun, plural unless count is 1.
std::string Counted(uint64_t count, const std::string& noun);

}  // namespace tgahost

#endif  // TGAHOST_PLAIN_WORDS_H
