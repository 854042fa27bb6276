// What a TGA load holds in memory follows the data the file holds: a
// run-length file declaring a 1 GiB picture with little data behind it costs
// the rows it holds. The peak is taken from the host's own memory account
// (the picture pages backed), not from the process's size. Native build
// only: a 32-bit process cannot reserve the 1 GiB picture the file declares.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/files/host_files.h"
#include "host/picture/memory_account.h"
#include "host/tga/tga_loader.h"
#include "tests/support/module_under_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

using namespace tgahost;

namespace {

// What a file holding little may cost at most.
constexpr uint64_t kSmallFileBudget = uint64_t{64} << 20;

// A 16384 x 16384 grey run-length file, 1 GiB of RGBA, as long as the host's
// size check demands, in raw packets: about 4 million pixels, then the end.
Bytes RunLengthTgaCutShort() {
    TgaFile file;
    file.imageType = 11;
    file.width = 16384;
    file.height = 16384;
    file.pixelDepth = 8;
    const std::size_t least = std::size_t{16384} * 16384 / 128 * 2;
    while (file.pixels.size() < least) {
        file.pixels.push_back(127);  // a raw packet of 128 pixels
        for (int value = 0; value < 128; ++value)
            file.pixels.push_back(static_cast<uint8_t>(value));
    }
    file.pixels.resize(least);
    return file.Build();
}

TEST(TgaMemory, ARunLengthTgaCutShortCostsTheRowsItHolds) {
    const TemporaryDirectory directory;
    const std::string path = directory.Put("short.tga", RunLengthTgaCutShort());
    ThreadContext files = FileSystemContext();
    ResetPeakAccountedBytes();
    RgbaImage image;
    EXPECT_EQ(LoadTga(Module(), files, path, image).status.result, RESULT_READ_FAILED);
    EXPECT_LT(PeakAccountedBytes(), kSmallFileBudget);
}

}  // namespace

#endif  // _WIN32
