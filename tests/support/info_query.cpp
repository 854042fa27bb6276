/*
 * Runs one info query on a file held by a MemoryHost and judges the outcome byte by byte. AskInfo
 * captures what the query did, DescribedFileInfo builds the record it should have left, and
 * SameFileInfo compares the two. Both records must start from the same initial bytes, or whatever
 * the query leaves untouched shows up as a difference.
 */
#include "tests/support/info_query.h"

#include <cstring>

#include "tests/support/module_under_test.h"

FileInfo PatternedFileInfo() {
    FileInfo info;
    std::memset(&info, 0xA5, sizeof info);
    return info;
}

InfoAnswer AskInfo(MemoryHost& host, const Bytes& file, const FileInfo& initial,
                   int64_t startPosition) {
    host.PutFile("probe.tga", file);
    const int32_t handle = host.OpenForHost("probe.tga");
    host.SetPosition(handle, startPosition);
    // Drops calls recorded during the setup, so that answer.calls holds only what the query
    // causes.
    host.ClearCalls();

    InfoAnswer answer{};
    answer.info = initial;
    InfoRequest request{};
    request.FileHandle = handle;
    request.Info = &answer.info;
    request.HostContext = host.Context();
    answer.result = Module().Info(&request);
    answer.position = host.Position(handle);
    answer.calls = host.Calls();
    return answer;
}

InfoAnswer AskInfo(const Bytes& file) {
    MemoryHost host;
    return AskInfo(host, file, PatternedFileInfo());
}

FileInfo DescribedFileInfo(const Description& description, const FileInfo& initial) {
    FileInfo info = initial;
    info.Format = description.format;
    info.Width = description.width;
    info.Height = description.height;
    info.BitsPerPixel = description.bitsPerPixel;
    info.ColorOrder = description.colorOrder;
    info.ViewPerspective = description.viewPerspective;
    info.ImageSize = description.imageSize;
    if (description.format == FORMAT_TGA_RLE) {
        const char name[] = "Run Length";
        // Copies 11 bytes, the terminator included; the rest of Compression keeps the initial
        // pattern, so a query that cleared the whole field would not match.
        std::memcpy(info.Compression, name, sizeof name);
    }
    // OR keeps the flag bits already in the initial record.
    if (description.bitsPerPixel == 16) info.Flags |= INFO_FLAG_16BIT;
    return info;
}

testing::AssertionResult SameFileInfo(const FileInfo& actual, const FileInfo& expected) {
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    const auto compare = [&failure](const char* field, int64_t got, int64_t want) {
        if (got != want) failure << field << " is " << got << ", expected " << want << "; ";
    };
    compare("Format", actual.Format, expected.Format);
    compare("Width", actual.Width, expected.Width);
    compare("Height", actual.Height, expected.Height);
    compare("BitsPerPixel", actual.BitsPerPixel, expected.BitsPerPixel);
    compare("ColorOrder", actual.ColorOrder, expected.ColorOrder);
    compare("ViewPerspective", actual.ViewPerspective, expected.ViewPerspective);
    compare("ImageSize", actual.ImageSize, expected.ImageSize);
    compare("Flags", actual.Flags, expected.Flags);
    const auto* got = reinterpret_cast<const uint8_t*>(&actual);
    const auto* want = reinterpret_cast<const uint8_t*>(&expected);
    // Catches differences in fields without a compare() line, such as Compression; a differing
    // named field has its bytes listed here as well.
    for (size_t offset = 0; offset < sizeof actual; ++offset) {
        if (got[offset] != want[offset]) failure << "byte " << offset << " differs; ";
    }
    return failure;
}
