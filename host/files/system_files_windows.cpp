#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "host/files/object_io_routines.h"
#include "host/files/system_files.h"
#include "host/files/utf16_text.h"

namespace tgahost {

namespace {

// The flags arrive in the run-time's own numbering. Text mode would rewrite
// pixel bytes, so files are always binary; a file created for writing is cut
// to what is written, as the kernel's routine does.
int runTimeFlags(int32_t openFlags) {
    int flags = openFlags | _O_BINARY;
    const bool writes = (openFlags & OPEN_ACCESS_MASK) != OPEN_READ_ONLY;
    if ((openFlags & OPEN_CREATE) != 0 && writes) flags |= _O_TRUNC;
    return flags;
}

}  // namespace

std::FILE* OpenNamedFile(const std::string& name, const char* mode) {
    std::wstring wideName;
    if (!WideFromUtf8(name, wideName)) {
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(wideName.c_str(), WideFromAscii(mode).c_str());
}

// The module calls it: short of memory for the wide name, the file does not open.
int32_t FLTAPI OpenNamedHandle(const char* name, int32_t openFlags, int32_t permissionFlags,
                               uintptr_t /*user*/) {
    return AnswerOrFailure([&] {
        std::wstring wideName;
        if (name == nullptr || name[0] == '\0' || !WideFromUtf8(name, wideName)) return -1;
        return _wopen(wideName.c_str(), runTimeFlags(openFlags),
                      permissionFlags & (_S_IREAD | _S_IWRITE));
    });
}

bool RemoveNamedFile(const std::string& name) {
    std::wstring wideName;
    return WideFromUtf8(name, wideName) && _wremove(wideName.c_str()) == 0;
}

std::string FileNameKey(const std::string& absoluteName) {
    std::wstring wideName;
    if (!WideFromUtf8(absoluteName, wideName) || wideName.empty()) return absoluteName;
    // The system's own case mapping, as its file systems compare names.
    CharLowerBuffW(wideName.data(), static_cast<DWORD>(wideName.size()));
    return Utf8FromWide(wideName.c_str());
}

}  // namespace tgahost
