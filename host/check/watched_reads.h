// I/O routines that hand every call to a host's own routines and show the
// bytes of each read, with the file offset they came from, to a watcher: how
// the host sees the bytes the module reads without reading them again.
#ifndef TGAHOST_WATCHED_READS_H
#define TGAHOST_WATCHED_READS_H

#include <cstdint>
#include <functional>

#include <tgafilter/records.h>

namespace tgahost {

using ReadWatcher = std::function<void(uint64_t offset, const uint8_t* bytes, uint32_t count)>;

class WatchedReads {
public:
    // host's routines do the work; watcher sees what they read. Both must
    // outlive every context made here.
    WatchedReads(const ThreadContext& host, ReadWatcher watcher);
    WatchedReads(const WatchedReads&) = delete;
    WatchedReads& operator=(const WatchedReads&) = delete;

    // host's context record with these routines in place of its own.
    ThreadContext Context();

    // The routines, reached through their `user` values (OpenUser ... CloseUser). Positions are
    // followed per open handle; one handle at a time is enough for a load.
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

private:
    const ThreadContext& host_;
    const IoRoutines& io_;
    ReadWatcher watcher_;
    uint64_t position_ = 0;
};

}  // namespace tgahost

#endif  // TGAHOST_WATCHED_READS_H
