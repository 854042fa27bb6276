#include "host/files/replacement_file.h"

#include <cerrno>

#include <tgafilter/kernel.h>

#include "host/files/pending_files.h"
#include "host/files/system_errors.h"
#include "host/files/system_files.h"

#ifdef _WIN32
#include <windows.h>
#else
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

// ".NAME.tgatool-PID.tmp", then "-PID-2.tmp" and on, in the target's folder:
// a rename within one file system, and a name that threads and processes
// writing side by side do not share.
std::string temporaryNameFor(const std::string& target, int attempt) {
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target.substr(0, nameStart) + "." + target.substr(nameStart) + ".tgatool-" +
                       std::to_string(processId());
    if (attempt > 0) name += "-" + std::to_string(attempt + 1);
    return name + ".tmp";
}

// A file created beside the target finds its folder missing, not itself.
std::string creationWords(int error) {
    return error == ENOENT ? "no such folder" : SystemErrorWords(error);
}

// What the refusal of a kept target says after the target's name.
constexpr const char* kKeptWords = "exists, left as it is";

}  // namespace

HostStatus KeptTargetFailure() {
    return {RESULT_CREATE_FAILED, kKeptWords, EEXIST};
}

bool KeptAsItWas(const HostStatus& status) {
    return status.result == RESULT_CREATE_FAILED && status.systemError == EEXIST &&
           status.message == kKeptWords;
}

ReplacementFile::ReplacementFile(const std::string& target, Durability durability,
                                 ExistingFile existing)
    : durability_(durability), existing_(existing) {
    if (target.empty()) {
        status_ = {RESULT_NO_FILE_NAME, "an empty file name"};
        return;
    }
    ReplacementTarget found = FindReplacementTarget(target);
    if (existing == ExistingFile::Kept && found.exists && !found.direct) {
        status_ = KeptTargetFailure();
        return;
    }
    if (found.refusal) {
        status_ = std::move(*found.refusal);
        return;
    }
    replaced_ = std::move(found.path);
    direct_ = found.direct;
    if (direct_) return;
    int error = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = temporaryNameFor(replaced_, attempt);
        // Listed before it exists, so that no signal finds it unlisted.
        pendingEntry_ = ListPendingFile(candidate);
        const CreatedFile made = CreateExclusively(candidate, replaced_);
        if (made.descriptor != -1) {
            temporary_ = candidate;
            descriptor_ = made.descriptor;
            identity_ = made.identity;
            return;
        }
        error = made.error;
        ForgetPendingFile(pendingEntry_);
        pendingEntry_ = -1;
        if (error != EEXIST) break;
    }
    status_ = {RESULT_CREATE_FAILED,
               "cannot create a temporary file beside it: " + creationWords(error), error};
}

ReplacementFile::~ReplacementFile() {
    closeDescriptor();
    // A name that holds another file now is that file's owner's to remove.
    if (created() && !committed_ && !lost_ && NameStillHolds(temporary_, identity_)) {
        RemoveNamedFile(temporary_);
    }
    ForgetPendingFile(pendingEntry_);
}

int ReplacementFile::closeDescriptor() {
    if (descriptor_ == -1) return 0;
    const int closed = ImgDefaultClose(descriptor_, 0);
    descriptor_ = -1;
    return closed == 0 ? 0 : errno;
}

HostStatus ReplacementFile::Commit() {
    if (!status_.Ok()) return status_;
    if (direct_) {
        committed_ = true;
        return {};
    }
    HostStatus settled = SettleFile(descriptor_, replaced_, durability_);
    if (!settled.Ok()) return settled;
    // Closed before the rename, which Windows refuses for an open file, and
    // so that a failure the close reports leaves the target as it was.
    const int closeError = closeDescriptor();
    if (closeError != 0) {
        return SystemFailure(RESULT_WRITE_FAILED, "cannot be written", closeError);
    }
    // Another user who can write the folder may have put a file or link of
    // their own under the name; what they renamed in would then be renamed
    // over the target. Between this check and the rename they could only
    // replace the target themselves, which the folder lets them do anyway.
    if (!NameStillHolds(temporary_, identity_)) {
        lost_ = true;
        return {RESULT_WRITE_FAILED, "its temporary file " + temporary_ +
                                         " was replaced by another file while it was written"};
    }
    HostStatus moved = MoveInto(temporary_, replaced_, durability_, existing_);
    if (!moved.Ok()) return moved;
    committed_ = true;
    ForgetPendingFile(pendingEntry_);
    pendingEntry_ = -1;
    if (durability_ == Durability::Synced) SyncFolderOf(replaced_);
    return {};
}

}  // namespace tgahost
