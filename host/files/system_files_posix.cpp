/*
 * Hands names on byte for byte to the C library and the kernel's default open routine, and
 * compares them as they are.
 */
#include <cstdio>

#include <tgafilter/kernel.h>

#include "host/files/system_files.h"

namespace tgahost {

std::FILE* OpenNamedFile(const std::string& name, const char* mode) {
    return std::fopen(name.c_str(), mode);
}

int32_t FLTAPI OpenNamedHandle(const char* name, int32_t openFlags, int32_t permissionFlags,
                               uintptr_t user) {
    return ImgDefaultOpen(name, openFlags, permissionFlags, user);
}

bool RemoveNamedFile(const std::string& name) {
    // std::remove answers 0 for success; on failure errno holds the reason.
    return std::remove(name.c_str()) == 0;
}

std::string FileNameKey(const std::string& absoluteName) {
    return absoluteName;
}

}  // namespace tgahost
