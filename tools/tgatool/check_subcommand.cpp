/*
 * Declares the check subcommand and ties its arguments to a CheckOptions, which CLI11 fills during
 * the later parse; the options object must therefore still exist then.
 */
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

namespace tgatool {

CLI::App* AddCheckCommand(CLI::App& app, CheckOptions& options) {
    // The app owns the subcommand; the returned pointer is only borrowed.
    CLI::App* check = app.add_subcommand(
        "check", "find what is wrong or ambiguous in TGA files, and how other readers differ");
    // Being required, FILE makes a check without arguments fail in the parse.
    check->add_option("FILE", options.files, "TGA file; with -r, folders too")
        ->type_name("")
        ->required();
    check->add_flag("--json", options.json, "one JSON object per file per line");
    check->add_flag("--strict", options.strict, "warnings fail a file as errors do");
    AddRecursiveOption(*check, options.recursive, "check the .tga files (any case)", false);
    AddThreadsOption(*check, options.threads, "files checked at once");
    AddExamples(*check, {{"tgatool check x.tga", "what is wrong with x.tga, if anything"},
                         {"tgatool check -r --strict textures", "every TGA file below textures/"},
                         {"tgatool check --json *.tga", "one JSON object per file"}});
    return check;
}

}  // namespace tgatool
