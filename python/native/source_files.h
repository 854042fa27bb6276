// Where a description or a load reads a file from: the file system by path,
// a Python buffer (bytes, bytearray, memoryview, ...) read in place, or a
// Python file object, each read by the module through the host's I/O
// routines as it reads files on disk.
#ifndef TGAFILTER_PYTHON_SOURCE_FILES_H
#define TGAFILTER_PYTHON_SOURCE_FILES_H

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>

#include <tgafilter/records.h>

#include "python/native/python_file.h"
#include "python/native/single_file.h"

namespace tgapy {

class SourceFiles {
public:
    // The file system's file at path; needs no GIL.
    explicit SourceFiles(const std::string& path);
    // data None: the path name; a buffer: its bytes, held for the life of
    // the object, under name; anything else: a binary file object. Made
    // and let go with the GIL held, used with or without it.
    SourceFiles(const std::string& name, const pybind11::object& data);
    SourceFiles(const SourceFiles&) = delete;
    SourceFiles& operator=(const SourceFiles&) = delete;

    ThreadContext& Host() { return host_; }
    const std::string& Name() const { return name_; }
    // Raises what a Python file object raised while it was read; needs the GIL.
    void RaisePending();

private:
    std::string name_;
    std::optional<pybind11::buffer_info> buffer_;  // a buffer's bytes, held
    std::unique_ptr<SingleFile> file_;             // none for the file system
    PythonFile* pythonFile_ = nullptr;             // file_, when it is a Python file object
    ThreadContext host_{};
};

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_SOURCE_FILES_H
