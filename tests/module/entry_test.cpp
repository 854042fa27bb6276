// The three request entry points refuse a null request and touch nothing else.
#include <gtest/gtest.h>

#include <tgafilter/imgkernel_controls.h>

#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/row_collector.h"
#include "tests/support/tga_builder.h"

TEST(EntryPoints, NullRequestIsRefusedWithoutSideEffects) {
    const uint32_t allocations = ImgAllocationRequests();
    const uint32_t tokenApplications = ImgStateTokenApplications();
    const uint32_t notifications = ImgFirstContextNotifications();

    EXPECT_EQ(Module().Info(nullptr), RESULT_BAD_PARAMETER);
    EXPECT_EQ(Module().Load(nullptr), RESULT_BAD_PARAMETER);
    EXPECT_EQ(Module().Save(nullptr), RESULT_BAD_PARAMETER);

    EXPECT_EQ(ImgAllocationRequests(), allocations);
    EXPECT_EQ(ImgStateTokenApplications(), tokenApplications);
    EXPECT_EQ(ImgFirstContextNotifications(), notifications);
}

// A request without the record or callback its job needs is refused before
// any file access, instead of the module following a null pointer.
TEST(EntryPoints, RequestsMissingTheirRecordsAreRefused) {
    MemoryHost host;
    host.PutFile("image.tga", TgaFile{}.Build());

    InfoRequest info{};
    info.FileHandle = host.OpenForHost("image.tga");
    info.HostContext = host.Context();
    EXPECT_EQ(Module().Info(&info), RESULT_BAD_PARAMETER);

    BitmapDescriptor bitmap{};
    bitmap.BitsPerPixel = 24;
    RowCollector rows(0);
    LoadRequest withoutBitmap{};
    withoutBitmap.FileName = "image.tga";
    rows.Attach(withoutBitmap);
    withoutBitmap.HostContext = host.Context();
    EXPECT_EQ(Module().Load(&withoutBitmap), RESULT_BAD_PARAMETER);

    LoadRequest withoutCallback{};
    withoutCallback.FileName = "image.tga";
    withoutCallback.Bitmap = &bitmap;
    withoutCallback.HostContext = host.Context();
    EXPECT_EQ(Module().Load(&withoutCallback), RESULT_BAD_PARAMETER);

    EXPECT_TRUE(host.Calls().empty());
}
