// Windows hands a program its command line as typed: a shell there leaves
// `*.tga` to the program, as the C run-times and ImageMagick know. The tool
// expands such arguments itself.
#ifndef TGATOOL_COMMAND_WILDCARDS_H
#define TGATOOL_COMMAND_WILDCARDS_H

#include <string>
#include <vector>

namespace tgatool {

// The arguments of commandLine as CommandLineToArgvW splits them, the
// program's name first. An argument after it that is no option, with * or ?
// outside quotes in its last part only, is replaced by the names of the
// files and folders it matches there (in any case), sorted; one that matches
// nothing is kept as it is, to fail as a name would. Quoted, it is a name.
// Empty when the system cannot split commandLine.
std::vector<std::wstring> ExpandedArguments(const std::wstring& commandLine);

}  // namespace tgatool

#endif  // TGATOOL_COMMAND_WILDCARDS_H
