// Standard error as the tool writes to it: whole lines from any thread, one
// at a time, and on a terminal a progress line kept below them. Quiet, only
// errors are written.
#ifndef TGATOOL_CONSOLE_H
#define TGATOOL_CONSOLE_H

#include <mutex>
#include <string>

namespace tgatool {

class Console {
public:
    Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Whether standard error is a terminal, where progress is shown.
    bool Terminal() const { return terminal_; }

    // From now on writes errors only: no notes, no warnings, no progress.
    void BeQuiet() { quiet_ = true; }

    // Writes "tgatool: text" on a line of its own: an error, written even
    // when quiet.
    void Line(const std::string& text);
    // A warning or a note, as Line writes it unless quiet.
    void Note(const std::string& text);
    // Shows text as the progress line, in place of the one before; nothing
    // unless standard error is a terminal and the console is not quiet.
    void Progress(const std::string& text);
    void ClearProgress();

private:
    void eraseProgressLocked();

    std::mutex lock_;
    const bool terminal_;
    bool quiet_ = false;  // set before any thread writes
    std::string progress_;
};

}  // namespace tgatool

#endif  // TGATOOL_CONSOLE_H
