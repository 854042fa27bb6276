/*
 * Runs the tests between loading and unloading the filter module; a failed load returns 2 without
 * running any.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/module_under_test.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!LoadModuleUnderTest()) {
        std::fprintf(stderr, "the filter module did not load: %s\n",
                     Module().Status().message.c_str());
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    UnloadModuleUnderTest();
    return result;
}
