// Files named in UTF-8 on every system. On Windows the names are turned into
// UTF-16 and the files opened through the wide API, so that any name works;
// elsewhere a name is the bytes it is.
#ifndef TGAHOST_SYSTEM_FILES_H
#define TGAHOST_SYSTEM_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>

#include <tgafilter/records.h>

namespace tgahost {

// std::fopen by a UTF-8 name.
std::FILE* OpenNamedFile(const std::string& name, const char* mode);

// The host's Open routine of its I/O routines: the imaging kernel's default
// routine takes the name in the system's own code page, this one in UTF-8.
// The handle it returns is the C run-time's, as the kernel's Read, Write,
// Seek and Close routines take it.
int32_t FLTAPI OpenNamedHandle(const char* name, int32_t openFlags, int32_t permissionFlags,
                               uintptr_t user);

bool RemoveNamedFile(const std::string& name);

// The spelling under which two names of one file meet, for a name already
// made absolute: the name itself where the system tells the case of letters
// apart, the name in lower case on Windows, whose file systems do not (there
// A.TGA and a.tga are one file).
std::string FileNameKey(const std::string& absoluteName);

}  // namespace tgahost

#endif  // TGAHOST_SYSTEM_FILES_H
