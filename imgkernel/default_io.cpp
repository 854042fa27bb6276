// Default I/O routines on the C run-time's low-level file functions. Open and
// permission flags arrive in the Windows run-time numbering.
#include <fcntl.h>
#include <sys/stat.h>

#include <climits>

#include <tgafilter/kernel.h>

#ifdef _WIN32
#include <io.h>
#define LOW_OPEN _open
#define LOW_READ _read
#define LOW_WRITE _write
#define LOW_SEEK _lseek
#define LOW_CLOSE _close
#else
#include <unistd.h>
#define LOW_OPEN open
#define LOW_READ read
#define LOW_WRITE write
#define LOW_SEEK lseek
#define LOW_CLOSE close
#endif

namespace {

bool readOnly(int32_t openFlags) {
    return (openFlags & OPEN_ACCESS_MASK) == OPEN_READ_ONLY;
}

#ifdef _WIN32
// A file created for writing is cut to what is written, so saving over a
// longer file leaves no stale tail behind the new data.
bool truncatesOnCreate(int32_t openFlags) {
    return (openFlags & OPEN_CREATE) != 0 && !readOnly(openFlags);
}

int nativeOpenFlags(int32_t openFlags) {
    // The numbering is the run-time's own. Text mode would rewrite pixel
    // bytes, so files are always binary.
    int flags = openFlags | _O_BINARY;
    if (truncatesOnCreate(openFlags)) flags |= _O_TRUNC;
    return flags;
}

int nativePermissions(int32_t permissionFlags) {
    return permissionFlags & (_S_IREAD | _S_IWRITE);
}
#else
int nativeOpenFlags(int32_t openFlags) {
    int flags = 0;
    switch (openFlags & OPEN_ACCESS_MASK) {
        case OPEN_WRITE_ONLY: flags = O_WRONLY; break;
        case OPEN_READ_WRITE: flags = O_RDWR; break;
        default: flags = O_RDONLY; break;
    }
    if (openFlags & OPEN_APPEND) flags |= O_APPEND;
    if (openFlags & OPEN_CREATE) flags |= O_CREAT;
    if (openFlags & OPEN_EXCLUSIVE) flags |= O_EXCL;
    // A read-only handle cannot cut its file afterwards (see cutToEmpty).
    if ((openFlags & OPEN_TRUNCATE) && readOnly(openFlags)) flags |= O_TRUNC;
    return flags;
}

// A file opened for writing with truncation asked for, or created, is cut
// to what is written, so saving over a longer file leaves no stale tail
// behind the new data.
bool cutsWritableFile(int32_t openFlags) {
    return !readOnly(openFlags) && (openFlags & (OPEN_TRUNCATE | OPEN_CREATE)) != 0;
}

// Writable files are cut after opening, and only when they hold something:
// ext4 takes any truncation to zero, of an empty file too, for a file being
// replaced and starts writing it back when it is closed. Saving into the
// empty temporary file a replacement is made in waited some 30 ms at its
// close for a 44 MB picture.
bool cutToEmpty(int handle) {
    struct stat facts {};
    if (fstat(handle, &facts) != 0) return false;
    return !S_ISREG(facts.st_mode) || facts.st_size == 0 || ftruncate(handle, 0) == 0;
}

// Windows files are always readable; the write permission decides between a
// read-only file and a writable one. The process's umask applies as usual.
int nativePermissions(int32_t permissionFlags) {
    int mode = S_IRUSR | S_IRGRP | S_IROTH;
    if (permissionFlags & PERMIT_WRITE) mode |= S_IWUSR | S_IWGRP | S_IWOTH;
    return mode;
}
#endif

unsigned int clampedCount(uint32_t count) {
    return count > static_cast<uint32_t>(INT_MAX) ? static_cast<unsigned int>(INT_MAX) : count;
}

}  // namespace

extern "C" {

int32_t FLTAPI ImgDefaultOpen(const char* name, int32_t openFlags, int32_t permissionFlags,
                              uintptr_t /*user*/) {
    if (name == nullptr || name[0] == '\0') return -1;
    const int handle =
        LOW_OPEN(name, nativeOpenFlags(openFlags), nativePermissions(permissionFlags));
#ifndef _WIN32
    if (handle != -1 && cutsWritableFile(openFlags) && !cutToEmpty(handle)) {
        LOW_CLOSE(handle);
        return -1;
    }
#endif
    return handle;
}

int32_t FLTAPI ImgDefaultRead(int32_t handle, void* buffer, uint32_t count, uintptr_t /*user*/) {
    return static_cast<int32_t>(LOW_READ(handle, buffer, clampedCount(count)));
}

int32_t FLTAPI ImgDefaultWrite(int32_t handle, const void* buffer, uint32_t count,
                               uintptr_t /*user*/) {
    return static_cast<int32_t>(LOW_WRITE(handle, buffer, clampedCount(count)));
}

int32_t FLTAPI ImgDefaultSeek(int32_t handle, int32_t offset, int32_t origin, uintptr_t /*user*/) {
    return static_cast<int32_t>(LOW_SEEK(handle, offset, origin));
}

int32_t FLTAPI ImgDefaultClose(int32_t handle, uintptr_t /*user*/) {
    return LOW_CLOSE(handle);
}

}  // extern "C"
