// How the host's functions fail, in one style: a result code of the module's
// own set (<tgafilter/records.h>: RESULT_OPEN_FAILED, RESULT_READ_FAILED,
// RESULT_NO_MEMORY, ...) and one line of plain words on failure. Every host
// function that can fail for a reason a person should read returns a
// HostStatus, or an outcome whose status is one; predicates stay bool.
#ifndef TGAHOST_HOST_STATUS_H
#define TGAHOST_HOST_STATUS_H

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

#include <tgafilter/records.h>

namespace tgahost {

struct HostStatus {
    int32_t result = RESULT_SUCCESS;  // RESULT_SUCCESS, or why the call failed
    std::string message;              // on failure, what went wrong in plain words; else empty

    bool Ok() const { return result == RESULT_SUCCESS; }
};

// The words of a failure for want of memory, unless the caller has better ones.
constexpr const char* kNoMemoryWords = "out of memory";

// Runs work, which returns a HostStatus or nothing, and gives its status;
// std::bad_alloc escaping it becomes RESULT_NO_MEMORY with words. The one
// place the host catches bad_alloc: around the C callbacks the module calls,
// which no exception may cross, work on helper threads, which no exception
// may leave, and the entry points that hand memory failures back as a status.
template <typename Work>
HostStatus CatchNoMemory(Work&& work, const char* words = kNoMemoryWords) {
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return HostStatus{};
        } else {
            return work();
        }
    } catch (const std::bad_alloc&) {
        return HostStatus{RESULT_NO_MEMORY, words};
    }
}

}  // namespace tgahost

#endif  // TGAHOST_HOST_STATUS_H
