/*
 * Swaps a finished temporary file for its target with POSIX calls. The target's links are resolved
 * first, and the resulting path is what the temporary file is created beside, takes its
 * permissions from and is finally renamed to. Creation records device and inode, which are
 * compared with the name's again just before the move. Settling works on the open descriptor, so
 * it comes before the close and the rename; the folder is synced last, once the new name is in it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/files/replacement_file.h"
#include "host/files/replacement_system.h"
#include "host/files/system_errors.h"

namespace tgahost {

namespace {

// Symbolic links are long followed by this many steps.
constexpr int kMostLinks = 40;

// Index just past the last slash, or 0 without one: "out/a.tga" gives 4, so substr(0, 4) keeps the
// slash.
std::size_t nameStartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Uses stat, so links are followed; facts describes an old file only when this returns true.
bool oldFileOf(const std::string& replaced, struct stat& facts) {
    return stat(replaced.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

ReplacementTarget replaced(const std::string& path) {
    return {path, false, std::nullopt};
}

ReplacementTarget writtenInPlace(const std::string& path) {
    return {path, true, std::nullopt};
}

ReplacementTarget refused(const std::string& path, const char* why, int error) {
    return {path, false, HostStatus{RESULT_CREATE_FAILED, why, error}};
}

FileIdentity identityOf(const struct stat& facts) {
    return {static_cast<uint64_t>(facts.st_dev), static_cast<uint64_t>(facts.st_ino)};
}

// A link into /proc (/dev/stdout, /dev/fd/N) names an open descriptor.
ReplacementTarget followedToFile(const std::string& target) {
    std::string path = target;
    for (int link = 0; link < kMostLinks; ++link) {
        struct stat facts {};
        // A name lstat cannot reach counts as a file yet to be made, so a dangling link leads to
        // creating the file it points to.
        if (lstat(path.c_str(), &facts) != 0 || S_ISREG(facts.st_mode)) return replaced(path);
        if (S_ISDIR(facts.st_mode)) return refused(path, "is a folder", EISDIR);
        if (!S_ISLNK(facts.st_mode)) return writtenInPlace(target);
        char pointsTo[4096];
        const ssize_t length = readlink(path.c_str(), pointsTo, sizeof pointsTo - 1);
        if (length < 0) return replaced(path);
        const std::string next(pointsTo, static_cast<std::size_t>(length));
        // Stops before reading the /proc link itself, whose text may be no path at all, such as
        // "pipe:[123]"; the caller's own name is opened instead.
        if (next.rfind("/proc/", 0) == 0) return writtenInPlace(target);
        // A relative link counts from the folder holding the link: "/a/b/l" pointing to "../c.tga"
        // becomes "/a/b/../c.tga".
        path = next.front() == '/' ? next : path.substr(0, nameStartOf(path)) + next;
    }
    return refused(target, "too many symbolic links", ELOOP);
}

HostStatus renameFailure(int error) {
    return SystemFailure(RESULT_WRITE_FAILED, "cannot rename the finished file into place", error);
}

// A file system without RENAME_NOREPLACE refuses it as an unknown flag; a
// hard link to the finished file refuses a taken name too, and then the
// temporary name goes (where it cannot, the same file stays under it too).
HostStatus moveToFreeName(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno == EEXIST) return KeptTargetFailure();
    if (errno != EINVAL && errno != ENOSYS) return renameFailure(errno);
    if (link(from.c_str(), to.c_str()) != 0) {
        return errno == EEXIST ? KeptTargetFailure() : renameFailure(errno);
    }
    unlink(from.c_str());
    return {};
}

}  // namespace

ReplacementTarget FindReplacementTarget(const std::string& target) {
    ReplacementTarget found = followedToFile(target);
    struct stat facts {};
    // Asks about the name itself, not what it leads to, so a dangling link also counts as
    // existing.
    found.exists = lstat(target.c_str(), &facts) == 0;
    return found;
}

CreatedFile CreateExclusively(const std::string& name, const std::string& replaced) {
    struct stat old {};
    const bool replacing = oldFileOf(replaced, old);
    // Set-user-ID and the like are held back until SettleFile. With umask 022 a new file's 0666
    // becomes 0644.
    const mode_t mode = replacing ? old.st_mode & 0777 : 0666;
    CreatedFile made;
    made.descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (made.descriptor == -1) {
        made.error = errno;
        return made;
    }
    struct stat facts {};
    fstat(made.descriptor, &facts);
    made.identity = identityOf(facts);
    // An owner the process may not give is left as it is, the group given alone if it may.
    if (replacing && fchown(made.descriptor, old.st_uid, old.st_gid) != 0) {
        // An id of -1 tells fchown to leave the owner unchanged.
        [[maybe_unused]] const int groupOnly =
            fchown(made.descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
    return made;
}

HostStatus SettleFile(int descriptor, const std::string& replaced, Durability durability) {
    if (durability == Durability::Synced && fdatasync(descriptor) != 0) {
        return SystemFailure(RESULT_WRITE_FAILED, "cannot be written to disk", errno);
    }
    // The umask, and a write clearing the set-user-ID bit, may have taken bits the old file had.
    struct stat old {};
    // Runs after the writes and the change of owner, either of which can clear the set-ID bits; a
    // new file has no old one to copy and keeps its creation mode.
    if (oldFileOf(replaced, old) && fchmod(descriptor, old.st_mode & 07777) != 0) {
        return SystemFailure(RESULT_WRITE_FAILED, "cannot be given the old file's permissions",
                             errno);
    }
    return {};
}

bool NameStillHolds(const std::string& name, const FileIdentity& identity) {
    struct stat facts {};
    // With lstat a link put under the name is seen as a link and fails the test, even if it points
    // to the right file.
    if (lstat(name.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
    const FileIdentity named = identityOf(facts);
    return named.device == identity.device && named.inode == identity.inode;
}

HostStatus MoveInto(const std::string& from, const std::string& to, Durability,
                    ExistingFile existing) {
    if (existing == ExistingFile::Kept) return moveToFreeName(from, to);
    if (rename(from.c_str(), to.c_str()) == 0) return {};
    return renameFailure(errno);
}

// Works by best effort: the rename has already happened, so failures go unreported. A bare name
// such as "a.tga" syncs ".".
void SyncFolderOf(const std::string& path) {
    const std::size_t nameStart = nameStartOf(path);
    const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle == -1) return;
    fsync(handle);
    close(handle);
}

}  // namespace tgahost
