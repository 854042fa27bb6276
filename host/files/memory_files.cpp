#include "host/files/memory_files.h"

#include <algorithm>
#include <cstring>

#include <tgafilter/kernel.h>

#include "host/files/object_io_routines.h"

namespace tgahost {

namespace {

constexpr int32_t kNoHandle = -1;
constexpr int32_t kFailed = -1;
// A handle's position stays where the routines' 32-bit results can report it.
constexpr uint64_t kLargestPosition = INT32_MAX;

}  // namespace

ThreadContext MemoryFiles::Context() {
    ThreadContext context{};
    context.Io = ObjectIoRoutines(*this);
    context.KernelToken = ImgGetStateToken();
    return context;
}

void MemoryFiles::Put(const std::string& name, std::vector<uint8_t> bytes) {
    files_[name] = std::move(bytes);
}

const std::vector<uint8_t>* MemoryFiles::Find(const std::string& name) const {
    const auto file = files_.find(name);
    return file != files_.end() ? &file->second : nullptr;
}

int32_t MemoryFiles::Open(const char* name, int32_t openFlags, int32_t /*permissionFlags*/) {
    if (name == nullptr || nextHandle_ == INT32_MAX) return kNoHandle;
    auto file = files_.find(name);
    if (openFlags & OPEN_CREATE) {
        if (file != files_.end() && (openFlags & OPEN_EXCLUSIVE)) return kNoHandle;
        file = files_.insert_or_assign(name, std::vector<uint8_t>()).first;
    } else if (file == files_.end()) {
        return kNoHandle;
    } else if (openFlags & OPEN_TRUNCATE) {
        file->second.clear();
    }
    const bool writable = (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY;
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
    const uint64_t available = file->position < size ? size - file->position : 0;
    const uint32_t taken = static_cast<uint32_t>(std::min<uint64_t>({count, available, INT32_MAX}));
    if (taken > 0) std::memcpy(buffer, file->bytes->data() + file->position, taken);
    file->position += taken;
    return static_cast<int32_t>(taken);
}

int32_t MemoryFiles::Write(int32_t handle, const void* buffer, uint32_t count) {
    OpenFile* file = find(handle);
    if (file == nullptr || !file->writable || count > kLargestPosition - file->position) {
        return kFailed;
    }
    const uint64_t end = file->position + count;
    if (end > file->bytes->size()) file->bytes->resize(end);
    if (count > 0) std::memcpy(file->bytes->data() + file->position, buffer, count);
    file->position = end;
    return static_cast<int32_t>(count);
}

int32_t MemoryFiles::Seek(int32_t handle, int32_t offset, int32_t origin) {
    OpenFile* file = find(handle);
    if (file == nullptr) return kFailed;
    int64_t base = 0;
    switch (origin) {
        case SEEK_FROM_START: base = 0; break;
        case SEEK_FROM_CURRENT: base = static_cast<int64_t>(file->position); break;
        case SEEK_FROM_END: base = static_cast<int64_t>(file->bytes->size()); break;
        default: return kFailed;
    }
    const int64_t target = base + offset;
    if (target < 0 || static_cast<uint64_t>(target) > kLargestPosition) return kFailed;
    file->position = static_cast<uint64_t>(target);
    return static_cast<int32_t>(target);
}

int32_t MemoryFiles::Close(int32_t handle) {
    return open_.erase(handle) == 1 ? 0 : kFailed;
}

}  // namespace tgahost
