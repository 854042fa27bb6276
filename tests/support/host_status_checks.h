// GoogleTest's view of a host status: EXPECT_TRUE(Succeeded(status)) fails
// with the status's words and result.
#ifndef TGAFILTER_TESTS_HOST_STATUS_CHECKS_H
#define TGAFILTER_TESTS_HOST_STATUS_CHECKS_H

#include <gtest/gtest.h>

#include "host/status/host_status.h"

inline ::testing::AssertionResult Succeeded(const tgahost::HostStatus& status) {
    if (status.Ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << status.message << " (" << status.result << ")";
}

#endif  // TGAFILTER_TESTS_HOST_STATUS_CHECKS_H
