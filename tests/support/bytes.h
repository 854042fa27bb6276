// Byte strings of the tests: file contents, rows and packets, and laying them
// end to end for expected file contents.
#ifndef TGAFILTER_TESTS_BYTES_H
#define TGAFILTER_TESTS_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

#endif  // TGAFILTER_TESTS_BYTES_H
