/*
 * Declares the info subcommand on the CLI11 parser and has parsing fill an InfoOptions. The form
 * stays Text unless one of two flags replaces it, and a final callback refuses the two together.
 */
#include "tools/tgatool/shared_options.h"
#include "tools/tgatool/subcommands.h"

namespace tgatool {

CLI::App* AddInfoCommand(CLI::App& app, InfoOptions& options) {
    CLI::App* info =
        app.add_subcommand("info", "describe TGA files: header, extension area, fltInfo");
    info->add_option("FILE", options.files, "TGA file; - reads standard input")->required();
    const CLI::Option* json = info->add_flag_callback(
        "--json", [&options] { options.form = InfoForm::Json; },
        "one JSON object per file per line");
    const CLI::Option* line = info->add_flag_callback(
        "-s,--short", [&options] { options.form = InfoForm::Line; },
        "one line per file: size, pixels, origin, alpha, version, bytes");
    // This runs after the subcommand's options are parsed, when both counts are final. The form
    // field holds one value, so it could not show that both flags were given. The pointers are
    // captured by value because the local variables are gone by then, while the options themselves
    // belong to info.
    info->callback([json, line] {
        if (json->count() != 0 && line->count() != 0)
            throw CLI::ValidationError("--short", "not with --json");
    });
    AddExamples(*info, {{"tgatool info x.tga", "every field of the file, then what fltInfo says"},
                        {"tgatool info -s *.tga", "one line per file"},
                        {"tgatool info --json - <x.tga", "a JSON object, of standard input"}});
    return info;
}

}  // namespace tgatool
