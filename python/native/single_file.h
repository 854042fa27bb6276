// One file under one name, as the module reads or writes a file through the
// host's routines: bytes someone else owns (a bytes object, a buffer) read
// in place, a Python file object, or memory of a fixed size written into.
// Handles keep their own positions; one thread at a time.
#ifndef TGAFILTER_PYTHON_SINGLE_FILE_H
#define TGAFILTER_PYTHON_SINGLE_FILE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <tgafilter/records.h>

namespace tgapy {

class SingleFile {
public:
    explicit SingleFile(std::string name) : name_(std::move(name)) {}
    virtual ~SingleFile() = default;
    SingleFile(const SingleFile&) = delete;
    SingleFile& operator=(const SingleFile&) = delete;

    // A context record whose routines reach this file; it must not outlive it.
    ThreadContext Context();

    // The routines. Open takes the file's own name, for writing (and
    // creating, which empties it) only where the file takes writes.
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
    // Whether the file takes writes; the rest is for those that do.
    virtual bool Writable() const { return false; }
    // count bytes at position, the gap from the end filled with zeros: count, or -1.
    virtual int32_t WriteAt(uint64_t /*position*/, const void* /*buffer*/, uint32_t /*count*/) {
        return -1;
    }
    virtual void Empty() {}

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

class BorrowedBytesFile : public SingleFile {
public:
    BorrowedBytesFile(std::string name, ByteView bytes)
        : SingleFile(std::move(name)), bytes_(bytes) {}

protected:
    int32_t ReadAt(uint64_t position, void* buffer, uint32_t count) override;
    int64_t Size() override { return static_cast<int64_t>(bytes_.size); }

private:
    ByteView bytes_;
};

// Memory of capacity bytes that someone else owns, written from its start:
// a file that may grow to the capacity and no further.
class BufferFile : public SingleFile {
public:
    BufferFile(std::string name, uint8_t* data, std::size_t capacity)
        : SingleFile(std::move(name)), data_(data), capacity_(capacity) {}

    std::size_t Length() const { return length_; }

protected:
    int32_t ReadAt(uint64_t position, void* buffer, uint32_t count) override;
    int64_t Size() override { return static_cast<int64_t>(length_); }
    bool Writable() const override { return true; }
    int32_t WriteAt(uint64_t position, const void* buffer, uint32_t count) override;
    void Empty() override { length_ = 0; }

private:
    uint8_t* data_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_SINGLE_FILE_H
