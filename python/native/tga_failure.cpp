/*
 * Carries a host failure into Python: FailWithCode composes the line and throws, and the
 * registered translator turns that exception into a TgaError holding the line and the code.
 */
#include "python/native/tga_failure.h"

#include <pybind11/pybind11.h>

#include "host/module/result_names.h"

using namespace tgahost;

namespace tgapy {

namespace py = pybind11;

void FailWithCode(const std::string& name, const HostStatus& failure) {
    throw TgaFailure(failure.result, name + ": " + failure.message + " (" +
                                         std::to_string(failure.result) + " " +
                                         ResultConstantName(failure.result) + ")");
}

void RegisterTgaFailure() {
    py::register_exception_translator([](std::exception_ptr pending) {
        try {
            // Rethrowing is how the pending exception's type is found; one of another type leaves
            // this function and goes on to pybind11's next translator.
            if (pending) std::rethrow_exception(pending);
        } catch (const TgaFailure& failure) {
            // Translators run with the GIL held.
            const py::object error = py::module_::import("tgafilter.errors").attr("TgaError");
            const py::object raised = error(failure.what(), failure.Result());
            PyErr_SetObject(error.ptr(), raised.ptr());
        }
    });
}

}  // namespace tgapy
