#include <windows.h>
// The headers below build on windows.h.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host/files/utf16_text.h"
#include "tools/tgatool/command_wildcards.h"
#include "tools/tgatool/system.h"

using namespace tgahost;

namespace tgatool {

namespace {

// A real console, not the NUL device or a pipe, which _isatty also takes
// for a terminal.
bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

std::vector<std::string> CommandArguments(int argc, char** argv) {
    const std::vector<std::wstring> wide = ExpandedArguments(GetCommandLineW());
    if (wide.empty()) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (const std::wstring& argument : wide) arguments.push_back(Utf8FromWide(argument.c_str()));
    return arguments;
}

void PrepareStandardStreams() {
    // Text lines end in a line feed alone, as on POSIX systems, so that the
    // tool's output is the same bytes on both.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (!isConsole(STD_ERROR_HANDLE)) return;
    SetConsoleOutputCP(CP_UTF8);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(error, &mode)) {
        SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

bool StandardErrorIsConsole() {
    return isConsole(STD_ERROR_HANDLE);
}

bool StandardOutputIsConsole() {
    return isConsole(STD_OUTPUT_HANDLE);
}

}  // namespace tgatool
