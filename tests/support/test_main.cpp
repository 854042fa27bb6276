#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/support/module_under_test.h"

namespace {
std::unique_ptr<FilterModule> module;
}

const FilterModule& Module() { return *module; }

bool ReloadModule(const std::function<void()>& whileUnloaded) {
    module.reset();
    if (whileUnloaded) whileUnloaded();
    module = std::make_unique<FilterModule>(DefaultFilterModulePath());
    return module->Loaded();
}

std::string CorpusDirectory() {
    const std::string directory = TGAFILTER_CORPUS_DIR;
    std::ifstream probe(directory + "/README.md");
    return probe ? directory : std::string();
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    module = std::make_unique<FilterModule>(DefaultFilterModulePath());
    if (!module->Loaded()) {
        std::fprintf(stderr, "the filter module did not load: %s\n", module->Error().c_str());
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    module.reset();
    return result;
}
