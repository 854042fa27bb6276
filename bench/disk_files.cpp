/*
 * Reads a file's bytes untranslated into memory; one that cannot be opened is reported on standard
 * error and aborts the process.
 */
#include "bench/disk_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

void FailBench(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::abort();
}

Bytes WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) FailBench("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
