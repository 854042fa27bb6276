// Where a description or a load reads a file from: the file system by path,
// or bytes held in memory files under the source's name, which the module
// reads through the host's I/O routines as it reads files on disk.
#ifndef TGAFILTER_PYTHON_SOURCE_FILES_H
#define TGAFILTER_PYTHON_SOURCE_FILES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/files/memory_files.h"

namespace tgapy {

// Bytes that someone else owns, for as long as the view is used.
struct ByteView {
    const uint8_t* data;
    std::size_t size;
};

class SourceFiles {
public:
    // name is the path, or with bytes the name a copy of them is held under.
    SourceFiles(const std::string& name, const std::optional<ByteView>& bytes);
    SourceFiles(const SourceFiles&) = delete;
    SourceFiles& operator=(const SourceFiles&) = delete;

    ThreadContext& Host() { return host_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    tgahost::MemoryFiles memory_;
    ThreadContext host_{};
};

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_SOURCE_FILES_H
