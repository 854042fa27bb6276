// Words for the module's result codes, for messages a person reads.
#ifndef TGAHOST_RESULT_NAMES_H
#define TGAHOST_RESULT_NAMES_H

#include <cstdint>
#include <string>

#include "host/status/host_status.h"

namespace tgahost {

// "bad format", "failure": the words alone, since messages give the code
// beside them; a value no code has is "result 5".
std::string DescribeResult(int32_t result);

// The code's constant, "RESULT_BAD_FORMAT"; "RESULT_UNKNOWN" for a value no
// code has.
std::string ResultConstantName(int32_t result);

// "words (-9 RESULT_BAD_FORMAT)": what went wrong, with the result code of
// the module or the host that says so.
std::string WithResultCode(const std::string& words, int32_t result);
// The same of a failure's message and result.
std::string WithResultCode(const HostStatus& failure);

}  // namespace tgahost

#endif  // TGAHOST_RESULT_NAMES_H
