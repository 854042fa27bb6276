// The registry of per-thread contexts, seen from a host: which requests create
// a context, what goes into it, which routines the module then calls, and
// when a context goes again. A thread's context costs the slot, the context
// and its entry (3 kernel blocks) when it is the only one, 2 blocks otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/kernel.h>

#include "module/filter/module_entry.h"
#include "tests/support/context_requests.h"
#include "tests/support/info_query.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"

namespace {

constexpr uint32_t kBlocksOfOnlyContext = 3;
constexpr uint32_t kBlocksOfFurtherContext = 2;

// A thread that runs `first`, then stays alive with its context until
// Finish() lets it run `last` and end.
class ParkedThread {
public:
    explicit ParkedThread(
        std::function<void()> first, std::function<void()> last = [] {})
        : thread_([this, first, last] {
              first();
              parked_.set_value();
              resume_.get_future().wait();
              last();
          }) {
        parked_.get_future().wait();
    }
    ~ParkedThread() { Finish(); }
    ParkedThread(const ParkedThread&) = delete;
    ParkedThread& operator=(const ParkedThread&) = delete;

    void Finish() {
        if (!thread_.joinable()) return;
        resume_.set_value();
        thread_.join();
    }

private:
    std::promise<void> parked_;
    std::promise<void> resume_;
    std::thread thread_;
};

// Gives a host setting words and a token of its own, so that a copy shows
// whose record it came from.
void distinguish(MemoryHost& host, int32_t seed) {
    for (int32_t i = 0; i < HOST_SETTING_WORDS; ++i) host.Context()->HostSettings[i] = seed + i;
    host.Context()->KernelToken = static_cast<uint32_t>(seed) * 7919u;
}

testing::AssertionResult holdsHostRecord(const ThreadContext& own, const ThreadContext& host) {
    if (std::memcmp(&own.Io, &host.Io, sizeof own.Io) != 0) {
        return testing::AssertionFailure() << "routines or user values differ from the host's";
    }
    if (std::memcmp(own.HostSettings, host.HostSettings, sizeof own.HostSettings) != 0) {
        return testing::AssertionFailure() << "setting words 1 to 4 differ from the host's";
    }
    return testing::AssertionSuccess();
}

// What creation puts into a context besides the routines and their `user` values.
void expectCreationValues(const ThreadContext& own) {
    const int32_t moduleSettings[MODULE_SETTING_WORDS] = {2147483647, 0, 0, -100, 1};
    EXPECT_EQ(std::memcmp(own.ModuleSettings, moduleSettings, sizeof moduleSettings), 0);
    EXPECT_EQ(own.KernelToken, IMGKERNEL_STATE_TOKEN);
    const char* end =
        std::find(own.TempDirectory, own.TempDirectory + TEMP_DIRECTORY_CAPACITY, '\0');
    ASSERT_NE(end, own.TempDirectory + TEMP_DIRECTORY_CAPACITY)
        << "temporary directory unterminated";
    const std::string directory(own.TempDirectory, end);
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(directory.back() == '/' || directory.back() == '\\') << directory;
}

// Asks fltInfo about a file that `host` opened, with no HostContext: the
// request runs on whatever routines the calling thread's context holds.
int32_t widthThroughOwnContext(MemoryHost& host, uint16_t width) {
    host.PutFile("own.tga", OneRowTga(width));
    FileInfo info = PatternedFileInfo();
    InfoRequest request{};
    request.FileHandle = host.OpenForHost("own.tga");
    request.Info = &info;
    return Module().Info(&request) == RESULT_SUCCESS ? info.Width : -1;
}

// The window class stands for the executable exactly while contexts exist.
// POSIX has no window services, so there the class is never registered.
void expectWindowClass(bool registered) {
#ifdef _WIN32
    WNDCLASSA found;
    const bool standing =
        GetClassInfoA(GetModuleHandleA(nullptr), "VondGlobalHotKeyClass", &found) != 0;
    ASSERT_EQ(standing, registered);
    if (!standing) return;
    EXPECT_EQ(found.style, 0u);
    EXPECT_EQ(found.cbClsExtra, 0);
    EXPECT_EQ(found.cbWndExtra, 0);
    EXPECT_EQ(found.hIcon, nullptr);
    EXPECT_EQ(found.hCursor, nullptr);
    EXPECT_EQ(found.hbrBackground, nullptr);
    EXPECT_EQ(found.lpszMenuName, nullptr);
    EXPECT_TRUE(found.lpfnWndProc == DefWindowProcA);
#else
    (void)registered;
#endif
}

class FaultsCleared : public testing::Test {
protected:
    void TearDown() override { ImgClearFaults(); }
};

// Starts from an empty registry: the module is unloaded and loaded again, so
// that no thread, the main thread included, has a context.
class FreshRegistry : public FaultsCleared {
protected:
    void SetUp() override { ASSERT_TRUE(ReloadModule()); }
};

using ThreadContexts = FaultsCleared;

TEST_F(FreshRegistry, FirstRequestCreatesTheContextAndTakesTheHostRecord) {
    MemoryHost host;
    distinguish(host, 500);
    const uint32_t blocks = ImgBlocksOutstanding();
    const uint32_t notifications = ImgFirstContextNotifications();
    const uint32_t tokenReads = ImgStateTokenReads();
    const uint32_t applications = ImgStateTokenApplications();
    expectWindowClass(false);

    EXPECT_EQ(SynchroniseOnly(host.Context()), RESULT_BAD_BITS_PER_PIXEL);

    EXPECT_EQ(ImgBlocksOutstanding(), blocks + kBlocksOfOnlyContext);
    EXPECT_EQ(ImgFirstContextNotifications(), notifications + 1);
    EXPECT_EQ(ImgStateTokenReads(), tokenReads + 1);
    EXPECT_EQ(ImgStateTokenApplications(), applications + 1);
    EXPECT_EQ(ImgLastAppliedStateToken(), host.Context()->KernelToken);
    expectWindowClass(true);
    const ThreadContext* own = NewestContextRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(holdsHostRecord(*own, *host.Context()));
    expectCreationValues(*own);
}

TEST_F(ThreadContexts, RequestWithoutHostContextRunsOnTheKernelDefaults) {
    const std::string path = testing::TempDir() + "thread_contexts_defaults.tga";
    const Bytes file = OneRowTga(7);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    OnNewThread([&path] {
        const int32_t handle = ImgDefaultOpen(path.c_str(), OPEN_READ_ONLY, 0, 0);
        ASSERT_NE(handle, -1);
        const uint32_t applications = ImgStateTokenApplications();
        FileInfo info = PatternedFileInfo();
        InfoRequest request{};
        request.FileHandle = handle;
        request.Info = &info;

        EXPECT_EQ(Module().Info(&request), RESULT_SUCCESS);
        EXPECT_EQ(info.Width, 7);
        EXPECT_EQ(ImgStateTokenApplications(), applications);
        const ThreadContext* own = NewestContextRecord();
        ASSERT_NE(own, nullptr);
        const uintptr_t noUserWords[5] = {};
        EXPECT_EQ(std::memcmp(&own->Io.OpenUser, noUserWords, sizeof noUserWords), 0);
        const int32_t hostSettings[HOST_SETTING_WORDS] = {7, 150, 150, 1};
        EXPECT_EQ(std::memcmp(own->HostSettings, hostSettings, sizeof hostSettings), 0);
        expectCreationValues(*own);
        ImgDefaultClose(handle, 0);
    });
    std::remove(path.c_str());
}

TEST_F(ThreadContexts, SecondRequestCreatesNothingAndCopiesAgain) {
    OnNewThread([] {
        MemoryHost first, second;
        distinguish(first, 100);
        distinguish(second, 200);
        ASSERT_EQ(SynchroniseOnly(first.Context()), RESULT_BAD_BITS_PER_PIXEL);
        ThreadContext* own = NewestContextRecord();
        ASSERT_NE(own, nullptr);
        const uint32_t allocations = ImgAllocationRequests();
        const uint32_t applications = ImgStateTokenApplications();

        EXPECT_EQ(SynchroniseOnly(second.Context()), RESULT_BAD_BITS_PER_PIXEL);

        EXPECT_EQ(ImgAllocationRequests(), allocations);
        EXPECT_EQ(ImgStateTokenApplications(), applications + 1);
        EXPECT_EQ(ImgLastAppliedStateToken(), second.Context()->KernelToken);
        EXPECT_TRUE(holdsHostRecord(*own, *second.Context()));
        // The copy serves later requests that bring no record of their own.
        EXPECT_EQ(widthThroughOwnContext(second, 9), 9);
        EXPECT_EQ(second.Calls().size(), 2u);
        EXPECT_TRUE(first.Calls().empty());
    });
}

TEST_F(ThreadContexts, OwnContextHandedBackChangesNothing) {
    OnNewThread([] {
        MemoryHost host;
        ASSERT_EQ(SynchroniseOnly(host.Context()), RESULT_BAD_BITS_PER_PIXEL);
        ThreadContext* own = NewestContextRecord();
        ASSERT_NE(own, nullptr);
        const ThreadContext before = *own;
        const uint32_t allocations = ImgAllocationRequests();
        const uint32_t applications = ImgStateTokenApplications();

        EXPECT_EQ(SynchroniseOnly(own), RESULT_BAD_BITS_PER_PIXEL);

        EXPECT_EQ(ImgAllocationRequests(), allocations);
        EXPECT_EQ(ImgStateTokenApplications(), applications);
        EXPECT_EQ(std::memcmp(own, &before, sizeof before), 0);
    });
}

TEST_F(ThreadContexts, ThreadDetachReleasesOnlyTheDepartingThreadsContext) {
    MemoryHost mainHost;
    SynchroniseOnly(mainHost.Context());  // the slot stands from here on
    const uint32_t base = ImgBlocksOutstanding();
    MemoryHost stayingHost, leavingHost;
    distinguish(stayingHost, 300);
    distinguish(leavingHost, 400);

    ParkedThread staying([&] { SynchroniseOnly(stayingHost.Context()); },
                         [&] { EXPECT_EQ(widthThroughOwnContext(stayingHost, 5), 5); });
    EXPECT_EQ(ImgBlocksOutstanding(), base + kBlocksOfFurtherContext);
    OnNewThread([&] {
        SynchroniseOnly(leavingHost.Context());
        EXPECT_EQ(ImgBlocksOutstanding(), base + 2 * kBlocksOfFurtherContext);
        EXPECT_EQ(widthThroughOwnContext(leavingHost, 6), 6);
    });
    EXPECT_EQ(ImgBlocksOutstanding(), base + kBlocksOfFurtherContext);

    staying.Finish();
    EXPECT_EQ(ImgBlocksOutstanding(), base);
    // Each thread's two calls (seek, read) went to its own host alone.
    EXPECT_EQ(stayingHost.Calls().size(), 2u);
    EXPECT_EQ(leavingHost.Calls().size(), 2u);
    EXPECT_TRUE(mainHost.Calls().empty());
}

TEST_F(FreshRegistry, LastContextGoneFreesTheSlotAndTheNextStartsAfresh) {
    const uint32_t base = ImgBlocksOutstanding();
    const uint32_t notifications = ImgFirstContextNotifications();
    for (uint32_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        OnNewThread([&] {
            MemoryHost host;
            SynchroniseOnly(host.Context());
            EXPECT_EQ(ImgBlocksOutstanding(), base + kBlocksOfOnlyContext);
            EXPECT_EQ(ImgFirstContextNotifications(), notifications + round);
            expectWindowClass(true);
        });
        EXPECT_EQ(ImgBlocksOutstanding(), base);
        expectWindowClass(false);
    }
}

TEST_F(FreshRegistry, ProcessDetachReleasesEveryThreadsContext) {
    const uint32_t base = ImgBlocksOutstanding();
    MemoryHost mainHost, firstHost, secondHost;
    SynchroniseOnly(mainHost.Context());
    ParkedThread first([&] { SynchroniseOnly(firstHost.Context()); });
    ParkedThread second([&] { SynchroniseOnly(secondHost.Context()); });
    ASSERT_EQ(ImgBlocksOutstanding(), base + kBlocksOfOnlyContext + 2 * kBlocksOfFurtherContext);

    // The threads end while the module is away: no thread-exit hook of it
    // may be left to run then.
    ASSERT_TRUE(ReloadModule([&] {
        EXPECT_EQ(ImgBlocksOutstanding(), base);
        expectWindowClass(false);
        first.Finish();
        second.Finish();
    }));
    EXPECT_EQ(ImgBlocksOutstanding(), base);

    const uint32_t notifications = ImgFirstContextNotifications();
    SynchroniseOnly(mainHost.Context());
    EXPECT_EQ(ImgFirstContextNotifications(), notifications + 1);
    EXPECT_EQ(ImgBlocksOutstanding(), base + kBlocksOfOnlyContext);
}

TEST_F(FreshRegistry, ModuleEntryCountsAttachesAndAnswersTrue) {
    typedef int32_t(FLTAPI * ModuleEntry)(void*, uint32_t, void*);
    const ModuleEntry entry = reinterpret_cast<ModuleEntry>(Module().Symbol("DllMain"));
    ASSERT_NE(entry, nullptr);
    const uint32_t base = ImgBlocksOutstanding();
    MemoryHost host;
    SynchroniseOnly(host.Context());

    // A second attach and its detach leave the contexts alone.
    EXPECT_EQ(entry(nullptr, MODULE_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(entry(nullptr, MODULE_THREAD_ATTACH, nullptr), 1);
    EXPECT_EQ(entry(nullptr, MODULE_PROCESS_DETACH, nullptr), 1);
    EXPECT_EQ(ImgBlocksOutstanding(), base + kBlocksOfOnlyContext);

    EXPECT_EQ(entry(nullptr, MODULE_THREAD_DETACH, nullptr), 1);
    EXPECT_EQ(ImgBlocksOutstanding(), base);
}

// Each way creation can fail, with the registry empty or with the slot held
// by another thread: the registry stays as it was and the request still runs.
TEST_F(FreshRegistry, FailedCreationLeavesTheRegistryAsItWas) {
    struct FailedCreation {
        const char* allocation;
        bool slotStands;
        uint32_t nth;  // which allocation of the creation fails
        uint32_t blocksOfNextCreation;
    };
    const FailedCreation cases[] = {
        {"slot", false, 1, kBlocksOfOnlyContext},
        {"context on a new slot", false, 2, kBlocksOfOnlyContext},
        {"entry on a new slot", false, 3, kBlocksOfOnlyContext},
        {"context on the standing slot", true, 1, kBlocksOfFurtherContext},
        {"entry on the standing slot", true, 2, kBlocksOfFurtherContext},
    };
    for (const FailedCreation& failure : cases) {
        SCOPED_TRACE(failure.allocation);
        MemoryHost holderHost;
        std::unique_ptr<ParkedThread> holder;
        if (failure.slotStands) {
            holder = std::make_unique<ParkedThread>([&] { SynchroniseOnly(holderHost.Context()); });
        }
        OnNewThread([&failure] {
            MemoryHost host;
            const uint32_t blocks = ImgBlocksOutstanding();
            const uint32_t allocations = ImgAllocationRequests();
            const uint32_t applications = ImgStateTokenApplications();
            ImgFailAllocation(failure.nth);

            EXPECT_EQ(SynchroniseOnly(host.Context()), RESULT_BAD_BITS_PER_PIXEL);

            ImgClearFaults();
            EXPECT_EQ(ImgAllocationRequests(), allocations + failure.nth);
            EXPECT_EQ(ImgBlocksOutstanding(), blocks);
            EXPECT_EQ(ImgStateTokenApplications(), applications);
            expectWindowClass(failure.slotStands);
            SynchroniseOnly(host.Context());
            EXPECT_EQ(ImgBlocksOutstanding(), blocks + failure.blocksOfNextCreation);
        });
    }
}

TEST_F(ThreadContexts, WrappersCallNoRoutineWhenNoContextCanBeHad) {
    OnNewThread([] {
        MemoryHost host;
        const uint32_t blocks = ImgBlocksOutstanding();
        ImgFailAllocationsFrom(1);

        const InfoAnswer answer = AskInfo(host, OneRowTga(4), PatternedFileInfo());

        ImgClearFaults();
        EXPECT_EQ(answer.result, RESULT_FAILURE);  // the header read came back -1
        EXPECT_TRUE(answer.calls.empty());
        EXPECT_EQ(ImgBlocksOutstanding(), blocks);
    });
}

}  // namespace
