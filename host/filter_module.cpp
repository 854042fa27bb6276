#include "host/filter_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace {

template <typename Entry>
Entry entryPoint(const FilterModule& module, const char* name) {
    return reinterpret_cast<Entry>(module.Symbol(name));
}

}  // namespace

#ifdef _WIN32

FilterModule::FilterModule(const std::string& path) {
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) {
        error_ = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    info_ = entryPoint<InfoEntry>(*this, "fltInfo");
    load_ = entryPoint<LoadEntry>(*this, "fltLoad");
    save_ = entryPoint<SaveEntry>(*this, "fltSave");
    if (!Loaded()) error_ = path + " lacks an entry point";
}

FilterModule::~FilterModule() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* FilterModule::Symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::string DefaultFilterModulePath() { return "tgafilter.dll"; }

#else

FilterModule::FilterModule(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why != nullptr ? why : "cannot load " + path;
        return;
    }
    info_ = entryPoint<InfoEntry>(*this, "fltInfo");
    load_ = entryPoint<LoadEntry>(*this, "fltLoad");
    save_ = entryPoint<SaveEntry>(*this, "fltSave");
    if (!Loaded()) error_ = path + " lacks an entry point";
}

FilterModule::~FilterModule() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* FilterModule::Symbol(const char* name) const { return dlsym(handle_, name); }

std::string DefaultFilterModulePath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "libtgafilter.so";
    std::string path(self, static_cast<std::size_t>(length));
    const std::size_t binSlash = path.rfind('/');
    const std::size_t treeSlash = path.rfind('/', binSlash - 1);
    if (binSlash == std::string::npos || treeSlash == std::string::npos) return "libtgafilter.so";
    return path.substr(0, treeSlash) + "/lib/libtgafilter.so";
}

#endif
