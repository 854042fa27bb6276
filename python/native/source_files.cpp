#include "python/native/source_files.h"

#include <utility>

#include "host/files/host_files.h"

SourceFiles::SourceFiles(const std::string& name, std::optional<std::vector<uint8_t>> bytes)
    : name_(name) {
    if (bytes) {
        memory_.Put(name_, std::move(*bytes));
        host_ = memory_.Context();
    } else {
        host_ = FileSystemContext();
    }
}
