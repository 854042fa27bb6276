// What fltInfo reports about a file from its header, what it refuses, and
// that it reads the header and nothing else.
#include <gtest/gtest.h>

#include <tgafilter/tga_format.h>

#include "tests/support/header_fields.h"
#include "tests/support/info_query.h"
#include "tests/support/module_under_test.h"

namespace {

// One header and the answer it must get. Refused cases leave the description as {}, since the
// host's record is then expected to stay as it was.
struct InfoCase {
    const char* what;
    Bytes file;
    int32_t result;
    Description described;  // checked when the query succeeds
};

// The count must not exceed the file's size.
Bytes FirstBytes(const Bytes& file, size_t count) {
    return Bytes(file.begin(), file.begin() + count);
}

// An acceptable header, also used for the truncated file and the short read, so that those
// refusals can only come from the missing byte and not from a field.
const HeaderFields kMapped640x480{1, 1, 256, 8, 640, 480, 0x00};

// A 24-bit image with a 5-byte image ID, a 256-entry map it does not use and
// its pixels, so that anything read beyond the header has something to find.
Bytes FullTrueColorFile() {
    TgaFile file;
    file.imageType = TGA_TYPE_TRUE_COLOR;
    file.colorMapType = 1;
    file.colorMapLength = 256;
    file.colorMapEntrySize = 24;
    // 256 entries of 3 bytes each. Together with the 18-byte header, the 5-byte ID and 2 x 2
    // pixels of 3 bytes, the parts come to 18 + 5 + 768 + 12 = 803 bytes.
    file.colorMap = Bytes(768, 0x11);
    file.imageId = "hello";
    file.width = 2;
    file.height = 2;
    file.pixelDepth = 24;
    file.pixels = Bytes(12, 0x22);
    return file.Build();
}

}  // namespace

