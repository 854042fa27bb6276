// The stand-in imaging kernel: accounting, fault injection, the palette store
// and the default I/O routines the module starts every thread with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/kernel.h>

namespace {

// testing::TempDir() ends in a path separator, so the name is appended as it stands. The names are
// fixed, so a file from an earlier run can still be there when a test starts.
std::string scratchPath(const char* name) {
    return testing::TempDir() + "imgkernel_" + name;
}

// Injected faults outlive the test that sets them. TearDown runs even after a failed ASSERT has
// left the test body early, so a pending fault cannot make allocations fail in the next test.
class FaultsCleared : public testing::Test {
protected:
    void TearDown() override { ImgClearFaults(); }
};

using KernelMemory = FaultsCleared;

TEST_F(KernelMemory, AccountsBlocksAndBytesUntilReleased) {
    // The counters cover the whole process, so the test compares against their values at its start
    // and not against zero.
    const uint32_t blocks = ImgBlocksOutstanding();
    const uint64_t bytes = ImgBytesOutstanding();
    void* a = ImgAllocate(100);
    // Count times size is what gets accounted: 28 x 1 here and 100 above give the 128 bytes
    // expected below.
    void* b = ImgAllocateZeroed(28, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ImgBlocksOutstanding(), blocks + 2);
    EXPECT_EQ(ImgBytesOutstanding(), bytes + 128);
    ImgRelease(a);
    ImgRelease(b);
    // Releasing null is allowed and must leave both counters alone; a miscounted release would
    // show in the two checks that follow.
    ImgRelease(nullptr);
    EXPECT_EQ(ImgBlocksOutstanding(), blocks);
    EXPECT_EQ(ImgBytesOutstanding(), bytes);
}

TEST_F(KernelMemory, ZeroedBlocksAreZeroAndEmptyRequestsGetUniqueBlocks) {
    auto* zeroed = static_cast<unsigned char*>(ImgAllocateZeroed(4096, 1));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(zeroed, zeroed + 4096),
              std::vector<unsigned char>(4096, 0));
    // A request for 0 bytes still gives a block of its own. Both are held until after the
    // comparison, because an address released early could be handed out again.
    void* empty1 = ImgAllocate(0);
    void* empty2 = ImgAllocate(0);
    EXPECT_NE(empty1, nullptr);
    EXPECT_NE(empty1, empty2);
    ImgRelease(zeroed);
    ImgRelease(empty1);
    ImgRelease(empty2);
}

