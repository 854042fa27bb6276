// File access of the format code: each call goes to the routine of the
// calling thread's context, with that routine's `user` value, and its result
// comes back unchanged. A thread without a context that cannot get one calls
// no routine: open, read and write give -1, seek and close do nothing.
#ifndef TGAFILTER_SUPPORT_REDIRECTED_IO_H
#define TGAFILTER_SUPPORT_REDIRECTED_IO_H

#include <tgafilter/records.h>

namespace tgafilter {

int32_t IoOpen(const char* name, int32_t openFlags, int32_t permissionFlags);
int32_t IoRead(int32_t handle, void* buffer, uint32_t count);
int32_t IoWrite(int32_t handle, const void* buffer, uint32_t count);
void IoSeek(int32_t handle, int32_t offset, int32_t origin);
void IoClose(int32_t handle);

// Closes a file on every way out of the scope that opened it.
class OpenedFile {
public:
    explicit OpenedFile(int32_t handle) : handle_(handle) {}
    ~OpenedFile() {
        if (handle_ != -1) IoClose(handle_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    int32_t Handle() const { return handle_; }

private:
    int32_t handle_;
};

}  // namespace tgafilter

#endif  // TGAFILTER_SUPPORT_REDIRECTED_IO_H
