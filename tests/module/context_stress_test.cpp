// Hundreds of short-lived threads, sixteen at a time, each with I/O routines
// and `user` values of its own, make requests and end while others start: every
// call reaches the calling thread's own host, and every context goes with its
// thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <tgafilter/imgkernel_controls.h>

#include "tests/support/context_requests.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"

namespace {

constexpr int kLanes = 16;
constexpr int kThreadsPerLane = 20;
constexpr int kRequestsPerThread = 4;
constexpr std::size_t kCallsPerRequest = 2;  // fltInfo seeks to the start and reads the header

// One thread's host. Its routines come from one of a few families, and each
// routine checks that the `user` value it is handed belongs to a host of its own
// family, so that routines of one thread paired with another's `user` values
// show as well as calls that reach the wrong thread's host.
struct ThreadHost {
    explicit ThreadHost(int familyNumber) : family(familyNumber) {}
    MemoryHost files;
    int family;
    ThreadContext context{};
    std::atomic<int> mismatchedCalls{0};
};

template <int Family>
struct RoutineFamily {
    static MemoryHost& filesOf(uintptr_t user) {
        ThreadHost& host = *reinterpret_cast<ThreadHost*>(user);
        if (host.family != Family) ++host.mismatchedCalls;
        return host.files;
    }
    static int32_t FLTAPI Open(const char* name, int32_t flags, int32_t permissions,
                               uintptr_t user) {
        return filesOf(user).Open(name, flags, permissions);
    }
    static int32_t FLTAPI Read(int32_t handle, void* buffer, uint32_t count, uintptr_t user) {
        return filesOf(user).Read(handle, buffer, count);
    }
    static int32_t FLTAPI Write(int32_t handle, const void* buffer, uint32_t count,
                                uintptr_t user) {
        return filesOf(user).Write(handle, buffer, count);
    }
    static int32_t FLTAPI Seek(int32_t handle, int32_t offset, int32_t origin, uintptr_t user) {
        return filesOf(user).Seek(handle, offset, origin);
    }
    static int32_t FLTAPI Close(int32_t handle, uintptr_t user) {
        return filesOf(user).Close(handle);
    }
    static IoRoutines For(const ThreadHost& host) {
        const uintptr_t user = reinterpret_cast<uintptr_t>(&host);
        return IoRoutines{Open, Read, Write, Seek, Close, user, user, user, user, user};
    }
};

IoRoutines routinesFor(const ThreadHost& host) {
    switch (host.family) {
        case 0: return RoutineFamily<0>::For(host);
        case 1: return RoutineFamily<1>::For(host);
        case 2: return RoutineFamily<2>::For(host);
        default: return RoutineFamily<3>::For(host);
    }
}

// The host's file is as wide as the thread's number, so an answer read
// through another thread's host shows in the width too.
void makeRequests(ThreadHost& host, uint16_t width) {
    host.context = *host.files.Context();
    host.context.Io = routinesFor(host);
    host.files.PutFile("own.tga", OneRowTga(width));
    const int32_t handle = host.files.OpenForHost("own.tga");
    for (int i = 0; i < kRequestsPerThread; ++i) {
        FileInfo info{};
        InfoRequest request{};
        request.FileHandle = handle;
        request.Info = &info;
        request.HostContext = &host.context;
        EXPECT_EQ(Module().Info(&request), RESULT_SUCCESS);
        EXPECT_EQ(info.Width, width);
    }
}

TEST(ContextStress, ThreadsComingAndGoingKeepToTheirOwnRoutines) {
    std::vector<std::unique_ptr<ThreadHost>> hosts;
    for (int i = 0; i < kLanes * kThreadsPerLane; ++i)
        hosts.push_back(std::make_unique<ThreadHost>(i % 4));
    const uint32_t blocks = ImgBlocksOutstanding();

    // Each lane starts its threads one after the other, so that threads end
    // in one lane while others start in the rest. Lanes make no requests.
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        lanes.emplace_back([&hosts, lane] {
            for (int i = lane; i < kLanes * kThreadsPerLane; i += kLanes) {
                ThreadHost& host = *hosts[static_cast<std::size_t>(i)];
                std::thread(makeRequests, std::ref(host), static_cast<uint16_t>(i + 1)).join();
            }
        });
    }
    for (std::thread& lane : lanes) lane.join();

    EXPECT_EQ(ImgBlocksOutstanding(), blocks);
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hosts[i]->files.Calls().size(), kRequestsPerThread * kCallsPerRequest);
        EXPECT_EQ(hosts[i]->mismatchedCalls.load(), 0);
    }
}

}  // namespace
