// The system's reasons for a failed call, in the words the host's messages
// use: "permission denied", "no such file", "is a folder".
#ifndef TGAHOST_SYSTEM_ERRORS_H
#define TGAHOST_SYSTEM_ERRORS_H

#include <string>

namespace tgahost {

// Words for an errno value; the C library's own, first letter in lower
// case, for a value without words of ours.
std::string SystemErrorWords(int error);

}  // namespace tgahost

#endif  // TGAHOST_SYSTEM_ERRORS_H
