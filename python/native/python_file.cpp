/*
 * Turns seek, read and tell on a Python object into positioned reads and a length, with position 0
 * at the offset tell gave on construction. A Python exception cannot travel through the int32
 * results, so it is parked in pending_ and the call returns -1. From then on reads and size
 * queries fail at once, until RaisePending takes the exception out and throws it.
 */
#include "python/native/python_file.h"

#include <cstring>

namespace py = pybind11;

namespace tgapy {

namespace {

constexpr int32_t kFailed = -1;
constexpr int kFromEnd = 2;

}  // namespace

PythonFile::PythonFile(std::string name, py::object fileObject)
    : SingleFile(std::move(name)), file_(std::move(fileObject)) {
    start_ = file_.attr("tell")().cast<uint64_t>();
}

void PythonFile::RaisePending() {
    if (!pending_) return;
    // Emptied before the throw, so the exception is raised once and the file answers calls again.
    const py::error_already_set raised = std::move(*pending_);
    pending_.reset();
    throw raised;
}

int32_t PythonFile::ReadAt(uint64_t position, void* buffer, uint32_t count) {
    const py::gil_scoped_acquire held;
    if (pending_) return kFailed;
    try {
        file_.attr("seek")(start_ + position);
        if (py::hasattr(file_, "readinto")) {
            const py::object read = file_.attr("readinto")(
                py::memoryview::from_memory(buffer, static_cast<py::ssize_t>(count)));
            // None, which a non-blocking stream gives when it has no data, fails without leaving
            // an exception.
            return read.is_none() ? kFailed : read.cast<int32_t>();
        }
        const py::bytes read = file_.attr("read")(count);
        const std::string_view bytes = read;
        // A read that returns more than was asked for would overrun buffer.
        if (bytes.size() > count) return kFailed;
        std::memcpy(buffer, bytes.data(), bytes.size());
        return static_cast<int32_t>(bytes.size());
    } catch (py::error_already_set& raised) {
        pending_ = std::make_unique<py::error_already_set>(std::move(raised));
    } catch (const py::cast_error&) {
        keepTypeError("the file object's read gave no bytes or byte count");
    }
    return kFailed;
}

void PythonFile::keepTypeError(const char* words) {
    PyErr_SetString(PyExc_TypeError, words);
    // The default constructor takes the error just set out of the interpreter, so none stays set
    // there.
    pending_ = std::make_unique<py::error_already_set>();
}

int64_t PythonFile::Size() {
    const py::gil_scoped_acquire held;
    if (pending_) return kFailed;
    try {
        const auto end = file_.attr("seek")(0, kFromEnd).cast<uint64_t>();
        // With start_ 100 and an end of 350, the length is 250.
        return end < start_ ? kFailed : static_cast<int64_t>(end - start_);
    } catch (py::error_already_set& raised) {
        pending_ = std::make_unique<py::error_already_set>(std::move(raised));
    } catch (const py::cast_error&) {
        keepTypeError("the file object's seek gave no position");
    }
    return kFailed;
}

}  // namespace tgapy
