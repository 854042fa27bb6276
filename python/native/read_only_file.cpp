/*
 * Gives the host's open, read, seek and close routines over a single named source. Open hands out
 * a numbered handle with a position in positions_; Read and Seek look it up and move it, and Close
 * forgets it. The bytes themselves come from the subclass through ReadAt and Size, which know
 * nothing of handles.
 */
#include "python/native/read_only_file.h"

#include <algorithm>
#include <cstring>

#include <tgafilter/kernel.h>

#include "host/files/object_io_routines.h"

namespace tgapy {

namespace {

constexpr int32_t kFailed = -1;
// Positions stay where the routines' 32-bit results can report them.
constexpr int64_t kLargestPosition = INT32_MAX;

}  // namespace

ThreadContext ReadOnlyFile::Context() {
    ThreadContext context{};
    context.Io = tgahost::ObjectIoRoutines(*this);
    context.KernelToken = ImgGetStateToken();
    return context;
}

int32_t ReadOnlyFile::Open(const char* name, int32_t openFlags, int32_t /*permissionFlags*/) {
    // The last test keeps the increment below from overflowing; numbers of closed handles are not
    // used again.
    if (name == nullptr || name_ != name || (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY ||
        (openFlags & OPEN_CREATE) || nextHandle_ == INT32_MAX) {
        return kFailed;
    }
    positions_[nextHandle_] = 0;
    return nextHandle_++;
}

int32_t ReadOnlyFile::Read(int32_t handle, void* buffer, uint32_t count) {
    const auto position = positions_.find(handle);
    if (position == positions_.end()) return kFailed;
    // The count is capped so that the number read fits the signed result.
    const int32_t read = ReadAt(position->second, buffer, std::min<uint32_t>(count, INT32_MAX));
    if (read > 0) position->second += static_cast<uint32_t>(read);
    return read;
}

int32_t ReadOnlyFile::Write(int32_t /*handle*/, const void* /*buffer*/, uint32_t /*count*/) {
    return kFailed;
}

int32_t ReadOnlyFile::Seek(int32_t handle, int32_t offset, int32_t origin) {
    const auto position = positions_.find(handle);
    if (position == positions_.end()) return kFailed;
    int64_t base = 0;
    switch (origin) {
        case SEEK_FROM_START: break;
        case SEEK_FROM_CURRENT: base = static_cast<int64_t>(position->second); break;
        case SEEK_FROM_END: base = Size(); break;
        default: return kFailed;
    }
    // A Size of -1 ends here, before the offset could turn it into a valid position.
    if (base < 0) return kFailed;
    // Summed in 64 bits: in a file of 3000000000 bytes, -1000000000 from the end gives 2000000000,
    // while 0 from the end is past the limit and fails.
    const int64_t target = base + offset;
    if (target < 0 || target > kLargestPosition) return kFailed;
    position->second = static_cast<uint64_t>(target);
    return static_cast<int32_t>(target);
}

int32_t ReadOnlyFile::Close(int32_t handle) {
    return positions_.erase(handle) == 1 ? 0 : kFailed;
}

int32_t BorrowedBytesFile::ReadAt(uint64_t position, void* buffer, uint32_t count) {
    // Also keeps the subtraction below from wrapping. With 10 bytes, position 8 and count 4, 2
    // bytes are copied.
    if (position >= bytes_.size) return 0;
    const auto taken = static_cast<uint32_t>(std::min<uint64_t>(count, bytes_.size - position));
    std::memcpy(buffer, bytes_.data + position, taken);
    return static_cast<int32_t>(taken);
}

}  // namespace tgapy
