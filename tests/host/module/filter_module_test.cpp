// What the reference host learns about the loaded module beyond its entry
// points: the file it came from and the version that file carries.
#include <gtest/gtest.h>

#include "tests/support/module_under_test.h"

using namespace tgahost;

TEST(FilterModuleTest, ReportsTheVersionItsFileCarries) {
    EXPECT_NE(Module().File().find("tgafilter"), std::string::npos) << Module().File();
    EXPECT_EQ(Module().Version(), TGAFILTER_VERSION) << Module().File();
}

TEST(FilterModuleTest, AModuleThatDoesNotLoadSaysWhy) {
    const FilterModule missing("no-such-directory/libtgafilter.so");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.Status().result, RESULT_OPEN_FAILED);
    EXPECT_NE(missing.Status().message, "");
    EXPECT_EQ(missing.File(), "");
    EXPECT_EQ(missing.Version(), "");
}
