// Temporary files in the making, listed where a signal handler can remove
// them: a process stopped by SIGINT, SIGTERM or SIGHUP leaves nothing half
// written beside its targets. Only a fixed number are listed at once; a file
// beyond them is still removed on every ordinary way out, just not on a signal.
#ifndef TGAHOST_PENDING_FILES_H
#define TGAHOST_PENDING_FILES_H

#include <string>

namespace tgahost {

// Lists path; the number to forget it by, or -1 when the list is full.
int ListPendingFile(const std::string& path);
// Takes the file off the list (-1 does nothing).
void ForgetPendingFile(int entry);
// Removes every listed file. Async-signal-safe: for signal handlers.
void RemovePendingFiles();

}  // namespace tgahost

#endif  // TGAHOST_PENDING_FILES_H
