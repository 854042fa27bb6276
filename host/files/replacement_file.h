// Writing a real file so that nothing half-written is ever seen under its
// name: the data goes to a fresh temporary file beside the target, which is
// renamed over the target only once it is complete. Until then an existing
// target stays exactly as it was; on any failure the temporary file goes.
//
// The temporary file is created once, exclusively, and from then on reached
// only through its descriptor: written, synced and given its permissions
// through it, so that another user who can write the folder cannot make the
// writes, a change of owner or mode, or the rename land on another file by
// swapping a link in for the name. It is never opened by that name, and on
// POSIX systems it is renamed only while the name still holds the file
// created (on Windows only an administrator makes links).
//
// The replacement keeps the old file's permission bits (and its owner and
// group where the process may set them), and has no others at any time; a
// new file gets 0666 less the umask. It is flushed to disk before the rename
// and its folder after it, unless the caller asks for speed over durability.
// In the mode that never replaces, a target that is there already is kept:
// refused when the replacement is made, and again by the move itself, which
// fails rather than replace a file made meanwhile.
// A symbolic link is followed: the file it points to is replaced and the
// link stays. A hard link is split: the target's name gets the new file,
// other names keep the old one. A target that is not a regular file (a
// device such as /dev/null, a FIFO, a terminal, a descriptor such as
// /dev/stdout) is written directly.
#ifndef TGAHOST_REPLACEMENT_FILE_H
#define TGAHOST_REPLACEMENT_FILE_H

#include <string>

#include "host/files/replacement_system.h"
#include "host/status/host_status.h"

namespace tgahost {

// Whether a replacement is on disk before it takes the target's name.
enum class Durability { Synced, Unsynced };

// What becomes of a file that has the target's name already.
enum class ExistingFile { Replaced, Kept };

// The refusal of a target kept as it was: "exists, left as it is", for the
// caller to put after the target's name.
HostStatus KeptTargetFailure();
// Whether status is that refusal, which a caller may count as no failure.
bool KeptAsItWas(const HostStatus& status);

class ReplacementFile {
public:
    // Creates the temporary file, empty, under a name no other file has:
    // ".NAME.tgatool-PID.tmp" (or "-PID-N.tmp"), which says whose it is if
    // the process is killed before it can remove it.
    // With ExistingFile::Kept a target that is there already is refused.
    explicit ReplacementFile(const std::string& target, Durability durability = Durability::Synced,
                             ExistingFile existing = ExistingFile::Replaced);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Why there is nowhere to write: RESULT_NO_FILE_NAME for an empty name,
    // RESULT_CREATE_FAILED with the system's reason otherwise. The words do
    // not repeat the target's name, which callers put before them.
    const HostStatus& Status() const { return status_; }
    // Whether the target is written directly, by its name: a device or
    // FIFO, which cannot be read back or sought in.
    bool WritesDirectly() const { return direct_; }
    const std::string& Target() const { return replaced_; }
    // The temporary file, open for reading and writing and empty: a
    // descriptor of the C run-time, which stays the object's. -1 when the
    // target is written directly or nothing was created.
    int Descriptor() const { return descriptor_; }
    // The temporary file's name, for messages and tests.
    const std::string& TemporaryName() const { return temporary_; }

    // Puts the written data in the target's place; RESULT_WRITE_FAILED with
    // the system's reason when that fails (or the refusal KeptAsItWas tells
    // of), the temporary file then left for the destructor.
    HostStatus Commit();

private:
    bool created() const { return !temporary_.empty(); }
    // Closes the descriptor once; the errno of a failed close, else 0.
    int closeDescriptor();

    std::string replaced_;  // the file whose place the data takes
    std::string temporary_;
    int descriptor_ = -1;
    FileIdentity identity_;  // the temporary file's, as created
    HostStatus status_;
    Durability durability_;
    ExistingFile existing_;
    bool direct_ = false;     // replaced_ is written by its name
    bool committed_ = false;  // the temporary file is the target now
    bool lost_ = false;       // the temporary name holds another file
    int pendingEntry_ = -1;
};

}  // namespace tgahost

#endif  // TGAHOST_REPLACEMENT_FILE_H
