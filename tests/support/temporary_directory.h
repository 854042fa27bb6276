// A directory of its own for a test's real files, removed with everything in
// it when the test is done.
#ifndef TGAFILTER_TESTS_TEMPORARY_DIRECTORY_H
#define TGAFILTER_TESTS_TEMPORARY_DIRECTORY_H

#include <filesystem>
#include <string>

#include "tests/support/bytes.h"

class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // The path of name inside the directory, both in UTF-8, with the
    // system's own separators, as programs given that name print it.
    std::string File(const std::string& name) const {
        return (path_ / std::filesystem::u8path(name)).make_preferred().u8string();
    }
    // Writes bytes as the file name inside the directory; its path.
    std::string Put(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

#endif  // TGAFILTER_TESTS_TEMPORARY_DIRECTORY_H
