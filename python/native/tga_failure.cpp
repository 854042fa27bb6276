#include "python/native/tga_failure.h"

#include <pybind11/pybind11.h>

#include <cstring>

#include "host/module/result_names.h"

using namespace tgahost;

namespace tgapy {

namespace py = pybind11;

namespace {

// OSError(errno, words, file) is made the subclass the errno calls for:
// FileNotFoundError, PermissionError, IsADirectoryError...
py::object osErrorOf(const TgaFailure& failure) {
    const py::object osError = py::module_::import("builtins").attr("OSError");
    return osError(failure.SystemError(), std::strerror(failure.SystemError()), failure.File());
}

py::object tgaErrorOf(const TgaFailure& failure) {
    const py::object tgaError = py::module_::import("tgafilter._errors").attr("TgaError");
    return tgaError(failure.what(), failure.Result());
}

}  // namespace

void FailWithCode(const std::string& name, const HostStatus& failure) {
    throw TgaFailure(failure.result, name + ": " + WithResultCode(failure), failure.systemError,
                     name);
}

void RegisterTgaFailure() {
    py::register_exception_translator([](std::exception_ptr pending) {
        try {
            if (pending) std::rethrow_exception(pending);
        } catch (const TgaFailure& failure) {
            // Translators run with the GIL held.
            const py::object raised =
                failure.SystemError() != 0 ? osErrorOf(failure) : tgaErrorOf(failure);
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised.ptr())), raised.ptr());
        }
    });
}

}  // namespace tgapy
