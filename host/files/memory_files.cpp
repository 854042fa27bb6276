/*
 * Serves the I/O routines from byte vectors kept by name in files_. Open adds an entry to open_
 * that points at the file's vector and has its own position and access; Read, Write and Seek work
 * through that entry. Several handles can thus share one file's bytes while each keeps its own
 * place. Closing a handle leaves the bytes in files_, where Find and Take reach them.
 */
#include "host/files/memory_files.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <tgafilter/kernel.h>

#include "host/files/file_positions.h"
#include "host/files/object_io_routines.h"

namespace tgahost {

namespace {

constexpr int32_t kNoHandle = -1;
constexpr int32_t kFailed = -1;

}  // namespace

ThreadContext MemoryFiles::Context() {
    ThreadContext context{};
    context.Io = ObjectIoRoutines(*this);
    context.KernelToken = ImgGetStateToken();
    return context;
}

void MemoryFiles::Put(const std::string& name, std::vector<uint8_t> bytes) {
    // An existing name gets new contents in the same vector, so handles already open on it see the
    // new bytes.
    files_[name] = std::move(bytes);
}

const std::vector<uint8_t>* MemoryFiles::Find(const std::string& name) const {
    const auto file = files_.find(name);
    return file != files_.end() ? &file->second : nullptr;
}

std::vector<uint8_t> MemoryFiles::Take(const std::string& name) {
    const auto file = files_.find(name);
    // Only the bytes are moved out; the name stays in files_, so a later Open still finds it.
    return file != files_.end() ? std::move(file->second) : std::vector<uint8_t>();
}

int32_t MemoryFiles::Open(const char* name, int32_t openFlags, int32_t /*permissionFlags*/) {
    // Handles count upwards and are not reused; stopping at INT32_MAX keeps nextHandle_ from
    // overflowing.
    if (name == nullptr || nextHandle_ == INT32_MAX) return kNoHandle;
    auto file = files_.find(name);
    if (openFlags & OPEN_CREATE) {
        if (file != files_.end() && (openFlags & OPEN_EXCLUSIVE)) return kNoHandle;
        if (file == files_.end()) file = files_.emplace(name, std::vector<uint8_t>()).first;
        // OPEN_CREATE empties an existing file even without OPEN_TRUNCATE.
        file->second.clear();
    } else if (file == files_.end()) {
        return kNoHandle;
    } else if (openFlags & OPEN_TRUNCATE) {
        file->second.clear();
    }
    const bool writable = (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY;
    // OPEN_APPEND sets only the starting position; later writes go wherever the handle then
    // stands.
    const uint64_t position = (openFlags & OPEN_APPEND) ? file->second.size() : 0;
    open_[nextHandle_] = OpenFile{&file->second, position, writable};
    return nextHandle_++;
}

MemoryFiles::OpenFile* MemoryFiles::find(int32_t handle) {
    const auto file = open_.find(handle);
    return file != open_.end() ? &file->second : nullptr;
}

int32_t MemoryFiles::Read(int32_t handle, void* buffer, uint32_t count) {
    OpenFile* file = find(handle);
    if (file == nullptr) return kFailed;
    const uint64_t size = file->bytes->size();
    // Seek may have gone past the end; the comparison keeps the subtraction from wrapping and
    // makes such a read return 0.
    const uint64_t available = file->position < size ? size - file->position : 0;
    // The cap at INT32_MAX keeps the count within the signed result.
    const uint32_t taken = static_cast<uint32_t>(std::min<uint64_t>({count, available, INT32_MAX}));
    if (taken > 0) std::memcpy(buffer, file->bytes->data() + file->position, taken);
    file->position += taken;
    return static_cast<int32_t>(taken);
}

int32_t MemoryFiles::Write(int32_t handle, const void* buffer, uint32_t count) {
    OpenFile* file = find(handle);
    // FitsAfter refuses the whole write before anything changes if it would end beyond
    // kLargestFilePosition.
    if (file == nullptr || !file->writable || !FitsAfter(file->position, count)) {
        return kFailed;
    }
    const uint64_t end = file->position + count;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (file->position == file->bytes->size()) {
        file->bytes->insert(file->bytes->end(), bytes, bytes + count);
    } else {
        // resize fills any gap with zeros: in a file of 10 bytes, 4 bytes written at position 15
        // make it 19 long, with zeros at 10 to 14.
        if (end > file->bytes->size()) file->bytes->resize(end);
        if (count > 0) std::memcpy(file->bytes->data() + file->position, bytes, count);
    }
    file->position = end;
    return static_cast<int32_t>(count);
}

int32_t MemoryFiles::Seek(int32_t handle, int32_t offset, int32_t origin) {
    OpenFile* file = find(handle);
    if (file == nullptr) return kFailed;
    const std::optional<uint64_t> target =
        SeekTarget(origin, offset, file->position, static_cast<int64_t>(file->bytes->size()));
    if (!target) return kFailed;
    // A target past the end is accepted and does not lengthen the file by itself.
    file->position = *target;
    return static_cast<int32_t>(*target);
}

int32_t MemoryFiles::Close(int32_t handle) {
    // erase gives 0 for an unknown handle, so closing one twice fails the second time.
    return open_.erase(handle) == 1 ? 0 : kFailed;
}

}  // namespace tgahost
