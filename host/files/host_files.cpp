/*
 * Reads and writes files solely through the routines of a context record, so the same code serves
 * real files and files in memory. HostFile holds one handle for reading and places each read
 * itself. WriteWholeFile and CreateWholeFile differ in how they open the name, then share
 * writeWholeHandle, which also closes the handle.
 */
#include "host/files/host_files.h"

#include <sys/stat.h>

#include <algorithm>

#include <tgafilter/kernel.h>

#include "host/files/system_files.h"

namespace tgahost {

ThreadContext FileSystemContext() {
    ThreadContext context{};
    context.Io = IoRoutines{OpenNamedHandle,
                            ImgDefaultRead,
                            ImgDefaultWrite,
                            ImgDefaultSeek,
                            ImgDefaultClose,
                            0,
                            0,
                            0,
                            0,
                            0};
    context.KernelToken = ImgGetStateToken();
    return context;
}

HostFile::HostFile(const ThreadContext& context, const std::string& name)
    : io_(context.Io), handle_(io_.Open(name.c_str(), OPEN_READ_ONLY, PERMIT_READ, io_.OpenUser)) {}

HostFile::~HostFile() {
    if (IsOpen()) io_.Close(handle_, io_.CloseUser);
}

bool HostFile::ReadAt(int32_t offset, void* buffer, uint32_t count) const {
    // A short read counts as failure: 18 bytes asked for with 10 left gives false.
    return ReadUpTo(offset, buffer, count) == static_cast<int32_t>(count);
}

int32_t HostFile::ReadUpTo(int32_t offset, void* buffer, uint32_t count) const {
    // Seeking before each read makes reads independent of one another and of the position Size
    // leaves behind.
    if (io_.Seek(handle_, offset, SEEK_FROM_START, io_.SeekUser) != offset) return -1;
    return io_.Read(handle_, buffer, count, io_.ReadUser);
}

int64_t HostFile::Size() const {
    // Comparing the routine's address tells whether the handle is a descriptor that the system can
    // measure. Otherwise the position reached by seeking to the end is the size.
    if (io_.Seek != ImgDefaultSeek) return io_.Seek(handle_, 0, SEEK_FROM_END, io_.SeekUser);
        // The default routines' handles are the C run-time's descriptors.
#ifdef _WIN32
    struct _stati64 facts {};
    return _fstati64(handle_, &facts) == 0 ? facts.st_size : -1;
#else
    struct stat facts {};
    return fstat(handle_, &facts) == 0 ? facts.st_size : -1;
#endif
}

namespace {

HostStatus writeWholeHandle(const IoRoutines& io, int32_t handle, const std::string& name,
                            const std::vector<uint8_t>& bytes) {
    // Writes go in pieces a 32-bit count holds comfortably.
    constexpr std::size_t kPieceBytes = 1 << 20;
    bool written = true;
    // The loop stops at the first piece that is not written in full. 2.5 MiB goes out as two
    // pieces of 1048576 bytes and one of 524288; empty input makes no Write call.
    for (std::size_t at = 0; written && at < bytes.size(); at += kPieceBytes) {
        const uint32_t count = static_cast<uint32_t>(std::min(kPieceBytes, bytes.size() - at));
        written =
            io.Write(handle, bytes.data() + at, count, io.WriteUser) == static_cast<int32_t>(count);
    }
    // Close stands first so that it runs even after a failed write. Its result counts because
    // routines may hold bytes back until then, as DescriptorFiles does.
    written = io.Close(handle, io.CloseUser) == 0 && written;
    if (!written) return {RESULT_WRITE_FAILED, "cannot write " + name};
    return {};
}

}  // namespace

HostStatus WriteWholeFile(const ThreadContext& context, const std::string& name,
                          const std::vector<uint8_t>& bytes) {
    const IoRoutines& io = context.Io;
    const int32_t handle = io.Open(name.c_str(), OPEN_WRITE_ONLY, PERMIT_WRITE, io.OpenUser);
    if (handle == -1) return {RESULT_WRITE_FAILED, "cannot open " + name + " for writing"};
    return writeWholeHandle(io, handle, name, bytes);
}

HostStatus CreateWholeFile(const ThreadContext& context, const std::string& name,
                           const std::vector<uint8_t>& bytes) {
    const IoRoutines& io = context.Io;
    // MemoryFiles empties an existing file for these flags; the result on other routines depends
    // on their Open.
    const int32_t handle =
        io.Open(name.c_str(), OPEN_READ_WRITE | OPEN_CREATE, PERMIT_WRITE, io.OpenUser);
    if (handle == -1) return {RESULT_CREATE_FAILED, "cannot create " + name};
    return writeWholeHandle(io, handle, name, bytes);
}

}  // namespace tgahost