TEST(InfoQuery, DescribesOrRefusesEachHeader) {
    // The last number described is the image size with each row padded to a multiple of 4 bytes: 5
    // pixels of 16 bits take 10 bytes, counted as 12. The colour order is 0 for 8-bit images with
    // map entries, grey ones included, and 1 for the rest. The widest row is 64000 bytes at 8, 16
    // and 32 bits, but at 24 bits the limit is 20000 pixels, or 60000 bytes, although 21333 pixels
    // would still fit in 64000. Height has no such limit, so 64000 x 65535 gives 4194240000,
    // beyond the signed 32-bit range.
    const InfoCase cases[] = {
        // Columns of fields: type, map type, map length, depth, width, height, descriptor.
        {"8-bit colour-mapped 640x480",
         HeaderOnlyFile(kMapped640x480),
         RESULT_SUCCESS,
         {FORMAT_TGA, 640, 480, 8, 0, VIEW_BOTTOM_LEFT, 307200}},
        {"the same, run-length",
         HeaderOnlyFile({9, 1, 256, 8, 640, 480, 0x00}),
         RESULT_SUCCESS,
         {FORMAT_TGA_RLE, 640, 480, 8, 0, VIEW_BOTTOM_LEFT, 307200}},
        {"24-bit 3x2 top-left: rows of 9 bytes count 12",
         HeaderOnlyFile({2, 0, 0, 24, 3, 2, 0x20}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 3, 2, 24, 1, VIEW_TOP_LEFT, 24}},
        {"16-bit 5x1",
         HeaderOnlyFile({2, 0, 0, 16, 5, 1, 0x00}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 5, 1, 16, 1, VIEW_BOTTOM_LEFT, 12}},
        {"32-bit run-length 7x3 top-right",
         HeaderOnlyFile({10, 0, 0, 32, 7, 3, 0x30}),
         RESULT_SUCCESS,
         {FORMAT_TGA_RLE, 7, 3, 32, 1, VIEW_TOP_RIGHT, 84}},
        {"8-bit grey without map",
         HeaderOnlyFile({3, 0, 0, 8, 3, 3, 0x00}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 3, 3, 8, 1, VIEW_BOTTOM_LEFT, 12}},
        {"8-bit grey with a 256-entry map",
         HeaderOnlyFile({3, 1, 256, 8, 3, 3, 0x00}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 3, 3, 8, 0, VIEW_BOTTOM_LEFT, 12}},
        {"16-bit run-length grey bottom-right",
         HeaderOnlyFile({11, 0, 0, 16, 3, 2, 0x10}),
         RESULT_SUCCESS,
         {FORMAT_TGA_RLE, 3, 2, 16, 1, VIEW_BOTTOM_RIGHT, 16}},
        {"colour-mapped with map type 0 and entries",
         HeaderOnlyFile({1, 0, 256, 8, 4, 1, 0x00}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 4, 1, 8, 0, VIEW_BOTTOM_LEFT, 4}},

        // Width limits, on both sides of each.
        {"8 bits, width 64000",
         HeaderOnlyFile({3, 0, 0, 8, 64000, 1, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 64000, 1, 8, 1, VIEW_BOTTOM_LEFT, 64000}},
        {"8 bits, width 64001", HeaderOnlyFile({3, 0, 0, 8, 64001, 1, 0}), RESULT_FAILURE, {}},
        {"8 bits, width 65535", HeaderOnlyFile({3, 0, 0, 8, 65535, 1, 0}), RESULT_FAILURE, {}},
        {"16 bits, width 32000",
         HeaderOnlyFile({2, 0, 0, 16, 32000, 1, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 32000, 1, 16, 1, VIEW_BOTTOM_LEFT, 64000}},
        {"16 bits, width 32001", HeaderOnlyFile({2, 0, 0, 16, 32001, 1, 0}), RESULT_FAILURE, {}},
        {"24 bits, width 20000",
         HeaderOnlyFile({2, 0, 0, 24, 20000, 1, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 20000, 1, 24, 1, VIEW_BOTTOM_LEFT, 60000}},
        {"24 bits, width 20001", HeaderOnlyFile({2, 0, 0, 24, 20001, 1, 0}), RESULT_FAILURE, {}},
        {"32 bits, width 16000",
         HeaderOnlyFile({2, 0, 0, 32, 16000, 1, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 16000, 1, 32, 1, VIEW_BOTTOM_LEFT, 64000}},
        {"32 bits, width 16001", HeaderOnlyFile({2, 0, 0, 32, 16001, 1, 0}), RESULT_FAILURE, {}},

        {"width 0",
         HeaderOnlyFile({2, 0, 0, 24, 0, 7, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 0, 7, 24, 1, VIEW_BOTTOM_LEFT, 0}},
        {"height 0",
         HeaderOnlyFile({2, 0, 0, 24, 7, 0, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 7, 0, 24, 1, VIEW_BOTTOM_LEFT, 0}},
        {"64000 x 65535 needs the unsigned range",
         HeaderOnlyFile({1, 1, 256, 8, 64000, 65535, 0}),
         RESULT_SUCCESS,
         {FORMAT_TGA, 64000, 65535, 8, 0, VIEW_BOTTOM_LEFT, 4194240000u}},

        // Depths other than 8, 16, 24 and 32 are plain refusals, not format errors.
        {"15 bits", HeaderOnlyFile({2, 0, 0, 15, 4, 4, 0}), RESULT_FAILURE, {}},
        {"0 bits", HeaderOnlyFile({2, 0, 0, 0, 4, 4, 0}), RESULT_FAILURE, {}},
        {"1 bit", HeaderOnlyFile({3, 0, 0, 1, 4, 4, 0}), RESULT_FAILURE, {}},
        {"31 bits", HeaderOnlyFile({10, 0, 0, 31, 4, 4, 0}), RESULT_FAILURE, {}},
        {"255 bits", HeaderOnlyFile({11, 0, 0, 255, 4, 4, 0}), RESULT_FAILURE, {}},
        {"map type 2", HeaderOnlyFile({2, 2, 0, 24, 4, 4, 0}), RESULT_BAD_FORMAT, {}},
        {"image type 0", HeaderOnlyFile({0, 0, 0, 24, 4, 4, 0}), RESULT_BAD_FORMAT, {}},

        {"17 bytes", FirstBytes(HeaderOnlyFile(kMapped640x480), 17), RESULT_FAILURE, {}},
        {"empty file", Bytes{}, RESULT_FAILURE, {}},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        const InfoAnswer answer = AskInfo(c.file);
        // A wrong result does not end the case, so the record is still compared and a failure
        // shows both what was returned and what was written.
        EXPECT_EQ(answer.result, c.result);
        // The expected record follows the table's result, not the module's answer. On a refusal it
        // is the pattern the record held before the call, so a field filled in before the refusal
        // shows as a difference.
        const FileInfo expected =
            c.result == RESULT_SUCCESS ? DescribedFileInfo(c.described) : PatternedFileInfo();
        EXPECT_TRUE(SameFileInfo(answer.info, expected));
    }
}

TEST(InfoQuery, CompressionNameIsWrittenForRunLengthFilesOnly) {
    const InfoAnswer rle = AskInfo(HeaderOnlyFile({10, 0, 0, 24, 1, 1, 0}));
    ASSERT_EQ(rle.result, RESULT_SUCCESS);
    // The name takes 10 characters and a terminator. sizeof counts both, so the loop below starts
    // at index 11, the first byte the module must leave alone.
    EXPECT_STREQ(rle.info.Compression, "Run Length");
    // Behind the terminator the host's bytes stay.
    for (size_t i = sizeof "Run Length"; i < COMPRESSION_NAME_CAPACITY; ++i) {
        // The cast is needed where char is signed: there the byte 0xA5 would compare as -91 and
        // not as 165.
        EXPECT_EQ(static_cast<uint8_t>(rle.info.Compression[i]), 0xA5) << "byte " << i;
    }

    const InfoAnswer raw = AskInfo(HeaderOnlyFile({2, 0, 0, 24, 1, 1, 0}));
    ASSERT_EQ(raw.result, RESULT_SUCCESS);
    // The untouched field holds no terminator, so it is compared by its full capacity; a C string
    // comparison would read past its end.
    EXPECT_EQ(std::string(raw.info.Compression, COMPRESSION_NAME_CAPACITY),
              std::string(COMPRESSION_NAME_CAPACITY, '\xA5'));
}

TEST(InfoQuery, SixteenBitFlagIsAddedAndEveryOtherFlagKept) {
    struct FlagsCase {
        uint8_t depth;
        uint32_t before;
        uint32_t after;
    };
    // At 16 bits 0x800 is joined to the flags already there: 0xFFFFF7FF becomes 0xFFFFFFFF. Other
    // depths neither set nor clear it, so at 8 bits a flag the host had set stays, and at 32 bits
    // zero stays zero.
    const FlagsCase cases[] = {
        {16, 0x00000000u, 0x00000800u}, {16, 0xFFFFF7FFu, 0xFFFFFFFFu},
        {16, 0x00000800u, 0x00000800u}, {8, 0x00000800u, 0x00000800u},
        {24, 0xFFFFFFFFu, 0xFFFFFFFFu}, {32, 0x00000000u, 0x00000000u},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth) + ", Flags before " +
                     std::to_string(c.before));
        FileInfo initial = PatternedFileInfo();
        initial.Flags = c.before;
        MemoryHost host;
        // Every case is a grey image without a map, type 3, so only the depth differs between them
        // and the flag cannot be put down to the image type.
        const InfoAnswer answer =
            AskInfo(host, HeaderOnlyFile({3, 0, 0, c.depth, 2, 2, 0}), initial);
        ASSERT_EQ(answer.result, RESULT_SUCCESS);
        EXPECT_EQ(answer.info.Flags, c.after);
    }
}

TEST(InfoQuery, ReadsTheHeaderAndNothingElse) {
    const Bytes file = FullTrueColorFile();
    // The host may have left the file at its start, inside the header, just behind it, or far
    // beyond the end of this file. The seek has to make all four give the same answer.
    for (int64_t start : {0, 5, 18, 4096}) {
        SCOPED_TRACE("host position before: " + std::to_string(start));
        MemoryHost host;
        const InfoAnswer answer = AskInfo(host, file, PatternedFileInfo(), start);
        ASSERT_EQ(answer.result, RESULT_SUCCESS);
        // The query does not put the host's position back: it ends behind the 18 header bytes,
        // wherever it stood before.
        EXPECT_EQ(answer.position, 18);
        // One seek to the start, one read of the header; no open, no close.
        ASSERT_EQ(answer.calls.size(), 2u);
        EXPECT_EQ(answer.calls[0].kind, IoKind::Seek);
        EXPECT_EQ(answer.calls[0].amount, 0);
        EXPECT_EQ(answer.calls[0].detail, SEEK_FROM_START);
        EXPECT_EQ(answer.calls[1].kind, IoKind::Read);
        EXPECT_EQ(answer.calls[1].amount, 18);
    }
}

TEST(InfoQuery, ShortOrFailedHeaderReadIsRefusedUntouched) {
    const Bytes file = HeaderOnlyFile(kMapped640x480);
    {
        SCOPED_TRACE("host delivers 17 bytes of a whole header");
        MemoryHost host;
        // The file itself is complete here, unlike the 17-byte file in the table above: the
        // shortage arises in the host's read routine. The limit has to be set before the query
        // runs.
        host.LimitReads(17);
        const InfoAnswer answer = AskInfo(host, file, PatternedFileInfo());
        EXPECT_EQ(answer.result, RESULT_FAILURE);
        EXPECT_TRUE(SameFileInfo(answer.info, PatternedFileInfo()));
    }
    {
        SCOPED_TRACE("read of a handle the host does not know");
        MemoryHost host;
        // The request is built by hand because AskInfo supplies a file of its own, while this host
        // holds none and handle 999 was never opened. The record starts out patterned, so that any
        // write to it shows.
        FileInfo info = PatternedFileInfo();
        InfoRequest request{};
        request.FileHandle = 999;
        request.Info = &info;
        request.HostContext = host.Context();
        // An unknown handle is a plain failure, found only when the host's routines are called.
        // RESULT_BAD_PARAMETER is the answer to a request that lacks its record, and that one
        // makes no call at all.
        EXPECT_EQ(Module().Info(&request), RESULT_FAILURE);
        EXPECT_TRUE(SameFileInfo(info, PatternedFileInfo()));
    }
}
