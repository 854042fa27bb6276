/*
 * Forwards file calls to the host's routines and keeps its own count of the file position, since a
 * read does not tell where its bytes came from. Open resets the count, Seek sets it and Read
 * advances it after calling the watcher.
 */
#include "host/check/watched_reads.h"

#include <utility>

#include "host/files/object_io_routines.h"

namespace tgahost {

WatchedReads::WatchedReads(const ThreadContext& host, ReadWatcher watcher)
    : host_(host), io_(host.Io), watcher_(std::move(watcher)) {}

ThreadContext WatchedReads::Context() {
    ThreadContext context = host_;
    // The rest of the host's record is kept; only the routines are exchanged.
    context.Io = ObjectIoRoutines(*this);
    return context;
}

int32_t WatchedReads::Open(const char* name, int32_t openFlags, int32_t permissionFlags) {
    position_ = 0;
    // The host's routine gets the host's own user value, not the one that leads to this object.
    return io_.Open(name, openFlags, permissionFlags, io_.OpenUser);
}

int32_t WatchedReads::Read(int32_t handle, void* buffer, uint32_t count) {
    const int32_t got = io_.Read(handle, buffer, count, io_.ReadUser);
    if (got > 0) {
        // Called before position_ moves, so the watcher gets the offset of the first byte. Only
        // the bytes that came are shown, and a read that fails or gives none is not reported.
        watcher_(position_, static_cast<const uint8_t*>(buffer), static_cast<uint32_t>(got));
        position_ += static_cast<uint32_t>(got);
    }
    return got;
}

int32_t WatchedReads::Write(int32_t handle, const void* buffer, uint32_t count) {
    return io_.Write(handle, buffer, count, io_.WriteUser);
}

int32_t WatchedReads::Seek(int32_t handle, int32_t offset, int32_t origin) {
    const int32_t reached = io_.Seek(handle, offset, origin, io_.SeekUser);
    // The routines give the position reached, or a negative count when the
    // seek failed and the position stayed.
    if (reached >= 0) position_ = static_cast<uint32_t>(reached);
    return reached;
}

int32_t WatchedReads::Close(int32_t handle) {
    return io_.Close(handle, io_.CloseUser);
}

}  // namespace tgahost
