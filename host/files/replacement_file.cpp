#include "host/files/replacement_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <tgafilter/records.h>
#include <tgafilter/kernel.h>

#include "host/files/system_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Names already taken are skipped; this many tries means something else is wrong.
constexpr int kNameAttempts = 100;

unsigned long processId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// ".NAME.PID-N.tmp" in the target's directory: a rename within one file
// system, and a name that threads and processes writing side by side do not share.
std::string temporaryNameFor(const std::string& target, unsigned long serial) {
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + "." +
           std::to_string(processId()) + "-" + std::to_string(serial) + ".tmp";
}

// Created exclusively, so an existing file or link of that name is never
// written through.
bool createExclusively(const std::string& path) {
    const int32_t handle =
        OpenNamedHandle(path.c_str(), OPEN_WRITE_ONLY | OPEN_CREATE | OPEN_EXCLUSIVE,
                        PERMIT_READ | PERMIT_WRITE, 0);
    if (handle == -1) return false;
    ImgDefaultClose(handle, 0);
    return true;
}

std::atomic<unsigned long> nextSerial{0};

}  // namespace

ReplacementFile::ReplacementFile(const std::string& target) : target_(target) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = temporaryNameFor(target, nextSerial++);
        errno = 0;
        if (createExclusively(candidate)) {
            temporaryPath_ = candidate;
            return;
        }
        if (errno != EEXIST) break;
    }
    error_ = "cannot create a temporary file beside " + target;
}

ReplacementFile::~ReplacementFile() {
    if (Created() && !committed_) RemoveNamedFile(temporaryPath_);
}

bool ReplacementFile::Commit() {
    if (!Created()) return false;
    if (!RenameFileOver(temporaryPath_, target_)) {
        error_ = "cannot rename the finished file to " + target_;
        return false;
    }
    committed_ = true;
    return true;
}
