// One open file reached through a context record's I/O routines as if the
// module opened it by name: each Open, whatever name it is given, hands out
// a duplicate of the descriptor, so the file is never looked up by its name
// again. Reads, seeks and closes are the kernel's default routines; writes
// go on until every byte is written or the system refuses, and the reason
// of the first call that failed is kept for the message.
//
// Writes are held back and handed to the system a mebibyte at a time, not
// one row of the module's at a time: a system call per row costs a write of
// a large picture three times as long. Held bytes are written out before
// any other routine runs, and once the system refuses them every later
// routine but Close fails too. The module does not look at what closing
// says, so the caller asks Flush() at the end whether every byte reached
// the file, and LostUnseen() whether a refusal as a file closed went
// unnoticed by its closer.
#ifndef TGAHOST_DESCRIPTOR_FILES_H
#define TGAHOST_DESCRIPTOR_FILES_H

#include <cstdint>
#include <vector>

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
    // Writes out what is held back: false when the system refused any
    // byte written through the routines, now or before.
    bool Flush();
    // Held bytes were refused as a handle closed, and the routines were
    // used again after that, as if closing had succeeded.
    bool LostUnseen() const { return lostUnseen_; }

    // The routines, reached through their `user` values (OpenUser ... CloseUser).
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

private:
    // answer, with errno kept when it is the routines' -1.
    int32_t kept(int32_t answer);
    // Writes every byte or fails with errno set.
    int32_t writeThrough(int32_t handle, const uint8_t* bytes, uint32_t count);
    // False once held bytes were refused: the file is no longer what was written.
    bool usable();

    int descriptor_;
    int firstError_ = 0;
    std::vector<uint8_t> held_;  // written, not yet handed to the system
    int32_t heldHandle_ = -1;    // the handle that wrote them, open while they are held
    bool lost_ = false;          // the system refused held bytes
    bool lostClosing_ = false;   // as a handle closed
    bool lostUnseen_ = false;
};

}  // namespace tgahost

#endif  // TGAHOST_DESCRIPTOR_FILES_H
