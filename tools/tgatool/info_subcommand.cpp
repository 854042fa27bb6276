#include "tools/tgatool/subcommands.h"

namespace tgatool {

CLI::App* AddInfoCommand(CLI::App& app, InfoOptions& options) {
    CLI::App* info =
        app.add_subcommand("info", "describe TGA files: header, extension area, fltInfo");
    info->add_option("FILE", options.files, "TGA file; - reads standard input")->required();
    info->add_flag("--json", options.json, "one JSON object per file per line");
    return info;
}

}  // namespace tgatool
