// What the harnesses share: the module, loaded once, and a check that stops
// the run with a crash report when an expectation fails.
#ifndef TGAFILTER_FUZZ_MODULE_H
#define TGAFILTER_FUZZ_MODULE_H

#include <cstdlib>

#include "host/module/filter_module.h"

inline void Require(bool condition) {
    if (!condition) std::abort();
}

// The calling thread's context is made before the first input, so that the
// kernel's block count is steady from one input to the next.
inline const tgahost::FilterModule& FuzzedModule() {
    static tgahost::FilterModule instance(tgahost::DefaultFilterModulePath());
    static const bool warmedUp = [] {
        Require(instance.Loaded());
        FileInfo info{};
        InfoRequest request{};
        request.FileHandle = -1;
        request.Info = &info;
        instance.Info(&request);
        return true;
    }();
    (void)warmedUp;
    return instance;
}

#endif  // TGAFILTER_FUZZ_MODULE_H
