// One file under one name, read only, as the module reads a source through
// the host's routines: bytes someone else owns (a bytes object, a buffer)
// or a Python file object. Handles keep their own positions; one thread at
// a time.
#ifndef TGAFILTER_PYTHON_READ_ONLY_FILE_H
#define TGAFILTER_PYTHON_READ_ONLY_FILE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <tgafilter/records.h>

namespace tgapy {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string name) : name_(std::move(name)) {}
    virtual ~ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // A context record whose routines read this file; it must not outlive it.
    ThreadContext Context();

    // The routines. Open takes the file's own name, for reading only.
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

protected:
    // Up to count bytes from position: the number read, 0 at the end, -1 on failure.
    virtual int32_t ReadAt(uint64_t position, void* buffer, uint32_t count) = 0;
    // The file's length; -1 when it cannot be found out.
    virtual int64_t Size() = 0;

private:
    std::string name_;
    std::map<int32_t, uint64_t> positions_;  // of the open handles
    int32_t nextHandle_ = 1;
};

// Bytes that someone else owns, for as long as the file is used.
struct ByteView {
    const uint8_t* data;
    std::size_t size;
};

class BorrowedBytesFile : public ReadOnlyFile {
public:
    BorrowedBytesFile(std::string name, ByteView bytes)
        : ReadOnlyFile(std::move(name)), bytes_(bytes) {}

protected:
    int32_t ReadAt(uint64_t position, void* buffer, uint32_t count) override;
    int64_t Size() override { return static_cast<int64_t>(bytes_.size); }

private:
    ByteView bytes_;
};

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_READ_ONLY_FILE_H
