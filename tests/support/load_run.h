// One fltLoad of an in-memory file, set up the way a host sets it up: the
// file in a MemoryHost, a zeroed target bitmap with its depth and width set,
// the rows going to a RowCollector.
#ifndef TGAFILTER_TESTS_LOAD_RUN_H
#define TGAFILTER_TESTS_LOAD_RUN_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

#include "tests/support/memory_host.h"
#include "tests/support/row_collector.h"

// The header of a TGA file; all 0 for a file shorter than a header.
TgaHeader TgaHeaderOf(const Bytes& file);
// Width times bytes per pixel, from the header of a TGA file (0 without one).
size_t FileRowBytes(const Bytes& file);

class LoadRun {
public:
    static constexpr const char* kFileName = "load.tga";

    // The request asks for the whole image (FirstRow 0, RowCount Height) with
    // a 4096-byte read buffer; the bitmap is 32 bits wide as the file's rows.
    explicit LoadRun(const Bytes& file);
    ~LoadRun();
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;

    // Calls fltLoad with the request and gives its result. Allocation faults
    // armed before are cleared once it returns.
    int32_t Load();
    // No file left open and no kernel block left behind by the last Load.
    testing::AssertionResult CleanedUp() const;
    // Every read of the last Load after the one of the header: for a file
    // without image ID and colour map, the fills of the read buffer.
    std::vector<IoCall> ReadsAfterHeader() const;
    // The palette the kernel holds for the bitmap (empty when it got none).
    std::vector<PaletteEntry> Palette() const;

    MemoryHost host;
    BitmapDescriptor bitmap{};
    RowCollector rows;
    LoadRequest request{};

private:
    uint32_t blocksBefore_ = 0;
    uint32_t blocksAfter_ = 0;
};

#endif  // TGAFILTER_TESTS_LOAD_RUN_H
