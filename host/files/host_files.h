// The host's own file access: its context record carries the I/O routines
// that it uses itself and that the module uses for it.
#ifndef TGAHOST_HOST_FILES_H
#define TGAHOST_HOST_FILES_H

#include <cstdint>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/status/host_status.h"

namespace tgahost {

// A context record with routines that work on real files by UTF-8 name: the
// imaging kernel's default routines, with the host's own Open.
ThreadContext FileSystemContext();

// A file opened for reading through a context's routines; closed when it goes.
class HostFile {
public:
    HostFile(const ThreadContext& context, const std::string& name);
    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool IsOpen() const { return handle_ != -1; }
    // RESULT_OPEN_FAILED, "cannot be opened: permission denied": why the
    // file did not open, with the system's reason where the routines left one.
    HostStatus OpenFailure() const;
    int32_t Handle() const { return handle_; }
    // Reads count bytes from offset; false unless all of them came.
    bool ReadAt(int32_t offset, void* buffer, uint32_t count) const;
    // Reads up to count bytes from offset; the number read, -1 on failure.
    int32_t ReadUpTo(int32_t offset, void* buffer, uint32_t count) const;
    // The file's length in bytes, -1 when it cannot be found out. Files of the
    // kernel's default routines are measured by the system, in 64 bits;
    // other routines tell positions in 32.
    int64_t Size() const;

private:
    const IoRoutines& io_;
    int32_t handle_;
    int openError_;  // errno as the failed Open left it; 0 when it left none
};

// Writes bytes to the existing file name through the context's routines,
// from its start, without truncating it (for devices and FIFOs);
// RESULT_WRITE_FAILED when it cannot be opened or a write falls short, with
// the system's reason where the routines left one.
HostStatus WriteWholeFile(const ThreadContext& context, const std::string& name,
                          const std::vector<uint8_t>& bytes);

// Creates name through the context's routines, asking what fltSave asks
// (read and write access, creation), and writes bytes into it;
// RESULT_CREATE_FAILED when it cannot be opened, RESULT_WRITE_FAILED when a
// write falls short, as WriteWholeFile.
HostStatus CreateWholeFile(const ThreadContext& context, const std::string& name,
                           const std::vector<uint8_t>& bytes);

}  // namespace tgahost

#endif  // TGAHOST_HOST_FILES_H
