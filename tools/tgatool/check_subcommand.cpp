#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

namespace tgatool {

CLI::App* AddCheckCommand(CLI::App& app, CheckOptions& options) {
    CLI::App* check = app.add_subcommand(
        "check", "find what is wrong or ambiguous in TGA files, and how other readers differ");
    check->add_option("FILE", options.files, "TGA file; with -r, folders too")
        ->type_name("")
        ->required();
    check->add_flag("--json", options.json, "one JSON object per file per line");
    check->add_flag("--strict", options.strict, "warnings fail a file as errors do");
    check->add_flag("-r,--recursive", options.recursive,
                    "check the .tga files (any case) in folders and below");
    AddThreadsOption(*check, options.threads, "files checked at once");
    return check;
}

}  // namespace tgatool
