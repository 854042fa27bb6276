// Loads the filter module the way an imaging host does and finds its entry
// points by name.
#ifndef TGAHOST_FILTER_MODULE_H
#define TGAHOST_FILTER_MODULE_H

#include <string>

#include "filter/records.h"

typedef int32_t(FLTAPI* InfoEntry)(InfoRequest* request);
typedef int32_t(FLTAPI* LoadEntry)(LoadRequest* request);
typedef int32_t(FLTAPI* SaveEntry)(SaveRequest* request);

class FilterModule {
public:
    // Loads the module from path; Loaded() tells whether it worked, Error() why not.
    explicit FilterModule(const std::string& path);
    ~FilterModule();
    FilterModule(const FilterModule&) = delete;
    FilterModule& operator=(const FilterModule&) = delete;

    bool Loaded() const { return handle_ != nullptr && info_ && load_ && save_; }
    const std::string& Error() const { return error_; }

    int32_t Info(InfoRequest* request) const { return info_(request); }
    int32_t Load(LoadRequest* request) const { return load_(request); }
    int32_t Save(SaveRequest* request) const { return save_(request); }

    // The platform's own handle and symbol lookup, for checks beyond the entries.
    void* Symbol(const char* name) const;

private:
    void* handle_ = nullptr;
    InfoEntry info_ = nullptr;
    LoadEntry load_ = nullptr;
    SaveEntry save_ = nullptr;
    std::string error_;
};

// Where the module lies beside the running program: bin/tgafilter.dll on
// Windows, lib/libtgafilter.so next to bin/ elsewhere.
std::string DefaultFilterModulePath();

#endif  // TGAHOST_FILTER_MODULE_H
