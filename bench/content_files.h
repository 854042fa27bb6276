// Read-only files behind a context record's I/O routines, for measuring the
// module without the file system, each thread with its own instance. Unlike
// the host's MemoryFiles, a file's bytes may be made on demand, so a file far
// larger than memory can be streamed, and held bytes are shared, not copied.
#ifndef TGAFILTER_BENCH_CONTENT_FILES_H
#define TGAFILTER_BENCH_CONTENT_FILES_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tgafilter/records.h>

using Bytes = std::vector<uint8_t>;

class FileContent {
public:
    virtual ~FileContent() = default;
    virtual uint64_t Size() const = 0;
    // Writes count bytes from offset; offset + count is at most Size().
    virtual void Read(uint64_t offset, uint8_t* out, uint32_t count) const = 0;
};

std::shared_ptr<const FileContent> HeldContent(Bytes bytes);

class ContentFiles {
public:
    ContentFiles();
    ContentFiles(const ContentFiles&) = delete;
    ContentFiles& operator=(const ContentFiles&) = delete;

    ThreadContext* Context() { return &context_; }
    void Put(const std::string& name, std::shared_ptr<const FileContent> content);

    // The routines, reached through their `user` values (OpenUser ... CloseUser).
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

private:
    struct OpenFile {
        const FileContent* content;
        uint64_t position;
    };

    ThreadContext context_{};
    std::map<std::string, std::shared_ptr<const FileContent>> files_;
    std::map<int32_t, OpenFile> open_;
    int32_t nextHandle_ = 3;
};

#endif  // TGAFILTER_BENCH_CONTENT_FILES_H
