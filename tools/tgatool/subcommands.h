// Each of tgatool's commands as CLI11 declares it: its arguments, options and
// help, read into the options the command runs with.
#ifndef TGATOOL_SUBCOMMANDS_H
#define TGATOOL_SUBCOMMANDS_H

#include <CLI/CLI.hpp>

#include "tools/tgatool/options.h"

namespace tgatool {

CLI::App* AddInfoCommand(CLI::App& app, InfoOptions& options);
CLI::App* AddDecodeCommand(CLI::App& app, DecodeOptions& options);
CLI::App* AddEncodeCommand(CLI::App& app, EncodeOptions& options);
CLI::App* AddCheckCommand(CLI::App& app, CheckOptions& options);

}  // namespace tgatool

#endif  // TGATOOL_SUBCOMMANDS_H
