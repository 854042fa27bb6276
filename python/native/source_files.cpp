#include "python/native/source_files.h"

#include "host/files/host_files.h"

namespace py = pybind11;

namespace tgapy {

SourceFiles::SourceFiles(const std::string& path)
    : name_(path), host_(tgahost::FileSystemContext()) {}

SourceFiles::SourceFiles(const std::string& name, const py::object& data) : name_(name) {
    if (data.is_none()) {
        host_ = tgahost::FileSystemContext();
        return;
    }
    if (PyObject_CheckBuffer(data.ptr())) {
        buffer_ = py::reinterpret_borrow<py::buffer>(data).request();
        if (buffer_->itemsize != 1 || !PyBuffer_IsContiguous(buffer_->view(), 'C')) {
            throw py::type_error("source: a buffer of bytes, one after another");
        }
        const ByteView bytes{static_cast<const uint8_t*>(buffer_->ptr),
                             static_cast<std::size_t>(buffer_->size)};
        file_ = std::make_unique<BorrowedBytesFile>(name, bytes);
    } else {
        auto file = std::make_unique<PythonFile>(name, data);
        pythonFile_ = file.get();
        file_ = std::move(file);
    }
    host_ = file_->Context();
}

void SourceFiles::RaisePending() {
    if (pythonFile_) pythonFile_->RaisePending();
}

}  // namespace tgapy
