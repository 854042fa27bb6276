// The three request entry points refuse a null request and touch nothing else.
#include <gtest/gtest.h>

#include "host/imgkernel/imgkernel_controls.h"
#include "tests/support/module_under_test.h"

// The three counters are read before the calls and compared afterwards, so only changes count,
// whatever ran earlier in the process: a null request has to return before any allocation, state
// token or first-context notification happens.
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
