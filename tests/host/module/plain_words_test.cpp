// The English of the host's messages: the article a number takes, and the
// plural of what it counts.
#include "host/module/plain_words.h"

#include <gtest/gtest.h>

using namespace tgahost;

// What decides is how the leading number is spoken, not its first digits alone: 18000 is "eighteen
// thousand" and takes "an", while 1800, read "one thousand eight hundred", and 110 take "a".
TEST(PlainWords, NumbersTakeTheArticleTheyAreReadWith) {
    const struct {
        const char* phrase;
        const char* said;
    } cases[] = {
        {"8224 x 32 picture", "an 8224 x 32 picture"},
        {"8 x 8 picture", "an 8 x 8 picture"},
        {"11 x 4 picture", "an 11 x 4 picture"},
        {"18000 x 2 picture", "an 18000 x 2 picture"},
        {"80 x 1 picture", "an 80 x 1 picture"},
        {"800 x 1 picture", "an 800 x 1 picture"},
        {"110 x 1 picture", "a 110 x 1 picture"},
        {"1800 x 1 picture", "a 1800 x 1 picture"},
        {"16000 x 16384 picture", "a 16000 x 16384 picture"},
        {"3 x 2 picture", "a 3 x 2 picture"},
        {"picture", "a picture"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithArticle(c.phrase), c.said);
}

// Zero takes the plural, so a check for "more than one" would get 0 wrong.
TEST(PlainWords, OneIsSingular) {
    EXPECT_EQ(Counted(1, "byte"), "1 byte");
    EXPECT_EQ(Counted(0, "byte"), "0 bytes");
    EXPECT_EQ(Counted(26, "byte"), "26 bytes");
}

TEST(PlainWords, NumbersHaveTheirThousandsSetApart) {
    EXPECT_EQ(Grouped(0), "0");
    EXPECT_EQ(Grouped(980), "980");
    // Groups of three count from the right, so the leading one may be short, as here, or full, as
    // in 100,000, which must not gain a comma in front.
    EXPECT_EQ(Grouped(1204), "1,204");
    EXPECT_EQ(Grouped(100000), "100,000");
    EXPECT_EQ(Grouped(16000000), "16,000,000");
}
