#include "tools/tgatool/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <utility>
#include <vector>

#include "tools/tgatool/nearest_name.h"
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

using namespace tgahost;

namespace tgatool {

namespace {

// CLI11's words for what went wrong, made one line in the tool's manner.
std::string usageWords(const CLI::Error& error) {
    std::string words = error.what();
    for (char& c : words) {
        if (c == '\n') c = ' ';
    }
    // Only what stands before the first colon, the option's name, is kept, so the line reads
    // "--depth: needs a value". Without a colon find gives npos and the words stay whole.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return words.substr(0, words.find(':')) + ": needs a value";
    }
    // "The following ..." reads as a sentence, "IN is required" names an argument.
    if (words.size() > 1 && std::islower(static_cast<unsigned char>(words[1]))) {
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    }
    return words;
}

// The long option names of command, "--depth".
std::vector<std::string> optionNames(const CLI::App& command) {
    std::vector<std::string> names;
    // get_lnames gives the names without dashes, so they are put back to compare with what was
    // typed. Short names such as -j are left out and are never suggested.
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

// "tgatool encode --help", the help that lists command's options.
std::string helpOf(const CLI::App& command) {
    return command.get_parent() != nullptr ? "tgatool " + command.get_name() + " --help"
                                           : "tgatool --help";
}

// What to say of an argument that is no option of command (the tool itself
// or a subcommand) and no command: the nearest valid name when there is one,
// a subcommand's own options first, and the help that lists them.
std::string unknownWords(const std::string& extra, const CLI::App& command) {
    if (extra[0] == '-') {
        // --dpeth=8 is compared as --dpeth, since the value would only make every name look
        // further away.
        const std::string name = extra.substr(0, extra.find('='));
        // The climb follows what the parse accepts: the tool's own options may also stand after a
        // command.
        for (const CLI::App* scope = &command; scope != nullptr; scope = scope->get_parent()) {
            const std::string nearest = NearestName(name, optionNames(*scope));
            // An exact hit means the option exists but stood before its command, where only the
            // tool's own options are known: "tgatool --json info a.tga" ends here, with info as
            // scope.
            if (nearest == name) {
                return name + ": an option of " + scope->get_name() + ", given before it (" +
                       helpOf(*scope) + ")";
            }
            if (!nearest.empty()) {
                return name + ": did you mean " + nearest + "? (" + helpOf(*scope) + ")";
            }
        }
        return name + ": not an option here (" + helpOf(command) + " lists them)";
    }
    // The command names are repeated in the words below and in ParseCommandLine's answer to an
    // empty command line; a new command has to be added in each place.
    const std::string nearest = NearestName(extra, {"info", "decode", "encode", "check"});
    if (!nearest.empty()) {
        return extra + ": not a command; did you mean " + nearest + "? (tgatool --help)";
    }
    return extra + ": not a command (info, decode, encode, check)";
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, Console& console, CommandLine& line, int& exitStatus) {
    CLI::App app{"Describes, decodes, encodes and checks TGA files through the tgafilter module.",
                 "tgatool"};
    app.allow_extras();
    // Options start with - on every system: /NAME is a file, not an option.
    app.allow_windows_style_options(false);
    bool version = false;
    app.add_flag("--version", version, "print the tool's and the module's versions");
    app.add_option("--module", line.modulePath,
                   "the filter module to load (default: $TGAFILTER_MODULE, else beside the tool)")
        ->check(CLI::Validator(
            [](std::string& path) { return path.empty() ? "an empty path names no module" : ""; },
            ""));
    const std::pair<CLI::App*, Command> commands[] = {
        {AddInfoCommand(app, line.info), Command::Info},
        {AddDecodeCommand(app, line.decode), Command::Decode},
        {AddEncodeCommand(app, line.encode), Command::Encode},
        {AddCheckCommand(app, line.check), Command::Check},
    };
    for (const auto& [command, name] : commands) {
        // The tool's own options may follow the command too.
        command->fallthrough();
        // info writes nothing to be quiet about: its messages are errors.
        if (name != Command::Info) AddQuietOption(*command, line.quiet);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help is a ParseError that exits with 0; CLI11 prints it.
        if (error.get_exit_code() == 0) {
            exitStatus = app.exit(error);
        } else {
            console.Line(usageWords(error));
            exitStatus = kExitUsage;
        }
        return false;
    }

    const CLI::App* given = &app;
    for (const auto& [command, name] : commands) {
        if (*command) {
            given = command;
            line.command = name;
            break;
        }
    }
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        console.Line(unknownWords(extras.front(), *given));
    } else if (version) {
        line.command = Command::Version;
        return true;
    } else if (given != &app) {
        return true;
    } else {
        console.Line("no command given: info, decode, encode or check (tgatool --help tells more)");
    }
    exitStatus = kExitUsage;
    return false;
}

}  // namespace tgatool
