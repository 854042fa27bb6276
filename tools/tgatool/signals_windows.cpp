#include <windows.h>

#include "host/files/pending_files.h"
#include "tools/tgatool/signals.h"

using namespace tgahost;

namespace tgatool {

namespace {

// Ctrl+C, Ctrl+Break and the console's closing arrive on a thread of their
// own: the files in the making go, then Windows ends the process as usual.
BOOL WINAPI removeFilesAndStop(DWORD) {
    RemovePendingFiles();
    return FALSE;
}

}  // namespace

void HandleStoppingSignals() {
    SetConsoleCtrlHandler(removeFilesAndStop, TRUE);
}

}  // namespace tgatool
