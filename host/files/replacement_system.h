// The steps of replacing a file that each system takes its own way: finding
// the file a target names, making the temporary file, settling it, and
// moving it into place. Used by ReplacementFile only.
#ifndef TGAHOST_REPLACEMENT_SYSTEM_H
#define TGAHOST_REPLACEMENT_SYSTEM_H

#include <cstdint>
#include <optional>
#include <string>

#include "host/status/host_status.h"

namespace tgahost {

// Defined by replacement_file.h, which includes this header.
enum class Durability;
enum class ExistingFile;

// The file whose place the data takes.
struct ReplacementTarget {
    std::string path;
    bool direct = false;                // not a regular file: written in place
    std::optional<HostStatus> refusal;  // why it cannot be replaced at all
    bool exists = false;                // something has the target's name (a link perhaps)
};

// Follows the target's symbolic links to the file to replace; a target that
// is not a regular file is written in place. Refused: a folder, a loop of
// links, and on Windows a read-only file, which the system would not let a
// program replace.
ReplacementTarget FindReplacementTarget(const std::string& target);

// What tells one file from another while it keeps its name: on POSIX its
// device and inode, on Windows nothing (there the file is closed before it
// is moved, and only an administrator makes links).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
};

struct CreatedFile {
    int descriptor = -1;  // the C run-time's, open for reading and writing
    FileIdentity identity;
    int error = 0;  // errno, when there is no descriptor
};

// Creates the file name exclusively, so that no file or link of that name is
// ever written through, with the permissions its replacement of replaced
// ends with: the old file's (its owner and group too, where the process may
// give them), or 0666 less the umask for a new one. The umask may make them
// stricter until SettleFile.
CreatedFile CreateExclusively(const std::string& name, const std::string& replaced);

// Flushes the file to disk unless durability says not to, and gives it the
// old file's permission bits exactly, as the descriptor's file.
HostStatus SettleFile(int descriptor, const std::string& replaced, Durability durability);

// Whether name still is the file identity tells of.
bool NameStillHolds(const std::string& name, const FileIdentity& identity);

// Renames from to to, replacing what to names, or with ExistingFile::Kept
// failing with KeptTargetFailure() if a file has that name: in one step, so
// that a file made there meanwhile is never replaced.
HostStatus MoveInto(const std::string& from, const std::string& to, Durability durability,
                    ExistingFile existing);

// Flushes the folder of path to disk, where the system keeps names apart
// from the data; a folder that cannot be synced still holds the new name.
void SyncFolderOf(const std::string& path);

}  // namespace tgahost

#endif  // TGAHOST_REPLACEMENT_SYSTEM_H
