// Asks fltInfo about a file the way a host does: the host holds the bytes,
// opens the file itself, and hands over a FileInfo that it filled beforehand.
#ifndef TGAFILTER_TESTS_INFO_QUERY_H
#define TGAFILTER_TESTS_INFO_QUERY_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <tgafilter/records.h>

#include "tests/support/memory_host.h"

// A FileInfo with every byte 0xA5, so that any field the query writes shows.
FileInfo PatternedFileInfo();

struct InfoAnswer {
    int32_t result;
    FileInfo info;              // as the query left it
    int64_t position;           // the host's file position afterwards
    std::vector<IoCall> calls;  // what the module asked of the host's routines
};

// Puts `file` into `host`, opens it, moves to `startPosition` and calls
// fltInfo with `initial` as the FileInfo.
InfoAnswer AskInfo(MemoryHost& host, const Bytes& file, const FileInfo& initial,
                   int64_t startPosition = 0);
// The same with a fresh host and a patterned FileInfo.
InfoAnswer AskInfo(const Bytes& file);

// What a successful query should report about a file.
struct Description {
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t colorOrder;
    int32_t viewPerspective;
    uint32_t imageSize;
};

// `initial` with the fields of `description` written into it, the
// compression name for run-length files and the 16-bit flag for 16 bits.
FileInfo DescribedFileInfo(const Description& description,
                           const FileInfo& initial = PatternedFileInfo());

// Byte-for-byte equality (FileInfo has no padding), naming the fields that differ.
testing::AssertionResult SameFileInfo(const FileInfo& actual, const FileInfo& expected);

#endif  // TGAFILTER_TESTS_INFO_QUERY_H
