// A refusal or failure of the host or the module, raised in Python as
// tgafilter.TgaError with the one-line message and the result code.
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
    TgaFailure(int32_t result, const std::string& line)
        : std::runtime_error(line), result_(result) {}
    int32_t Result() const { return result_; }

private:
    int32_t result_;
};

// The failure as tgatool reports it: "NAME: words (CODE CONSTANT)".
[[noreturn]] void FailWithCode(const std::string& name, const tgahost::HostStatus& failure);

// Turns TgaFailure into tgafilter.TgaError(line, result) from here on.
void RegisterTgaFailure();

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_TGA_FAILURE_H
