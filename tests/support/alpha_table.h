// The crafted files of tests/data/alpha_table.txt and what each is to read
// as: one table, read by every suite that puts the files through a reader.
#ifndef TGAFILTER_TESTS_ALPHA_TABLE_H
#define TGAFILTER_TESTS_ALPHA_TABLE_H

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

// How a picture shows the crafted alpha bytes.
enum class AlphaShown { Stored, Opaque, Straight };

struct AlphaTableRow {
    uint8_t attributeBits = 0;
    std::optional<uint8_t> attributesType;    // none: no extension area
    std::string alpha;                        // "varying", "zero" or "opaque"
    std::map<std::string, AlphaShown> shown;  // by --alpha choice
    std::set<std::string> checkCodes;

    // The file at 32 bits (true colour) or 16 (grey), and a name for it:
    // "32_bits0_type3_varying".
    Bytes File(int bitsPerPixel) const;
    std::string Name(int bitsPerPixel) const;
    // The 2 x 2 RGBA picture, top row first, that choice shows.
    Bytes Picture(const std::string& choice) const;
};

// The depths every row is crafted at.
constexpr int kAlphaTableDepths[] = {32, 16};

// Every row; a test fails when the table cannot be read.
std::vector<AlphaTableRow> ReadAlphaTable();

#endif  // TGAFILTER_TESTS_ALPHA_TABLE_H
