/*
 * Opens a shared library through the platform's loader, looks up three entry points by name and
 * unloads the library on destruction. The constructor leaves a message in error_ when the open or
 * a lookup fails.
 */
#include "host/filter_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#endif

namespace {

// The platform's loader: open a module, find a symbol, close the module.
#ifdef _WIN32
void* openLibrary(const std::string& path, std::string& error) {
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    }
    return reinterpret_cast<void*>(handle);
}

void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* openLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load
    // instead of a later call. RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "cannot load " + path;
    }
    return handle;
}

void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }

void closeLibrary(void* handle) { dlclose(handle); }
#endif

}  // namespace

FilterModule::FilterModule(const std::string& path) {
    handle_ = openLibrary(path, error_);
    if (handle_ == nullptr) return;
    info_ = reinterpret_cast<InfoEntry>(Symbol("fltInfo"));
    load_ = reinterpret_cast<LoadEntry>(Symbol("fltLoad"));
    save_ = reinterpret_cast<SaveEntry>(Symbol("fltSave"));
    // The handle stays open even when an entry point is missing; the destructor still unloads it.
    if (!Loaded()) error_ = path + " lacks an entry point";
}

FilterModule::~FilterModule() {
    // The entry pointers lead into the library, so they must not be called after this.
    if (handle_ != nullptr) closeLibrary(handle_);
}

void* FilterModule::Symbol(const char* name) const { return findSymbol(handle_, name); }

#ifdef _WIN32
std::string DefaultFilterModulePath() { return "tgafilter.dll"; }
#else
std::string DefaultFilterModulePath() {
    char self[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "libtgafilter.so";
    std::string path(self, static_cast<std::size_t>(length));
    const std::size_t binSlash = path.rfind('/');
    // The second search starts before the last slash to drop two path parts: /opt/tga/bin/tool
    // gives /opt/tga, and so /opt/tga/lib/libtgafilter.so.
    const std::size_t treeSlash = path.rfind('/', binSlash - 1);
    if (binSlash == std::string::npos || treeSlash == std::string::npos) return "libtgafilter.so";
    return path.substr(0, treeSlash) + "/lib/libtgafilter.so";
}
#endif
