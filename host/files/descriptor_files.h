// One open file reached through a context record's I/O routines as if the
// module opened it by name: each Open, whatever name it is given, hands out
// a duplicate of the descriptor, so the file is never looked up by its name
// again. Reads, seeks and closes are the kernel's default routines; writes
// go on until every byte is written or the system refuses, and the reason
// of the first call that failed is kept for the message.
#ifndef TGAHOST_DESCRIPTOR_FILES_H
#define TGAHOST_DESCRIPTOR_FILES_H

#include <cstdint>

#include <tgafilter/records.h>

namespace tgahost {

class DescriptorFiles {
public:
    // descriptor is the C run-time's, open for reading and writing; it stays
    // the caller's, and open while this object is used.
    explicit DescriptorFiles(int descriptor) : descriptor_(descriptor) {}
    DescriptorFiles(const DescriptorFiles&) = delete;
    DescriptorFiles& operator=(const DescriptorFiles&) = delete;

    // A context record whose routines reach the file; it refers to this
    // object and must not outlive it.
    ThreadContext Context();
    // The errno of the first routine that failed; 0 while none has.
    int FirstError() const { return firstError_; }

    // The routines, reached through their `user` values (OpenUser ... CloseUser).
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

private:
    // answer, with errno kept when it is the routines' -1.
    int32_t kept(int32_t answer);

    int descriptor_;
    int firstError_ = 0;
};

}  // namespace tgahost

#endif  // TGAHOST_DESCRIPTOR_FILES_H
