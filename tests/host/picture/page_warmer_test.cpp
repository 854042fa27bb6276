// Warming pages backs them with memory and leaves every byte as it was; a
// stop request is honoured before any page is asked for. Linux only: where
// the system cannot be asked, the warmer does nothing.
#include "host/picture/page_warmer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

using namespace tgahost;

namespace {

const std::size_t kPageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// A fresh private mapping: no page of it is backed until touched.
struct FreshBlock {
    explicit FreshBlock(std::size_t pages) : bytes(pages * kPageBytes) {
        void* mapped =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(mapped, MAP_FAILED);
        data = static_cast<uint8_t*>(mapped);
    }
    ~FreshBlock() { munmap(data, bytes); }

    std::size_t ResidentPages() const {
        std::vector<unsigned char> resident(bytes / kPageBytes);
        EXPECT_EQ(mincore(data, bytes, resident.data()), 0);
        std::size_t count = 0;
        for (const unsigned char page : resident) count += page & 1;
        return count;
    }

    std::size_t bytes;
    uint8_t* data;
};

constexpr std::size_t kPages = 1500;  // more than one 2 MiB step, not a multiple of it

TEST(PageWarmer, WarmedPagesAreBackedAndKeepTheirBytes) {
    FreshBlock block(kPages);
    for (std::size_t page = 0; page < kPages; page += 97) block.data[page * kPageBytes + 5] = 0xA5;
    const std::size_t touched = block.ResidentPages();
    ASSERT_LT(touched, kPages);

    const std::atomic<bool> stop{false};
    EXPECT_TRUE(WarmPages(block.data, block.bytes, stop));

    EXPECT_EQ(block.ResidentPages(), kPages);
    for (std::size_t i = 0; i < block.bytes; ++i) {
        const bool marked = i % kPageBytes == 5 && i / kPageBytes % 97 == 0;
        ASSERT_EQ(block.data[i], marked ? 0xA5 : 0) << "byte " << i;
    }
}

TEST(PageWarmer, OnlyWholePagesInsideTheBlockAreWarmed) {
    FreshBlock block(4);
    const std::atomic<bool> stop{false};
    // From the middle of page 0 to the middle of page 3: pages 1 and 2.
    EXPECT_TRUE(WarmPages(block.data + kPageBytes / 2, 3 * kPageBytes, stop));
    std::vector<unsigned char> resident(4);
    ASSERT_EQ(mincore(block.data, block.bytes, resident.data()), 0);
    for (unsigned char& page : resident) page &= 1;
    EXPECT_EQ(resident, (std::vector<unsigned char>{0, 1, 1, 0}));
}

TEST(PageWarmer, AStoppedWarmerAsksForNoPage) {
    FreshBlock block(kPages);
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(WarmPages(block.data, block.bytes, stop));
    EXPECT_EQ(block.ResidentPages(), 0u);
}

}  // namespace
