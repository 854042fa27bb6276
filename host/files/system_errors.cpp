/*
 * Turns errno values into short lower-case phrases and joins them to a caller's own words in a
 * HostStatus.
 */
#include "host/files/system_errors.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace tgahost {

std::string SystemErrorWords(int error) {
    switch (error) {
        case ENOENT: return "no such file";
        case ENOTDIR: return "a part of the path is not a folder";
        case EISDIR: return "is a folder";
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the file system is read-only";
        case ENOSPC: return "no space left on the device";
        case EFBIG: return "file too large";
        case ELOOP: return "too many symbolic links";
        case ENAMETOOLONG: return "the name is too long";
        default: break;
    }
    // Values not listed above get the C library's text, which often starts with a capital and
    // would look wrong after the colon.
    std::string words = std::strerror(error);
    if (!words.empty())
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

HostStatus SystemFailure(int32_t result, const std::string& words, int error) {
    if (error == 0) return {result, words};
    // "cannot open" with ENOENT becomes "cannot open: no such file".
    return {result, words + ": " + SystemErrorWords(error), error};
}

}  // namespace tgahost
