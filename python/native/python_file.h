// A binary Python file object as a file the module reads through the host's
// routines, from where it stood when it was handed over; every call takes
// the GIL for the time it talks to the object, so loads can run without it.
// An exception the object raises fails the call and is kept for the caller
// to raise again, once it holds the GIL.
#ifndef TGAFILTER_PYTHON_PYTHON_FILE_H
#define TGAFILTER_PYTHON_PYTHON_FILE_H

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "python/native/single_file.h"

namespace tgapy {

class PythonFile : public SingleFile {
public:
    // Needs the GIL.
    PythonFile(std::string name, pybind11::object fileObject);
    // Raises what the object raised, if it did; needs the GIL.
    void RaisePending();

protected:
    int32_t ReadAt(uint64_t position, void* buffer, uint32_t count) override;
    int64_t Size() override;

private:
    // Keeps a TypeError with words as the exception to raise.
    void keepTypeError(const char* words);

    pybind11::object file_;
    uint64_t start_ = 0;
    std::unique_ptr<pybind11::error_already_set> pending_;
};

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_PYTHON_FILE_H
