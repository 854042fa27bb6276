// What the tool does differently on Windows and on POSIX systems: its
// arguments, its standard streams and whether they are a console.
#ifndef TGATOOL_SYSTEM_H
#define TGATOOL_SYSTEM_H

#include <string>
#include <vector>

namespace tgatool {

// The command line's arguments in UTF-8, the program's name first. Windows
// hands them over in UTF-16, whatever the console's code page, and with
// wildcards unexpanded, which the tool expands (command_wildcards.h).
std::vector<std::string> CommandArguments(int argc, char** argv);

// The standard streams carry bytes unchanged (no text-mode line endings on
// Windows): pictures, and text lines ending in a line feed; a console shows
// UTF-8 text and the progress line's control sequences.
void PrepareStandardStreams();

// Whether the stream is a console or terminal a person reads, rather than a
// pipe or a file.
bool StandardErrorIsConsole();
bool StandardOutputIsConsole();

}  // namespace tgatool

#endif  // TGATOOL_SYSTEM_H
