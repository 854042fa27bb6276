/*
 * Finds the folder of the running extension through dladdr, loads libtgafilter.so from it on first
 * use and hands out that one instance.
 */
#include "python/native/shared_module.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include <tgafilter/records.h>

#include "python/native/tga_failure.h"

using namespace tgahost;

namespace tgapy {

namespace {

// The folder of the file this function was loaded from: the extension's.
std::string extensionFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&extensionFolder), &info) == 0 || !info.dli_fname) {
        return ".";
    }
    const std::string file = info.dli_fname;
    const std::string::size_type slash = file.rfind('/');
    // "/a/b/x.so" gives "/a/b"; a bare file name gives the current folder.
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

}  // namespace

const FilterModule& SharedModule() {
    // Built once even when threads race here. An instance that failed to load is kept too, so
    // later calls test it again without a new attempt.
    static const std::unique_ptr<FilterModule> module =
        std::make_unique<FilterModule>(extensionFolder() + "/libtgafilter.so");
    if (!module->Loaded()) {
        throw TgaFailure(module->Status().result,
                         "cannot load the filter module: " + module->Status().message);
    }
    return *module;
}

}  // namespace tgapy
