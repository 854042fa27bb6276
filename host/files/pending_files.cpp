#include "host/files/pending_files.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tgahost {

namespace {

// Enough for every thread of a batch on a large machine.
constexpr int kEntries = 256;
constexpr std::size_t kPathCapacity = 4096;

// An entry's path is written before it is marked listed, and unmarked
// before it is reused, so a handler sees only whole paths.
struct Entry {
    std::atomic<int> state{0};  // kFree, kClaimed or kListed
    char path[kPathCapacity];
};
constexpr int kFree = 0, kClaimed = 1, kListed = 2;

Entry entries[kEntries];

}  // namespace

int ListPendingFile(const std::string& path) {
    if (path.size() >= kPathCapacity) return -1;
    for (int index = 0; index < kEntries; ++index) {
        int expected = kFree;
        if (!entries[index].state.compare_exchange_strong(expected, kClaimed)) continue;
        std::memcpy(entries[index].path, path.c_str(), path.size() + 1);
        entries[index].state.store(kListed, std::memory_order_release);
        return index;
    }
    return -1;
}

void ForgetPendingFile(int entry) {
    if (entry >= 0 && entry < kEntries) entries[entry].state.store(kFree);
}

namespace {

#ifdef _WIN32
// Paths are UTF-8; Windows takes them in UTF-16, converted here without
// allocating.
void removeFile(const char* path) {
    wchar_t wide[kPathCapacity];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, kPathCapacity) > 0) DeleteFileW(wide);
}
#else
void removeFile(const char* path) {
    unlink(path);
}
#endif

}  // namespace

void RemovePendingFiles() {
    for (Entry& entry : entries) {
        if (entry.state.load(std::memory_order_acquire) == kListed) removeFile(entry.path);
    }
}

}  // namespace tgahost
