// Writing a real file so that nothing half-written is ever seen under its
// name: the data goes to a fresh temporary file beside the target, which is
// renamed over the target only once it is complete. Until then an existing
// target stays exactly as it was; on any failure the temporary file goes.
//
// The replacement keeps the old file's permission bits (and its owner and
// group where the process may set them); a new file gets 0666 less the
// umask. It is flushed to disk before the rename and its folder after it,
// unless the caller asks for speed over durability. A symbolic link is
// followed: the file it points to is replaced and the link stays. A hard
// link is split: the target's name gets the new file, other names keep the
// old one. A target that is not a regular file (a device such as /dev/null,
// a FIFO, a terminal, a descriptor such as /dev/stdout) is written directly.
#ifndef TGAHOST_REPLACEMENT_FILE_H
#define TGAHOST_REPLACEMENT_FILE_H

#include <string>

#include "host/status/host_status.h"

namespace tgahost {

// Whether a replacement is on disk before it takes the target's name.
enum class Durability { Synced, Unsynced };

class ReplacementFile {
public:
    // Creates the temporary file, empty, under a name no other file has:
    // ".NAME.tgatool-PID.tmp" (or "-PID-N.tmp"), which says whose it is if
    // the process is killed before it can remove it.
    explicit ReplacementFile(const std::string& target, Durability durability = Durability::Synced);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // RESULT_CREATE_FAILED, with why, when there is nowhere to write.
    const HostStatus& Status() const { return status_; }
    // Where to write the data: the temporary file, or the target itself
    // when it is written directly.
    const std::string& TemporaryPath() const { return writePath_; }
    // Whether the target is written directly: a device or FIFO, which cannot
    // be read back or sought in.
    bool WritesDirectly() const { return direct_; }

    // Puts the written data in the target's place; RESULT_WRITE_FAILED, the
    // temporary file left for the destructor, when that fails.
    HostStatus Commit();

private:
    bool created() const { return !writePath_.empty(); }

    std::string replaced_;  // the file whose place the data takes
    std::string writePath_;
    HostStatus status_;
    Durability durability_;
    bool direct_ = false;  // writePath_ is the target itself
    bool committed_ = false;
    int pendingEntry_ = -1;
};

}  // namespace tgahost

#endif  // TGAHOST_REPLACEMENT_FILE_H
