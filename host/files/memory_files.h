// Files held in memory and reached through a context record's I/O routines,
// so the module reads and writes them as it does files on disk: standard
// input read whole before a load, a saved file gathered for standard output.
// One set of files serves one thread at a time.
#ifndef TGAHOST_MEMORY_FILES_H
#define TGAHOST_MEMORY_FILES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <tgafilter/records.h>

namespace tgahost {

class MemoryFiles {
public:
    MemoryFiles() = default;
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    // A context record whose routines work on these files; it refers to this
    // object and must not outlive it.
    ThreadContext Context();

    void Put(const std::string& name, std::vector<uint8_t> bytes);
    // The file's bytes, or null when there is no such file.
    const std::vector<uint8_t>* Find(const std::string& name) const;
    // Takes the file's bytes out, leaving it empty; none when there is no such file.
    std::vector<uint8_t> Take(const std::string& name);

    // The routines, reached through their `user` values (OpenUser ... CloseUser). Open creates a
    // file only when asked to (OPEN_CREATE) and empties it when it creates it, keeping the memory a
    // file Put under that name had reserved; a write past the end fills the gap with zeros, as
    // files on disk do.
    int32_t Open(const char* name, int32_t openFlags, int32_t permissionFlags);
    int32_t Read(int32_t handle, void* buffer, uint32_t count);
    int32_t Write(int32_t handle, const void* buffer, uint32_t count);
    int32_t Seek(int32_t handle, int32_t offset, int32_t origin);
    int32_t Close(int32_t handle);

private:
    struct OpenFile {
        std::vector<uint8_t>* bytes;
        uint64_t position;
        bool writable;
    };
    OpenFile* find(int32_t handle);

    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<int32_t, OpenFile> open_;
    int32_t nextHandle_ = 1;
};

}  // namespace tgahost

#endif  // TGAHOST_MEMORY_FILES_H
