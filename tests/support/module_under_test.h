// The filter module as the tests load it: once per test program, the way a
// host loads it, through its exported entry points only.
#ifndef TGAFILTER_TESTS_MODULE_UNDER_TEST_H
#define TGAFILTER_TESTS_MODULE_UNDER_TEST_H

#include <functional>
#include <string>

#include "host/module/filter_module.h"

// Loads the module for the whole test program; false when it does not load,
// with Module() telling why.
bool LoadModuleUnderTest();
void UnloadModuleUnderTest();

const tgahost::FilterModule& Module();

// Unloads the module, which is its last process detach, runs whileUnloaded,
// and loads the module afresh: the registry starts empty again. False when it
// does not load again.
bool ReloadModule(const std::function<void()>& whileUnloaded = nullptr);

// Root of the TGA corpus written by other programs; empty when it is absent.
std::string CorpusDirectory();

#endif  // TGAFILTER_TESTS_MODULE_UNDER_TEST_H
