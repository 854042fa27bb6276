/*
 * Serves a single named file through handle-based open, read, write, seek and close routines.
 * Context puts those routines into a record for the host and the module; Open then gives out a
 * handle, and the other routines look up that handle's position and pass it to the derived class's
 * ReadAt, WriteAt or Size. Positions belong to handles, while the bytes and the length are shared
 * by all of them.
 */
#include "python/native/single_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <tgafilter/kernel.h>

#include "host/files/file_positions.h"
#include "host/files/object_io_routines.h"

namespace tgapy {

namespace {

constexpr int32_t kFailed = -1;

// count bytes of length from position, or fewer at its end.
uint32_t withinLength(uint64_t position, uint32_t count, std::size_t length) {
    // The comparison comes first because length - position is unsigned and would wrap past the
    // end. With length 10, position 8 and count 5 give 2, and position 12 gives 0.
    return position >= length ? 0
                              : static_cast<uint32_t>(std::min<uint64_t>(count, length - position));
}

}  // namespace

ThreadContext SingleFile::Context() {
    ThreadContext context{};
    context.Io = tgahost::ObjectIoRoutines(*this);
    context.KernelToken = ImgGetStateToken();
    return context;
}

int32_t SingleFile::Open(const char* name, int32_t openFlags, int32_t /*permissionFlags*/) {
    const bool emptied = (openFlags & (OPEN_CREATE | OPEN_TRUNCATE)) != 0;
    const bool writing = emptied || (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY;
    // Handle numbers are not reused, so a closed handle stays unknown; the last number is refused
    // before the increment could overflow.
    if (name == nullptr || name_ != name || (writing && !Writable()) || nextHandle_ == INT32_MAX) {
        return kFailed;
    }
    // Emptying waits until every check has passed, so a refused open leaves the contents alone.
    if (emptied) Empty();
    positions_[nextHandle_] = 0;
    return nextHandle_++;
}

int32_t SingleFile::Read(int32_t handle, void* buffer, uint32_t count) {
    const auto position = positions_.find(handle);
    if (position == positions_.end()) return kFailed;
    // The cap keeps the number read within the signed result, where a negative value means
    // failure.
    const int32_t read = ReadAt(position->second, buffer, std::min<uint32_t>(count, INT32_MAX));
    if (read > 0) position->second += static_cast<uint32_t>(read);
    return read;
}

int32_t SingleFile::Write(int32_t handle, const void* buffer, uint32_t count) {
    const auto position = positions_.find(handle);
    if (position == positions_.end() || !tgahost::FitsAfter(position->second, count)) {
        return kFailed;
    }
    const int32_t written = WriteAt(position->second, buffer, count);
    if (written > 0) position->second += static_cast<uint32_t>(written);
    return written;
}

int32_t SingleFile::Seek(int32_t handle, int32_t offset, int32_t origin) {
    const auto position = positions_.find(handle);
    if (position == positions_.end()) return kFailed;
    const std::optional<uint64_t> target =
        tgahost::SeekTarget(origin, offset, position->second, Size());
    // A refused target leaves the handle's position where it was.
    if (!target) return kFailed;
    position->second = *target;
    return static_cast<int32_t>(*target);
}

int32_t SingleFile::Close(int32_t handle) {
    return positions_.erase(handle) == 1 ? 0 : kFailed;
}

int32_t BorrowedBytesFile::ReadAt(uint64_t position, void* buffer, uint32_t count) {
    const uint32_t taken = withinLength(position, count, bytes_.size);
    if (taken > 0) std::memcpy(buffer, bytes_.data + position, taken);
    return static_cast<int32_t>(taken);
}

int32_t BufferFile::ReadAt(uint64_t position, void* buffer, uint32_t count) {
    const uint32_t taken = withinLength(position, count, length_);
    if (taken > 0) std::memcpy(buffer, data_ + position, taken);
    return static_cast<int32_t>(taken);
}

int32_t BufferFile::WriteAt(uint64_t position, const void* buffer, uint32_t count) {
    // Compared by subtraction, as position + count could wrap. With capacity 10, 3 bytes at
    // position 8 are refused whole, not cut to 2.
    if (position > capacity_ || count > capacity_ - position) return kFailed;
    // A write at 6 into a file of length 4 first clears bytes 4 and 5, which may hold old memory
    // contents.
    if (position > length_) std::memset(data_ + length_, 0, position - length_);
    if (count > 0) std::memcpy(data_ + position, buffer, count);
    // Overwriting earlier bytes must not shorten the file, hence the larger of the two.
    length_ = std::max<std::size_t>(length_, position + count);
    return static_cast<int32_t>(count);
}

}  // namespace tgapy
