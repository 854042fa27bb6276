// A save through the imaging kernel's own I/O routines: a thread that never
// handed over a host context gets them, and a file saved over a longer one
// holds exactly what was written.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/bytes.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/save_host.h"

namespace {

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SaveWithKernelRoutines, SavingOverALongerFileLeavesOnlyTheNewFile) {
    const std::string path = testing::TempDir() + "save_default_io.tga";
    {
        std::ofstream longer(path, std::ios::binary | std::ios::trunc);
        longer << std::string(4096, 'x');
    }
    MemoryHost unused;  // the save never reaches it: the request carries no context
    SaveHost bitmap(unused, 2, 2, 24);
    SaveRequest request = bitmap.Request(path);
    request.HostContext = nullptr;

    int32_t result = 0;
    std::thread fresh([&] { result = Module().Save(&request); });
    fresh.join();

    ASSERT_EQ(result, RESULT_SUCCESS);
    const Bytes header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    EXPECT_EQ(readFile(path), Join({header, bitmap.Row(0), bitmap.Row(1)}));
    EXPECT_TRUE(unused.Calls().empty());
    EXPECT_EQ(bitmap.Releases(), 1);
    std::remove(path.c_str());
}
