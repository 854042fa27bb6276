// The one style of the host's failures, and the one place it catches
// std::bad_alloc.
#include "host/status/host_status.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace tgahost;

TEST(HostStatus, ADefaultStatusIsASuccessWithoutWords) {
    const HostStatus status;
    EXPECT_TRUE(status.Ok());
    EXPECT_EQ(status.result, RESULT_SUCCESS);
    EXPECT_EQ(status.message, "");
    EXPECT_FALSE((HostStatus{RESULT_READ_FAILED, "cannot be read"}).Ok());
}

TEST(HostStatus, CatchNoMemoryGivesTheWorksOwnStatus) {
    // Work that returns nothing counts as a success once it ends without throwing, so callers need
    // not return a status of their own.
    EXPECT_TRUE(CatchNoMemory([] {}).Ok());
    const HostStatus failed = CatchNoMemory([] {
        return HostStatus{RESULT_BAD_FORMAT, "not a PNG"};
    });
    EXPECT_EQ(failed.result, RESULT_BAD_FORMAT);
    EXPECT_EQ(failed.message, "not a PNG");
}

TEST(HostStatus, CatchNoMemoryTurnsBadAllocIntoNoMemory) {
    const HostStatus plain = CatchNoMemory([] { throw std::bad_alloc(); });
    EXPECT_EQ(plain.result, RESULT_NO_MEMORY);
    EXPECT_EQ(plain.message, "out of memory");
    // The return type is spelled out because a lambda that only throws would deduce void, as the
    // one above does. Both kinds of work are thus covered, and the second argument replaces the
    // default wording.
    const HostStatus worded = CatchNoMemory([]() -> HostStatus { throw std::bad_alloc(); },
                                            "no memory to hold the interlaced passes");
    EXPECT_EQ(worded.result, RESULT_NO_MEMORY);
    EXPECT_EQ(worded.message, "no memory to hold the interlaced passes");
}

TEST(HostStatus, CatchNoMemoryLetsOtherExceptionsThrough) {
    // Only std::bad_alloc becomes a status. Any other exception must reach the caller unchanged,
    // or a fault would pass for lack of memory.
    EXPECT_THROW(CatchNoMemory([] { throw std::runtime_error("not memory"); }), std::runtime_error);
}
