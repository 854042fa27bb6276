// Requests and threads for the tests of the per-thread contexts: what a host
// does to make the module create, bring up to date and release a context.
#ifndef TGAFILTER_TESTS_CONTEXT_REQUESTS_H
#define TGAFILTER_TESTS_CONTEXT_REQUESTS_H

#include <cstdint>
#include <functional>

#include <tgafilter/records.h>

#include "tests/support/tga_builder.h"

// A request whose job touches no file, so that only the synchronisation of
// the calling thread's context runs: a save at an unknown depth, which the
// save refuses with RESULT_BAD_BITS_PER_PIXEL before anything else.
int32_t SynchroniseOnly(ThreadContext* hostContext);

// A valid 24-bit TGA file one row high and `width` pixels wide.
Bytes OneRowTga(uint16_t width);

// The newest context record the module took from the kernel and still holds;
// right after the request that created the calling thread's context, that
// thread's own record.
ThreadContext* NewestContextRecord();

// Runs `work` on a thread of its own and returns once that thread has ended.
void OnNewThread(const std::function<void()>& work);

#endif  // TGAFILTER_TESTS_CONTEXT_REQUESTS_H
