/*
 * Serves file requests from a map of names to bytes. An open handle leads to an entry with the
 * file's name and its own position, and reads and writes look the bytes up again by that name, so
 * handles to one file see each other's writes and whatever PutFile stored meanwhile. Apart from
 * the constructor, each public method defined here holds the one mutex for its whole body. The
 * five I/O routines answer -1 on failure and log the call with its result, refused calls included.
 */
#include "tests/support/memory_host.h"

#include <algorithm>
#include <cstring>

#include "host/files/object_io_routines.h"

using namespace tgahost;

MemoryHost::MemoryHost() {
    context_.Io = ObjectIoRoutines(*this);
    const int32_t settings[HOST_SETTING_WORDS] = {11, 22, 33, 44};
    std::memcpy(context_.HostSettings, settings, sizeof settings);
    context_.KernelToken = 0x484F5354u;
}

void MemoryHost::PutFile(const std::string& name, Bytes bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    files_[name] = std::move(bytes);
}

bool MemoryHost::HasFile(const std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    return files_.count(name) != 0;
}

Bytes MemoryHost::FileBytes(const std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = files_.find(name);
    return found == files_.end() ? Bytes{} : found->second;
}

// Shares the open logic with Open, so FailOpens makes this fail too, but leaves no entry in the
// call log.
int32_t MemoryHost::OpenForHost(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    return openLocked(name.c_str(), OPEN_READ_ONLY, true);
}

int64_t MemoryHost::Position(int32_t handle) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = open_.find(handle);
    return found == open_.end() ? -1 : found->second.position;
}

void MemoryHost::SetPosition(int32_t handle, int64_t position) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = open_.find(handle);
    if (found != open_.end()) found->second.position = position;
}

std::vector<IoCall> MemoryHost::Calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
}

std::vector<IoCall> MemoryHost::CallsOf(IoKind kind) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<IoCall> chosen;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(chosen),
                 [kind](const IoCall& call) { return call.kind == kind; });
    return chosen;
}

void MemoryHost::ClearCalls() {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.clear();
}

// Handles from OpenForHost are left out, so a file the host itself still holds open does not look
// like one the module forgot to close.
int MemoryHost::OpenHandles() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count_if(open_.begin(), open_.end(),
                                          [](const auto& entry) { return !entry.second.byHost; }));
}

void MemoryHost::log(IoCall call) {
    calls_.push_back(call);
}

// Takes no lock: the mutex is not recursive, so the caller must already hold it, as for log. Gives
// -1 for a null name, for armed open failures, and for a missing file without OPEN_CREATE.
int32_t MemoryHost::openLocked(const char* name, int32_t openFlags, bool byHost) {
    if (name == nullptr || failOpens_) return -1;
    const bool writable = (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY;
    auto found = files_.find(name);
    if (found == files_.end()) {
        if ((openFlags & OPEN_CREATE) == 0) return -1;
        found = files_.emplace(name, Bytes{}).first;
    } else if ((openFlags & OPEN_CREATE) != 0 && writable) {
        // Like the stand-in kernel: creating for writing starts the file afresh.
        found->second.clear();
    }
    // Numbers only go up and are not reused, so a handle kept after Close stays unknown and its
    // calls give -1.
    const int32_t handle = nextHandle_++;
    open_[handle] = OpenFile{name, 0, writable, byHost};
    return handle;
}

int32_t MemoryHost::Open(const char* name, int32_t openFlags, int32_t permissionFlags) {
    std::lock_guard<std::mutex> guard(lock_);
    const int32_t handle = openLocked(name, openFlags, false);
    log({IoKind::Open, handle, openFlags, permissionFlags, handle});
    return handle;
}

int32_t MemoryHost::Read(int32_t handle, void* buffer, uint32_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    int32_t result = -1;
    auto found = open_.find(handle);
    if (found != open_.end()) {
        const Bytes& file = files_[found->second.name];
        // Seek may leave the position beyond the end; the clamp to 0 turns that into an empty read
        // instead of a negative count. With 18 bytes and position 10, 8 are available, and a
        // request for 4096 under a read limit of 5 gets 5.
        const int64_t available =
            std::max<int64_t>(0, static_cast<int64_t>(file.size()) - found->second.position);
        int64_t taken = std::min<int64_t>(available, count);
        if (readLimit_ != 0) taken = std::min<int64_t>(taken, readLimit_);
        if (taken > 0) std::memcpy(buffer, file.data() + found->second.position, taken);
        found->second.position += taken;
        result = static_cast<int32_t>(taken);
    }
    log({IoKind::Read, handle, count, 0, result});
    return result;
}

int32_t MemoryHost::Write(int32_t handle, const void* buffer, uint32_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    int32_t result = -1;
    auto found = open_.find(handle);
    if (found != open_.end() && found->second.writable) {
        uint32_t stored = count;
        // After ShortenWrite(2) the first write takes the countdown to 1 and is stored whole, the
        // second takes it to 0 and loses its last byte, and later writes are whole again. Writes
        // refused for their handle do not count.
        if (shortWriteCountdown_ != 0 && --shortWriteCountdown_ == 0)
            stored = count > 0 ? count - 1 : 0;
        Bytes& file = files_[found->second.name];
        const std::size_t end = static_cast<std::size_t>(found->second.position) + stored;
        // Grows the file but never cuts it, so overwriting the start keeps the tail; a gap left by
        // a seek past the end is filled with zeros.
        if (file.size() < end) file.resize(end);
        if (stored > 0) std::memcpy(file.data() + found->second.position, buffer, stored);
        found->second.position += stored;
        result = static_cast<int32_t>(stored);
    }
    log({IoKind::Write, handle, count, 0, result});
    return result;
}

int32_t MemoryHost::Seek(int32_t handle, int32_t offset, int32_t origin) {
    std::lock_guard<std::mutex> guard(lock_);
    int32_t result = -1;
    auto found = open_.find(handle);
    if (found != open_.end()) {
        // An origin other than start or current counts from the end: offset -4 in an 18-byte file
        // leads to 14.
        const int64_t base = origin == SEEK_FROM_START ? 0
                             : origin == SEEK_FROM_CURRENT
                                 ? found->second.position
                                 : static_cast<int64_t>(files_[found->second.name].size());
        const int64_t target = base + offset;
        // A target before the start is refused and leaves the position as it was. One past the end
        // is accepted.
        if (target >= 0) {
            found->second.position = target;
            // Only the returned value is capped at INT32_MAX; the stored position keeps all its
            // bits.
            result = static_cast<int32_t>(std::min<int64_t>(target, INT32_MAX));
        }
    }
    log({IoKind::Seek, handle, offset, origin, result});
    return result;
}

int32_t MemoryHost::Close(int32_t handle) {
    std::lock_guard<std::mutex> guard(lock_);
    const int32_t result = open_.erase(handle) == 1 ? 0 : -1;
    log({IoKind::Close, handle, 0, 0, result});
    return result;
}
