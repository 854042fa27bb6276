/*
 * Chooses where a file is read from: given bytes are copied into a memory host under the name,
 * otherwise the file system serves it.
 */
#include "python/native/source_files.h"

#include "host/files/host_files.h"

using namespace tgahost;

namespace tgapy {

SourceFiles::SourceFiles(const std::string& name, const std::optional<ByteView>& bytes)
    : name_(name) {
    if (bytes) {
        memory_.Put(name_, std::vector<uint8_t>(bytes->data, bytes->data + bytes->size));
        host_ = memory_.Context();
    } else {
        host_ = FileSystemContext();
    }
}

}  // namespace tgapy
