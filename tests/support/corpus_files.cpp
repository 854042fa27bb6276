/*
 * Lists and loads corpus files, both relative to CorpusDirectory(), so a listed name can be passed
 * straight to the reader.
 */
#include "tests/support/corpus_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

std::vector<std::string> CorpusTgaFiles() {
    namespace fs = std::filesystem;
    const fs::path root(CorpusDirectory());
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tga") {
            names.push_back(entry.path().lexically_relative(root).generic_string());
        }
    }
    // Directory iteration order is unspecified; sorting makes it repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadCorpusFile(const std::string& relativePath) {
    // A file that cannot be opened yields empty Bytes, not an error.
    std::ifstream in(CorpusDirectory() + "/" + relativePath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