TEST_F(KernelMemory, FailsTheNthRequestFromNowOnce) {
    const uint32_t requests = ImgAllocationRequests();
    // Counting starts with the next request: with 2, the first succeeds, the second returns null,
    // and the third succeeds because the fault is used up.
    ImgFailAllocation(2);
    void* first = ImgAllocate(8);
    void* second = ImgAllocate(8);
    void* third = ImgAllocate(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    // The refused request is counted too, hence 3 and not 2.
    EXPECT_EQ(ImgAllocationRequests(), requests + 3);
    ImgRelease(first);
    ImgRelease(third);
}

TEST_F(KernelMemory, FailsEveryRequestFromASize) {
    // The limit is inclusive, so 1023 bytes pass and 1024 fail. Unlike the Nth-request fault, this
    // one stays in force for plain and zeroed requests until ImgClearFaults.
    ImgFailAllocationsFrom(1024);
    void* small = ImgAllocate(1023);
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(ImgAllocate(1024), nullptr);
    EXPECT_EQ(ImgAllocateZeroed(5000, 1), nullptr);
    ImgClearFaults();
    void* large = ImgAllocate(1024);
    EXPECT_NE(large, nullptr);
    ImgRelease(small);
    ImgRelease(large);
}

TEST(KernelPalette, KeepsTheLastPaletteOfEachBitmap) {
    BitmapDescriptor first{};
    BitmapDescriptor second{};
    // With no palette stored the answer is -1, which differs from a count of 0, and the output
    // pointer may then be null.
    EXPECT_EQ(ImgLastPalette(&first, nullptr), -1);
    const PaletteEntry colours[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    ImgSetPalette(&first, colours, 3);
    // A second palette for the same bitmap replaces the first. It starts at colours[1], so entry 0
    // must read back with Blue 5 and entry 1 with Reserved 12, while the call count goes to 2.
    ImgSetPalette(&first, colours + 1, 2);
    ImgSetPalette(&second, colours, 1);

    // ImgLastPalette is not told how large the buffer is, so the buffer has room for a full
    // palette.
    PaletteEntry read[PALETTE_CAPACITY];
    ASSERT_EQ(ImgLastPalette(&first, read), 2);
    EXPECT_EQ(read[0].Blue, 5);
    EXPECT_EQ(read[1].Reserved, 12);
    EXPECT_EQ(ImgPaletteCalls(&first), 2u);
    EXPECT_EQ(ImgLastPalette(&second, read), 1);
    EXPECT_EQ(read[0].Red, 3);
    // The descriptors are locals, so their records are dropped before they go out of scope.
    // Forgetting a bitmap also sets its call count back to 0.
    ImgForgetPalette(&first);
    ImgForgetPalette(&second);
    EXPECT_EQ(ImgPaletteCalls(&first), 0u);
}

TEST(KernelState, CountsTokenAndNotificationCalls) {
    // These counters run on for the whole process, so each check is for one more than the value
    // read here.
    const uint32_t reads = ImgStateTokenReads();
    const uint32_t applications = ImgStateTokenApplications();
    const uint32_t notifications = ImgFirstContextNotifications();
    EXPECT_EQ(ImgGetStateToken(), IMGKERNEL_STATE_TOKEN);
    ImgApplyStateToken(0x1234);
    ImgNotifyFirstContext();
    EXPECT_EQ(ImgStateTokenReads(), reads + 1);
    EXPECT_EQ(ImgStateTokenApplications(), applications + 1);
    EXPECT_EQ(ImgLastAppliedStateToken(), 0x1234u);
    EXPECT_EQ(ImgFirstContextNotifications(), notifications + 1);
}

// Opening an existing file with these flags also empties it, which the binary test below relies
// on.
constexpr int32_t kCreateForWriting = OPEN_READ_WRITE | OPEN_CREATE;

// The length comes from size(), so zero bytes inside the text are written like the others. Returns
// the number of bytes written.
int32_t writeAll(int32_t handle, const std::string& text) {
    return ImgDefaultWrite(handle, text.data(), static_cast<uint32_t>(text.size()), 0);
}

std::string readAll(const std::string& path) {
    const int32_t handle = ImgDefaultOpen(path.c_str(), OPEN_READ_ONLY, PERMIT_READ, 0);
    // A marker text keeps a failed open from looking like an empty file in the comparisons.
    if (handle == -1) return "<cannot open>";
    std::string text;
    char chunk[64];
    int32_t count;
    while ((count = ImgDefaultRead(handle, chunk, sizeof chunk, 0)) > 0) text.append(chunk, count);
    ImgDefaultClose(handle, 0);
    return text;
}

TEST(KernelDefaultIo, RefusesMissingNamesAndFiles) {
    EXPECT_EQ(ImgDefaultOpen(nullptr, OPEN_READ_ONLY, PERMIT_READ, 0), -1);
    EXPECT_EQ(ImgDefaultOpen("", OPEN_READ_ONLY, PERMIT_READ, 0), -1);
    EXPECT_EQ(ImgDefaultOpen(scratchPath("missing").c_str(), OPEN_READ_ONLY, PERMIT_READ, 0), -1);
}

TEST(KernelDefaultIo, KeepsBytesAsWrittenAndCutsARecreatedOrTruncatedFile) {
    const std::string path = scratchPath("binary");
    // Without a leftover file the first open has to create one; the second open then meets an
    // existing file.
    std::remove(path.c_str());
    // Bytes that a text-mode file would rewrite.
    const std::string bytes("\r\n\n\x1a\0end", 8);
    int32_t handle = ImgDefaultOpen(path.c_str(), kCreateForWriting, PERMIT_WRITE, 0);
    ASSERT_NE(handle, -1);
    // The sample is 8 bytes long, given by an explicit length because a C string would end at its
    // zero byte. Written twice it makes 16.
    EXPECT_EQ(writeAll(handle, bytes + bytes), 16);
    ImgDefaultClose(handle, 0);
    EXPECT_EQ(readAll(path), bytes + bytes);

    // The file now holds 16 bytes. If it were not emptied, writing 8 would leave the old second
    // half behind and the read would return 16 again.
    handle = ImgDefaultOpen(path.c_str(), kCreateForWriting, PERMIT_WRITE, 0);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(writeAll(handle, bytes), 8);
    ImgDefaultClose(handle, 0);
    EXPECT_EQ(readAll(path), bytes);

    // Truncation asked for without creation cuts the file too.
    handle = ImgDefaultOpen(path.c_str(), OPEN_WRITE_ONLY | OPEN_TRUNCATE, PERMIT_WRITE, 0);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(writeAll(handle, "new"), 3);
    ImgDefaultClose(handle, 0);
    EXPECT_EQ(readAll(path), "new");
    std::remove(path.c_str());
}

TEST(KernelDefaultIo, SeeksFromTheStartAndFromTheCurrentPosition) {
    const std::string path = scratchPath("seek");
    int32_t handle = ImgDefaultOpen(path.c_str(), kCreateForWriting, PERMIT_WRITE, 0);
    ASSERT_NE(handle, -1);
    writeAll(handle, "0123456789");
    ImgDefaultClose(handle, 0);

    handle = ImgDefaultOpen(path.c_str(), OPEN_READ_ONLY, PERMIT_READ, 0);
    ASSERT_NE(handle, -1);
    char byte = 0;
    // Each digit equals its own offset: 3 from the start, then 4 further on, is offset 7, so the
    // byte read must be '7'.
    ImgDefaultSeek(handle, 3, SEEK_FROM_START, 0);
    ImgDefaultSeek(handle, 4, SEEK_FROM_CURRENT, 0);
    EXPECT_EQ(ImgDefaultRead(handle, &byte, 1, 0), 1);
    EXPECT_EQ(byte, '7');
    ImgDefaultClose(handle, 0);
    std::remove(path.c_str());
}

}  // namespace
