// The system's reasons for a failed call, in the words the host's messages
// use: "permission denied", "no such file", "is a folder".
#ifndef TGAHOST_SYSTEM_ERRORS_H
#define TGAHOST_SYSTEM_ERRORS_H

#include <cstdint>
#include <string>

#include "host/status/host_status.h"

namespace tgahost {

// Words for an errno value; the C library's own, first letter in lower
// case, for a value without words of ours.
std::string SystemErrorWords(int error);

// A failure with the system's reason for it: "words: reason", and error kept
// as the status's systemError, so that callers can tell a missing file from
// a forbidden one; the words alone where error is 0.
HostStatus SystemFailure(int32_t result, const std::string& words, int error);

}  // namespace tgahost

#endif  // TGAHOST_SYSTEM_ERRORS_H
