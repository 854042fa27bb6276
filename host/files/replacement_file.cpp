#include "host/files/replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <tgafilter/kernel.h>
#include <tgafilter/records.h>

#include "host/files/pending_files.h"
#include "host/files/system_files.h"

#ifdef _WIN32
#include <windows.h>

#include "host/files/utf16_text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tgahost {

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

std::size_t nameStartOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// ".NAME.tgatool-PID.tmp", then "-PID-2.tmp" and on, in the target's folder:
// a rename within one file system, and a name that threads and processes
// writing side by side do not share.
std::string temporaryNameFor(const std::string& target, int attempt) {
    const std::size_t nameStart = nameStartOf(target);
    std::string name = target.substr(0, nameStart) + "." + target.substr(nameStart) + ".tgatool-" +
                       std::to_string(processId());
    if (attempt > 0) name += "-" + std::to_string(attempt + 1);
    return name + ".tmp";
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

// Why a file could not be made, in the words of a folder's problems.
std::string whyNot(int error) {
    switch (error) {
        case ENOENT: return "no such folder";
        case ENOTDIR: return "a part of the path is not a folder";
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the file system is read-only";
        case ENOSPC: return "no space left on the device";
        default: return std::strerror(error);
    }
}

// The file whose place the data takes, and whether it is written directly.
struct Destination {
    std::string path;
    bool direct = false;
    std::string error;  // why there is none
};

#ifdef _WIN32

Destination destinationOf(const std::string& target) {
    return Destination{target, false, ""};
}

bool keepAttributes(const std::string&, const std::string&) {
    return true;
}

std::string syncFile(const std::string&) {
    return "";
}

void syncFolderOf(const std::string&) {}

bool renameOver(const std::string& from, const std::string& to, Durability durability) {
    const DWORD flags =
        MOVEFILE_REPLACE_EXISTING | (durability == Durability::Synced ? MOVEFILE_WRITE_THROUGH : 0);
    std::wstring wideFrom, wideTo;
    return WideFromUtf8(from, wideFrom) && WideFromUtf8(to, wideTo) &&
           MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) != 0;
}

#else

// Symbolic links are long followed by this many steps.
constexpr int kMostLinks = 40;

// Follows the target's symbolic links to the file to replace. A link into
// /proc (/dev/stdout, /dev/fd/N) names an open descriptor, and anything that
// is not a regular file is written in place.
Destination destinationOf(const std::string& target) {
    std::string path = target;
    for (int link = 0; link < kMostLinks; ++link) {
        struct stat facts {};
        if (lstat(path.c_str(), &facts) != 0) return Destination{path, false, ""};
        if (S_ISREG(facts.st_mode)) return Destination{path, false, ""};
        if (S_ISDIR(facts.st_mode)) return Destination{path, false, "is a folder"};
        if (!S_ISLNK(facts.st_mode)) return Destination{target, true, ""};
        char pointsTo[4096];
        const ssize_t length = readlink(path.c_str(), pointsTo, sizeof pointsTo - 1);
        if (length < 0) return Destination{path, false, ""};
        const std::string next(pointsTo, static_cast<std::size_t>(length));
        if (next.rfind("/proc/", 0) == 0) return Destination{target, true, ""};
        path = next.front() == '/' ? next : path.substr(0, nameStartOf(path)) + next;
    }
    return Destination{target, false, "too many symbolic links"};
}

// The old file's permission bits, owner and group go to its replacement;
// an owner the process may not give is left as it is.
bool keepAttributes(const std::string& replaced, const std::string& temporary) {
    struct stat facts {};
    if (stat(replaced.c_str(), &facts) != 0) return true;  // a new file
    if (chown(temporary.c_str(), facts.st_uid, facts.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly =
            chown(temporary.c_str(), static_cast<uid_t>(-1), facts.st_gid);
    }
    return chmod(temporary.c_str(), facts.st_mode & 07777) == 0;
}

// Why the file could not be flushed to disk; "" once it is.
std::string syncFile(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY);
    const bool synced = file != -1 && fdatasync(file) == 0;
    const std::string why = synced ? "" : std::strerror(errno);
    if (file != -1) close(file);
    return why;
}

// A folder that cannot be synced (some file systems refuse) still holds the
// new name; only a power loss could lose it.
void syncFolderOf(const std::string& path) {
    const std::size_t nameStart = nameStartOf(path);
    const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle == -1) return;
    fsync(handle);
    close(handle);
}

bool renameOver(const std::string& from, const std::string& to, Durability) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

#endif

}  // namespace

ReplacementFile::ReplacementFile(const std::string& target, Durability durability)
    : durability_(durability) {
    const Destination destination = destinationOf(target);
    if (!destination.error.empty()) {
        status_ = {RESULT_CREATE_FAILED, target + ": " + destination.error};
        return;
    }
    replaced_ = destination.path;
    if (destination.direct) {
        direct_ = true;
        writePath_ = replaced_;
        return;
    }
    int why = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = temporaryNameFor(replaced_, attempt);
        // Listed before it exists, so that no signal finds it unlisted.
        pendingEntry_ = ListPendingFile(candidate);
        errno = 0;
        if (createExclusively(candidate)) {
            writePath_ = candidate;
            return;
        }
        why = errno;
        ForgetPendingFile(pendingEntry_);
        pendingEntry_ = -1;
        if (why != EEXIST) break;
    }
    status_ = {RESULT_CREATE_FAILED,
               "cannot create a temporary file beside " + target + ": " + whyNot(why)};
}

ReplacementFile::~ReplacementFile() {
    if (created() && !direct_ && !committed_) RemoveNamedFile(writePath_);
    ForgetPendingFile(pendingEntry_);
}

HostStatus ReplacementFile::Commit() {
    if (!created()) return status_;
    if (direct_) {
        committed_ = true;
        return {};
    }
    const std::string unsynced = durability_ == Durability::Synced ? syncFile(writePath_) : "";
    if (!unsynced.empty()) {
        return {RESULT_WRITE_FAILED, "cannot write " + replaced_ + " to disk: " + unsynced};
    }
    if (!keepAttributes(replaced_, writePath_)) {
        return {RESULT_WRITE_FAILED,
                "cannot give the new " + replaced_ + " the old one's permissions"};
    }
    if (!renameOver(writePath_, replaced_, durability_)) {
        return {RESULT_WRITE_FAILED,
                "cannot rename the finished file to " + replaced_ + ": " + whyNot(errno)};
    }
    committed_ = true;
    ForgetPendingFile(pendingEntry_);
    pendingEntry_ = -1;
    if (durability_ == Durability::Synced) syncFolderOf(replaced_);
    return {};
}

}  // namespace tgahost
