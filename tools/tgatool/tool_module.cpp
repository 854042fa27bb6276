/*
 * Picks the path of the filter module and prints the versions, where a module that failed to load
 * still leaves the tool's own version on standard output.
 */
#include "tools/tgatool/tool_module.h"

#include <cstdio>
#include <cstdlib>

#include "tools/tgatool/options.h"

using namespace tgahost;

namespace tgatool {

std::string ChosenModulePath(const std::string& moduleOption) {
    if (!moduleOption.empty()) return moduleOption;
    const char* fromEnvironment = std::getenv("TGAFILTER_MODULE");
    // A variable set to an empty string counts as unset.
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') return fromEnvironment;
    return DefaultFilterModulePath();
}

int PrintVersions(const FilterModule& module, Console& console) {
    std::printf("tgatool %s\n", TGAFILTER_VERSION);
    if (!module.Loaded()) {
        // Flushed so that the version line is out before the console's message.
        std::fflush(stdout);
        console.Line("cannot load the filter module: " + module.Status().message);
        return kExitSomeFailed;
    }
    const std::string version = module.Version();
    std::printf("module %s (%s)\n", version.empty() ? "of unknown version" : version.c_str(),
                module.File().c_str());
    return kExitSucceeded;
}

}  // namespace tgatool
