// Standard error as the tool writes to it: whole lines from any thread, one
// at a time, and on a terminal a progress line kept below them.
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

    // Writes "tgatool: text" on a line of its own.
    void Line(const std::string& text);
    // Shows text as the progress line, in place of the one before; nothing
    // unless standard error is a terminal.
    void Progress(const std::string& text);
    void ClearProgress();

private:
    void eraseProgressLocked();

    std::mutex lock_;
    const bool terminal_;
    std::string progress_;
};

}  // namespace tgatool

#endif  // TGATOOL_CONSOLE_H
