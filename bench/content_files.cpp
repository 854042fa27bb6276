#include "bench/content_files.h"

#include <cstring>

#include "host/files/object_io_routines.h"

using namespace tgahost;

namespace {

// The C library copies longer blocks with a string instruction that slows
// down several times when the target lies a few bytes past the source
// modulo 4 KiB; shorter pieces keep figures from depending on where blocks
// happen to lie. memmove, as the compiler expands a memcpy of bounded size
// into that same instruction itself.
constexpr uint32_t kCopyPiece = 1024;

class HeldBytes : public FileContent {
public:
    explicit HeldBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    void Read(uint64_t offset, uint8_t* out, uint32_t count) const override {
        for (uint32_t done = 0; done < count; done += kCopyPiece) {
            const uint32_t piece = count - done < kCopyPiece ? count - done : kCopyPiece;
            std::memmove(out + done, bytes_.data() + offset + done, piece);
        }
    }

private:
    Bytes bytes_;
};

}  // namespace

std::shared_ptr<const FileContent> HeldContent(Bytes bytes) {
    return std::make_shared<HeldBytes>(std::move(bytes));
}

ContentFiles::ContentFiles() {
    context_.Io = ObjectIoRoutines(*this);
}

void ContentFiles::Put(const std::string& name, std::shared_ptr<const FileContent> content) {
    files_[name] = std::move(content);
}

int32_t ContentFiles::Open(const char* name, int32_t openFlags, int32_t /*permissionFlags*/) {
    const auto file = name != nullptr ? files_.find(name) : files_.end();
    if (file == files_.end() || (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY) return -1;
    open_[nextHandle_] = OpenFile{file->second.get(), 0};
    return nextHandle_++;
}

int32_t ContentFiles::Read(int32_t handle, void* buffer, uint32_t count) {
    const auto found = open_.find(handle);
    if (found == open_.end()) return -1;
    OpenFile& file = found->second;
    const uint64_t left = file.content->Size() - file.position;
    const uint64_t wanted = count < uint32_t{INT32_MAX} ? count : uint32_t{INT32_MAX};
    const auto given = static_cast<uint32_t>(left < wanted ? left : wanted);
    file.content->Read(file.position, static_cast<uint8_t*>(buffer), given);
    file.position += given;
    return static_cast<int32_t>(given);
}

// The files are read-only: every write fails.
int32_t ContentFiles::Write(int32_t /*handle*/, const void* /*buffer*/, uint32_t /*count*/) {
    return -1;
}

int32_t ContentFiles::Seek(int32_t handle, int32_t offset, int32_t origin) {
    const auto found = open_.find(handle);
    if (found == open_.end()) return -1;
    OpenFile& file = found->second;
    const int64_t base = origin == SEEK_FROM_CURRENT ? static_cast<int64_t>(file.position) : 0;
    const int64_t target = base + offset;
    if (target < 0) return -1;
    file.position = static_cast<uint64_t>(target);
    // Past the end reads give nothing, as on a real file.
    if (file.position > file.content->Size()) file.position = file.content->Size();
    return target > INT32_MAX ? INT32_MAX : static_cast<int32_t>(target);
}

int32_t ContentFiles::Close(int32_t handle) {
    return open_.erase(handle) == 1 ? 0 : -1;
}
