// A refusal or failure of the host or the module, raised in Python as
// tgafilter.TgaError with the one-line message and the result code, or,
// where a system call failed for a reason Python names (a missing file, a
// forbidden one, a folder), as that OSError with its errno and file name.
#ifndef TGAFILTER_PYTHON_TGA_FAILURE_H
#define TGAFILTER_PYTHON_TGA_FAILURE_H

#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/status/host_status.h"

namespace tgapy {

class TgaFailure : public std::runtime_error {
public:
    // line is the whole message, as tgatool prints it after "tgatool: ".
    TgaFailure(int32_t result, const std::string& line, int systemError = 0,
               const std::string& file = "")
        : std::runtime_error(line), result_(result), systemError_(systemError), file_(file) {}
    int32_t Result() const { return result_; }
    int SystemError() const { return systemError_; }
    const std::string& File() const { return file_; }

private:
    int32_t result_;
    int systemError_;
    std::string file_;
};

// The failure as tgatool reports it: "NAME: words (CODE CONSTANT)".
[[noreturn]] void FailWithCode(const std::string& name, const tgahost::HostStatus& failure);

// Turns TgaFailure into tgafilter.TgaError(line, result), or OSError, from here on.
void RegisterTgaFailure();

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_TGA_FAILURE_H
