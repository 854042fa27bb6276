// tgatool: describes, decodes, encodes and checks TGA files through the filter
// module, loaded as an imaging host loads it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/tgatool/check_command.h"
#include "tools/tgatool/command_line.h"
#include "tools/tgatool/decode_command.h"
#include "tools/tgatool/encode_command.h"
#include "tools/tgatool/info_command.h"
#include "tools/tgatool/signals.h"
#include "tools/tgatool/standard_streams.h"
#include "tools/tgatool/system.h"
#include "tools/tgatool/tool_module.h"

using namespace tgahost;
using namespace tgatool;

namespace {

// The module is loaded once here and lent to the command by reference, so it stays loaded until
// the command has returned.
int run(const CommandLine& line, Console& console) {
    const FilterModule module(ChosenModulePath(line.modulePath));
    // Handled before the test for a loaded module, so versions can be asked for even when loading
    // failed; PrintVersions must cope with that state.
    if (line.command == Command::Version) return PrintVersions(module, console);
    if (!module.Loaded()) {
        console.Line("cannot load the filter module: " + module.Status().message);
        return kExitSomeFailed;
    }
    switch (line.command) {
        case Command::Info: return RunInfo(module, line.info, console);
        case Command::Decode: return RunDecode(module, line.decode, console);
        case Command::Encode: return RunEncode(module, line.encode, console);
        case Command::Check: return RunCheck(module, line.check, console);
        // Already dealt with above. The case is listed, with no default, so that a compiler can
        // point out a Command value that has no branch.
        case Command::Version: break;
    }
    return kExitSucceeded;
}

}  // namespace

// Whatever a command printed must have reached standard output, or the
// exit status says it did not.
int withOutputChecked(int exitStatus, Console& console) {
    // A failed flush turns status 0 into 1, but a status that already tells of a failure is kept,
    // so a usage error still ends with 2.
    const HostStatus flushed = FlushStandardOutput();
    if (flushed.Ok()) return exitStatus;
    console.Line("standard output: " + flushed.message);
    return exitStatus == kExitSucceeded ? kExitSomeFailed : exitStatus;
}

int main(int argc, char** argv) {
    PrepareStandardStreams();
    HandleStoppingSignals();
    // Declared outside the try block so that the handler can still report through it.
    Console console;
    try {
        std::vector<std::string> arguments = CommandArguments(argc, argv);
        std::vector<char*> pointers;
        // The pointers lead into the strings of arguments, so that vector must not change until
        // parsing is over.
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        // An argv array ends in a null pointer, which the count passed to the parser leaves out.
        pointers.push_back(nullptr);
        CommandLine line;
        int exitStatus = kExitSucceeded;
        // False means there is no command to run, with the status already set by the parser.
        // Whatever parsing printed is still flushed and checked.
        if (!ParseCommandLine(static_cast<int>(arguments.size()), pointers.data(), console, line,
                              exitStatus)) {
            return withOutputChecked(exitStatus, console);
        }
        // Comes after parsing, so the parser's own messages are not silenced by it.
        if (line.quiet) console.BeQuiet();
        return withOutputChecked(run(line, console), console);
    } catch (const std::exception& error) {
        console.Line(error.what());
        return kExitSomeFailed;
    }
}
