// Files held in memory behind a context record: the module saves into them
// and loads from them as from files on disk, and the routines answer as the
// C run-time's do at the edges (missing files, ends, gaps, bad handles).
#include "host/files/memory_files.h"

#include <gtest/gtest.h>

#include "host/tga/tga_loader.h"
#include "host/tga/tga_saver.h"
#include "tests/support/module_under_test.h"

using namespace tgahost;

namespace {

RgbaImage Gradient() {
    RgbaImage image;
    EXPECT_TRUE(ResizeRgbaImage(image, 5, 3));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(i * 7);
    }
    return image;
}

}  // namespace

TEST(MemoryFilesTest, TheModuleSavesAndLoadsThroughThem) {
    MemoryFiles files;
    ThreadContext context = files.Context();
    const RgbaImage source = Gradient();
    TgaSaveOptions options;
    options.bitsPerPixel = 24;
    options.runLength = true;
    ASSERT_EQ(SaveTga(Module(), context, source, "picture.tga", options).status.result,
              RESULT_SUCCESS);
    ASSERT_NE(files.Find("picture.tga"), nullptr);
    EXPECT_GT(files.Find("picture.tga")->size(), 18u);

    RgbaImage loaded;
    ASSERT_EQ(LoadTga(Module(), context, "picture.tga", loaded).status.result, RESULT_SUCCESS);
    EXPECT_EQ(loaded.pixels, source.pixels);
    EXPECT_EQ(LoadTga(Module(), context, "absent.tga", loaded).status.result, RESULT_OPEN_FAILED);
}

TEST(MemoryFilesTest, RoutinesAnswerAsFilesOnDiskDo) {
    MemoryFiles files;
    files.Put("in", {1, 2, 3, 4});
    EXPECT_EQ(files.Open("absent", OPEN_READ_ONLY, PERMIT_READ), -1);

    const int32_t in = files.Open("in", OPEN_READ_ONLY, PERMIT_READ);
    ASSERT_GE(in, 0);
    uint8_t buffer[8] = {};
    EXPECT_EQ(files.Seek(in, -1, SEEK_FROM_END), 3);
    EXPECT_EQ(files.Seek(in, 1, SEEK_FROM_START), 1);
    EXPECT_EQ(files.Read(in, buffer, sizeof buffer), 3);  // a read stops at the end
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(files.Read(in, buffer, sizeof buffer), 0);
    EXPECT_EQ(files.Seek(in, -5, SEEK_FROM_CURRENT), -1);  // before the start
    EXPECT_EQ(files.Write(in, buffer, 1), -1);             // opened for reading
    EXPECT_EQ(files.Close(in), 0);
    EXPECT_EQ(files.Close(in), -1);
    EXPECT_EQ(files.Read(in, buffer, 1), -1);

    // Created empty over the old bytes; a write beyond the end leaves zeros.
    const int32_t out = files.Open("in", OPEN_WRITE_ONLY | OPEN_CREATE, PERMIT_READ);
    const uint8_t byte = 9;
    EXPECT_EQ(files.Seek(out, 2, SEEK_FROM_START), 2);
    EXPECT_EQ(files.Write(out, &byte, 1), 1);
    EXPECT_EQ(files.Close(out), 0);
    EXPECT_EQ(*files.Find("in"), (std::vector<uint8_t>{0, 0, 9}));
}
