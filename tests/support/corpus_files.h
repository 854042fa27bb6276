// The TGA files of the corpus written by other programs.
#ifndef TGAFILTER_TESTS_CORPUS_FILES_H
#define TGAFILTER_TESTS_CORPUS_FILES_H

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"

// Skips the running test when the corpus is absent; under CI=true a missing
// corpus fails it instead.
#define REQUIRE_CORPUS()                                         \
    do {                                                         \
        if (CorpusDirectory().empty()) {                         \
            const char* ci = std::getenv("CI");                  \
            if (ci != nullptr && std::strcmp(ci, "true") == 0) { \
                FAIL() << "the TGA corpus is missing";           \
            }                                                    \
            GTEST_SKIP() << "the TGA corpus is absent";          \
        }                                                        \
    } while (false)

// Every .tga file below the corpus root, as paths relative to it with '/'
// between directories, sorted.
std::vector<std::string> CorpusTgaFiles();

// The bytes of a corpus file given by its relative path.
Bytes ReadCorpusFile(const std::string& relativePath);

#endif  // TGAFILTER_TESTS_CORPUS_FILES_H
