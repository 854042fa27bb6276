/*
 * Gives each object a fresh directory under the system's temporary path and removes it with its
 * contents at destruction.
 */
#include "tests/support/temporary_directory.h"

#include <atomic>
#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

// The clock tells programs apart, the counter directories within one.
TemporaryDirectory::TemporaryDirectory() {
    static std::atomic<unsigned> made{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        path_ = fs::temp_directory_path() /
                ("tgafilter_test_" + std::to_string(stamp) + "_" + std::to_string(made++));
        // False means the name already exists, so the loop tries the next number; other failures
        // throw.
        if (fs::create_directory(path_)) return;
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

std::string TemporaryDirectory::Put(const std::string& name, const Bytes& bytes) const {
    const std::string path = File(name);
    // The temporary stream closes at the end of this statement, before the path is returned.
    std::ofstream(fs::u8path(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}
