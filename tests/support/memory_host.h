// A test host whose I/O routines work on files held in memory. It logs every
// call and can be set to give short reads and writes, so that tests see
// exactly what the module asks of the host.
#ifndef TGAFILTER_TESTS_MEMORY_HOST_H
#define TGAFILTER_TESTS_MEMORY_HOST_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "tests/support/bytes.h"

enum class IoKind { Open, Read, Write, Seek, Close };

struct IoCall {
    IoKind kind;
    int32_t handle;  // the handle given (Open: the handle returned)
    int64_t amount;  // Read/Write: count asked; Seek: offset; Open: open flags
    int32_t detail;  // Seek: origin; Open: permission flags
    int32_t result;  // what the routine returned
};

class MemoryHost {
public:
    MemoryHost();
    MemoryHost(const MemoryHost&) = delete;
    MemoryHost& operator=(const MemoryHost&) = delete;

    // The context record to hand over as HostContext.
    ThreadContext* Context() { return &context_; }

    void PutFile(const std::string& name, Bytes bytes);
    bool HasFile(const std::string& name) const;
    Bytes FileBytes(const std::string& name) const;

    // Opens a file for reading as a host does before fltInfo; not logged.
    int32_t OpenForHost(const std::string& name);
    // Position of an open handle, as the host sees it.
    int64_t Position(int32_t handle) const;
    void SetPosition(int32_t handle, int64_t position);

    // Every read returns at most this many bytes (0: no limit).
    void LimitReads(uint32_t maxBytesPerRead) { readLimit_ = maxBytesPerRead; }
    // The n-th write from now (1 = the next) stores and reports one byte less
    // than asked, or nothing when it asked for at most one byte (0: off).
    void ShortenWrite(uint32_t nth) { shortWriteCountdown_ = nth; }
    // Every open fails.
    void FailOpens(bool fail) { failOpens_ = fail; }

    std::vector<IoCall> Calls() const;
    std::vector<IoCall> CallsOf(IoKind kind) const;
    void ClearCalls();
    // Handles opened by the module's routines and not closed yet.
    int OpenHandles() const;

    // The routines, reached through their `user` values (OpenUser ... CloseUser).
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

private:
    struct OpenFile {
        std::string name;
        int64_t position = 0;
        bool writable = false;
        bool byHost = false;
    };

    int32_t openLocked(const char* name, int32_t openFlags, bool byHost);
    void log(IoCall call);

    ThreadContext context_{};
    mutable std::mutex lock_;
    std::map<std::string, Bytes> files_;
    std::map<int32_t, OpenFile> open_;
    int32_t nextHandle_ = 3;
    std::vector<IoCall> calls_;
    uint32_t readLimit_ = 0;
    uint32_t shortWriteCountdown_ = 0;
    bool failOpens_ = false;
};

#endif  // TGAFILTER_TESTS_MEMORY_HOST_H
