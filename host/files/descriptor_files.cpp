#include "host/files/descriptor_files.h"

#include <cerrno>

#include <tgafilter/kernel.h>

#include "host/files/host_files.h"
#include "host/files/object_io_routines.h"
#include "host/files/system_files.h"

namespace tgahost {

namespace {

constexpr std::size_t kHeldBytes = std::size_t{1} << 20;

}  // namespace

ThreadContext DescriptorFiles::Context() {
    ThreadContext context = FileSystemContext();
    context.Io = ObjectIoRoutines(*this);
    return context;
}

int32_t DescriptorFiles::kept(int32_t answer) {
    if (answer == -1 && firstError_ == 0) firstError_ = errno != 0 ? errno : EIO;
    return answer;
}

// The file is open already: the flags asked for (creating, truncating) have
// nothing left to do.
int32_t DescriptorFiles::Open(const char*, int32_t, int32_t) {
    if (!usable()) return -1;
    return kept(DuplicateDescriptor(descriptor_));
}

int32_t DescriptorFiles::Read(int32_t handle, void* buffer, uint32_t count) {
    if (!usable() || !Flush()) return -1;
    return kept(ImgDefaultRead(handle, buffer, count, 0));
}

bool DescriptorFiles::usable() {
    if (lostClosing_) lostUnseen_ = true;
    return !lost_;
}

bool DescriptorFiles::Flush() {
    if (!held_.empty() && !lost_) {
        lost_ = kept(writeThrough(heldHandle_, held_.data(),
                                  static_cast<uint32_t>(held_.size()))) == -1;
    }
    held_.clear();
    return !lost_;
}

int32_t DescriptorFiles::Write(int32_t handle, const void* buffer, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (!usable()) return -1;
    if ((handle != heldHandle_ || held_.size() + count > kHeldBytes) && !Flush()) return -1;
    if (count >= kHeldBytes) return kept(writeThrough(handle, bytes, count));
    held_.reserve(kHeldBytes);  // once, rather than growing in steps
    held_.insert(held_.end(), bytes, bytes + count);
    heldHandle_ = handle;
    return static_cast<int32_t>(count);
}

// A write the system takes only part of (the disk filling up, the file size
// limit reached) is followed by one that says why. One that fails may have
// taken part too, without a reason of its own (Wine's run-time says "invalid
// argument" of a full disk): the system is asked once more, for its reason
// only, since what is in the file is no longer known.
int32_t DescriptorFiles::writeThrough(int32_t handle, const uint8_t* bytes, uint32_t count) {
    for (uint32_t written = 0; written < count;) {
        errno = 0;
        const int32_t part = ImgDefaultWrite(handle, bytes + written, count - written, 0);
        if (part > 0) {
            written += static_cast<uint32_t>(part);
            continue;
        }
        const int first = errno;
        errno = 0;
        const bool failedAgain = ImgDefaultWrite(handle, bytes + written, count - written, 0) <= 0;
        if (!failedAgain || errno == 0) errno = first;
        return -1;
    }
    return static_cast<int32_t>(count);
}

int32_t DescriptorFiles::Seek(int32_t handle, int32_t offset, int32_t origin) {
    if (!usable() || !Flush()) return -1;
    return kept(ImgDefaultSeek(handle, offset, origin, 0));
}

int32_t DescriptorFiles::Close(int32_t handle) {
    const bool lostBefore = lost_;
    const bool flushed = Flush();
    lostClosing_ = lostClosing_ || (!flushed && !lostBefore);
    const int32_t closed = kept(ImgDefaultClose(handle, 0));
    return flushed ? closed : -1;
}

}  // namespace tgahost
