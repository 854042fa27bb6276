#include "tools/tgatool/console.h"

#include <cstdio>

#include "host/report/printable_text.h"
#include "tools/tgatool/system.h"

using namespace tgahost;

namespace tgatool {

Console::Console() : terminal_(StandardErrorIsConsole()) {}

// Call with lock_ held; a std::mutex cannot be locked again by the same thread. Off a terminal
// progress_ stays empty, so no control codes reach a redirected file.
void Console::eraseProgressLocked() {
    if (progress_.empty()) return;
    std::fputs("\r\033[K", stderr);
}

void Console::Line(const std::string& text) {
    const std::lock_guard<std::mutex> hold(lock_);
    eraseProgressLocked();
    // File names may hold line breaks and terminal controls: escaped, they
    // keep the message (and the progress line) one line and the terminal as
    // it was.
    std::fprintf(stderr, "tgatool: %s\n", PrintableFileName(text).c_str());
    if (!progress_.empty()) std::fputs(progress_.c_str(), stderr);
    std::fflush(stderr);
}

void Console::Note(const std::string& text) {
    if (!quiet_) Line(text);
}

void Console::Progress(const std::string& text) {
    if (!terminal_ || quiet_) return;
    const std::lock_guard<std::mutex> hold(lock_);
    eraseProgressLocked();
    progress_ = PrintableFileName(text);
    std::fputs(progress_.c_str(), stderr);
    std::fflush(stderr);
}

void Console::ClearProgress() {
    const std::lock_guard<std::mutex> hold(lock_);
    eraseProgressLocked();
    progress_.clear();
    std::fflush(stderr);
}

}  // namespace tgatool
