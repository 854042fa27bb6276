// Loads the filter module the way an imaging host does and finds its entry
// points by name.
#ifndef TGAHOST_FILTER_MODULE_H
#define TGAHOST_FILTER_MODULE_H

#include <string>

#include <tgafilter/records.h>

#include "host/status/host_status.h"

namespace tgahost {

typedef int32_t(FLTAPI* InfoEntry)(InfoRequest* request);
typedef int32_t(FLTAPI* LoadEntry)(LoadRequest* request);
typedef int32_t(FLTAPI* SaveEntry)(SaveRequest* request);

class FilterModule {
public:
    // Loads the module from path; Loaded() tells whether it worked, Status()
    // why not: RESULT_OPEN_FAILED when the platform cannot load it,
    // RESULT_BAD_FORMAT when it lacks an entry point.
    explicit FilterModule(const std::string& path);
    ~FilterModule();
    FilterModule(const FilterModule&) = delete;
    FilterModule& operator=(const FilterModule&) = delete;

    bool Loaded() const { return status_.Ok(); }
    const HostStatus& Status() const { return status_; }

    int32_t Info(InfoRequest* request) const { return info_(request); }
    int32_t Load(LoadRequest* request) const { return load_(request); }
    int32_t Save(SaveRequest* request) const { return save_(request); }

    // The platform's own handle and symbol lookup, for checks beyond the entries.
    void* Symbol(const char* name) const;

    // The file the platform loaded, links resolved; "" when it cannot say.
    std::string File() const;
    // The module's version as "major.minor.patch": from the version resource
    // on Windows, from the versioned file name (libtgafilter.so.1.0.0)
    // elsewhere; "" when the file carries none.
    std::string Version() const;

private:
    void* handle_ = nullptr;
    InfoEntry info_ = nullptr;
    LoadEntry load_ = nullptr;
    SaveEntry save_ = nullptr;
    HostStatus status_;
};

// Where a program finds the module when it is not given a path: on Windows by the
// loader's search, which starts in the program's folder; elsewhere, by its
// SONAME, in the library folder of the install the program is in (../lib,
// or Debian's ../lib/<multiarch>), then in a build tree's ../lib, then in the
// folder itself (a copied tool with the module beside it).
std::string DefaultFilterModulePath();

}  // namespace tgahost

#endif  // TGAHOST_FILTER_MODULE_H
