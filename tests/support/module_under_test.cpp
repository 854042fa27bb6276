/*
 * Keeps the test program's single module in a file-local pointer. Module() dereferences it
 * unchecked, so it needs an earlier load, even a failed one, and no unload since.
 */
#include "tests/support/module_under_test.h"

#include <fstream>
#include <memory>

using namespace tgahost;

namespace {
std::unique_ptr<FilterModule> module;
}

bool LoadModuleUnderTest() {
    module = std::make_unique<FilterModule>(DefaultFilterModulePath());
    return module->Loaded();
}

void UnloadModuleUnderTest() {
    module.reset();
}

const FilterModule& Module() {
    return *module;
}

bool ReloadModule(const std::function<void()>& whileUnloaded) {
    // Unloading comes first, so the old and new modules never overlap.
    UnloadModuleUnderTest();
    if (whileUnloaded) whileUnloaded();
    return LoadModuleUnderTest();
}

std::string CorpusDirectory() {
    const std::string directory = TGAFILTER_CORPUS_DIR;
    std::ifstream probe(directory + "/README.md");
    return probe ? directory : std::string();
}
