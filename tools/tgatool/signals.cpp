#include "tools/tgatool/signals.h"

#include <signal.h>
#include <unistd.h>

#include "host/files/pending_files.h"

using namespace tgahost;

namespace tgatool {

namespace {

constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The shell's way of reporting a process a signal ended.
constexpr int kSignalExitBase = 128;

void removeFilesAndExit(int signalNumber) {
    RemovePendingFiles();
    _exit(kSignalExitBase + signalNumber);
}

}  // namespace

void HandleStoppingSignals() {
    struct sigaction stopping {};
    stopping.sa_handler = removeFilesAndExit;
    sigemptyset(&stopping.sa_mask);
    // One handler at a time: a second signal waits for the first's exit.
    for (const int signalNumber : kStoppingSignals) sigaddset(&stopping.sa_mask, signalNumber);
    for (const int signalNumber : kStoppingSignals) sigaction(signalNumber, &stopping, nullptr);

    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(SIGXFSZ, &ignored, nullptr);
}

}  // namespace tgatool
