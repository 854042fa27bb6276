/*
 * Opens a shared module at run time, looks up three entry points in it and reports which file and
 * version were loaded. The constructor opens the library first and resolves the symbols second,
 * and the failure it meets is kept in status_. The handle stays open until the destructor runs, so
 * the entry pointers are usable only during the object's life. Windows and POSIX each have their
 * own loader functions and their own way to a version: a resource inside the file, or the file's
 * name.
 */
#include "host/module/filter_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include <vector>

namespace tgahost {

namespace {

// The platform's loader: open a module, find a symbol, close the module.
#ifdef _WIN32
HostStatus openLibrary(const std::string& path, void*& handle) {
    handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle != nullptr) return {};
    return {RESULT_OPEN_FAILED,
            "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")"};
}

void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeLibrary(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}
#else
HostStatus openLibrary(const std::string& path, void*& handle) {
    // RTLD_NOW binds every function the module needs here, so an unresolved one fails the load
    // instead of a later call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded
    // afterwards.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) return {};
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* why = dlerror();
    return {RESULT_OPEN_FAILED, why != nullptr ? why : "cannot load " + path};
}

void* findSymbol(void* handle, const char* name) {
    return dlsym(handle, name);
}

void closeLibrary(void* handle) {
    dlclose(handle);
}

// "1.0.0" of ".../libtgafilter.so.1.0.0"; "" when the name has no version.
std::string versionOfFileName(const std::string& file) {
    const std::string marker = ".so.";
    const std::size_t slash = file.rfind('/');
    // Searching from the last slash keeps a folder name from matching:
    // "/a.so.2/libtgafilter.so.1.0.0" gives "1.0.0".
    const std::size_t at = file.find(marker, slash == std::string::npos ? 0 : slash);
    if (at == std::string::npos) return "";
    const std::string version = file.substr(at + marker.size());
    const bool wellFormed =
        !version.empty() && version.find_first_not_of("0123456789.") == std::string::npos;
    return wellFormed ? version : "";
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}
#endif

}  // namespace

FilterModule::FilterModule(const std::string& path) {
    status_ = openLibrary(path, handle_);
    if (!status_.Ok()) return;
    info_ = reinterpret_cast<InfoEntry>(Symbol("fltInfo"));
    load_ = reinterpret_cast<LoadEntry>(Symbol("fltLoad"));
    save_ = reinterpret_cast<SaveEntry>(Symbol("fltSave"));
    // The library stays open in this case and the destructor still closes it. Info, Load and Save
    // call their pointers unchecked, so a caller must see Loaded() return true first.
    if (!info_ || !load_ || !save_) status_ = {RESULT_BAD_FORMAT, path + " lacks an entry point"};
}

FilterModule::~FilterModule() {
    if (handle_ != nullptr) closeLibrary(handle_);
}

void* FilterModule::Symbol(const char* name) const {
    return findSymbol(handle_, name);
}

#ifdef _WIN32
std::string FilterModule::File() const {
    if (handle_ == nullptr) return "";
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(handle_), path, sizeof path);
    // A length equal to the buffer size means the path was cut off, so it counts as unknown.
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string FilterModule::Version() const {
    const std::string file = File();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    if (size == 0) return "";
    std::vector<char> resource(size);
    if (!GetFileVersionInfoA(file.c_str(), 0, size, resource.data())) return "";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedBytes = 0;
    // On success fixed points into resource, so the buffer must outlive its use. Each 32-bit half
    // holds two numbers: 0x00010002 and 0x00030004 give "1.2.3".
    if (!VerQueryValueA(resource.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedBytes) ||
        fixedBytes < sizeof *fixed) {
        return "";
    }
    // The resource's fourth number is a build number the POSIX names do not carry.
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS));
}

std::string DefaultFilterModulePath() {
    return "tgafilter.dll";
}
#else
std::string FilterModule::File() const {
    Dl_info where{};
    // dladdr needs an address inside the module, and fltInfo provides it; without that entry the
    // file is unknown even while the handle is open.
    if (info_ == nullptr || dladdr(reinterpret_cast<void*>(info_), &where) == 0 ||
        where.dli_fname == nullptr) {
        return "";
    }
    char resolved[PATH_MAX];
    return realpath(where.dli_fname, resolved) != nullptr ? resolved : where.dli_fname;
}

std::string FilterModule::Version() const {
    return versionOfFileName(File());
}

std::string DefaultFilterModulePath() {
    const std::string name = TGAFILTER_MODULE_SONAME;
    char self[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return name;
    const std::string program(self, static_cast<std::size_t>(length));
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    const std::string installed = folder + TGAFILTER_LIB_DIR_FROM_BIN_DIR + "/" + name;
    for (const std::string& candidate : {installed, folder + "../lib/" + name, folder + name}) {
        if (exists(candidate)) return candidate;
    }
    // With no candidate present the installed path is returned anyway, and opening it reports the
    // failure.
    return installed;
}
#endif

}  // namespace tgahost
