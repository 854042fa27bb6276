// fltInfo describes every TGA file of the corpus written by other programs
// with the values its header holds. The expected values come from the file
// names (GIMP's files) and from a table read off the headers by hand, never
// from the module's own parsing.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>

#include "tests/support/corpus_files.h"
#include "tests/support/info_query.h"

namespace {

struct Expected {
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t colorOrder;
    int32_t viewPerspective;
};

const std::map<std::string, Expected>& ConformanceFiles() {
    static const std::map<std::string, Expected> files = {
        {"conformance/b5-attrib.tga", {FORMAT_TGA, 4, 4, 16, 1, VIEW_TOP_LEFT}},
        {"conformance/b5-cmap.tga", {FORMAT_TGA, 4, 4, 8, 0, VIEW_BOTTOM_LEFT}},
        {"conformance/b5-noattrib.tga", {FORMAT_TGA, 4, 4, 16, 1, VIEW_TOP_LEFT}},
        // A 16-bit image carrying a colour map: the map does not make it indexed.
        {"conformance/b5-unused-cmap.tga", {FORMAT_TGA, 4, 4, 16, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/bottom_left.tga", {FORMAT_TGA_RLE, 75, 70, 32, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/bottom_right.tga", {FORMAT_TGA_RLE, 75, 70, 32, 1, VIEW_BOTTOM_RIGHT}},
        {"conformance/top_left.tga", {FORMAT_TGA_RLE, 75, 70, 32, 1, VIEW_TOP_LEFT}},
        {"conformance/top_right.tga", {FORMAT_TGA_RLE, 75, 70, 32, 1, VIEW_TOP_RIGHT}},
        {"conformance/cbw8.tga", {FORMAT_TGA_RLE, 128, 128, 8, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/ubw8.tga", {FORMAT_TGA, 128, 128, 8, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/ccm8.tga", {FORMAT_TGA_RLE, 128, 128, 8, 0, VIEW_BOTTOM_LEFT}},
        {"conformance/ucm8.tga", {FORMAT_TGA, 128, 128, 8, 0, VIEW_BOTTOM_LEFT}},
        {"conformance/cmap_offset.tga", {FORMAT_TGA, 12, 6, 8, 0, VIEW_TOP_LEFT}},
        {"conformance/ctc24.tga", {FORMAT_TGA_RLE, 128, 128, 24, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/utc16.tga", {FORMAT_TGA, 128, 128, 16, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/utc24.tga", {FORMAT_TGA, 128, 128, 24, 1, VIEW_BOTTOM_LEFT}},
        {"conformance/utc32.tga", {FORMAT_TGA, 128, 128, 32, 1, VIEW_BOTTOM_LEFT}},
    };
    return files;
}

// GIMP's files are named {width}x{height}_{mode}_{origin}_{compression}.tga.
std::optional<Expected> FromGimpName(const std::string& path) {
    static const std::regex pattern(R"(gimp/(\d+)x(\d+)_(l|la|p|rgb|rgba)_(bl|tl)_(raw|rle)\.tga)");
    std::smatch parts;
    if (!std::regex_match(path, parts, pattern)) return std::nullopt;
    const std::string mode = parts[3];
    const std::map<std::string, int32_t> depthOfMode = {
        {"l", 8}, {"la", 16}, {"p", 8}, {"rgb", 24}, {"rgba", 32}};
    // The corpus notes that this one is run-length encoded despite its name.
    const bool runLength = parts[5] == "rle" || path == "gimp/200x32_rgb_tl_raw.tga";
    return Expected{runLength ? FORMAT_TGA_RLE : FORMAT_TGA,
                    std::stoi(parts[1]),
                    std::stoi(parts[2]),
                    depthOfMode.at(mode),
                    mode == "p" ? 0 : 1,
                    parts[4] == "tl" ? VIEW_TOP_LEFT : VIEW_BOTTOM_LEFT};
}

// Rows padded to a multiple of 4 bytes, times the number of rows.
uint32_t PaddedImageBytes(const Expected& e) {
    const uint32_t rowBytes =
        static_cast<uint32_t>(e.width) * static_cast<uint32_t>(e.bitsPerPixel / 8);
    return (rowBytes + 3) / 4 * 4 * static_cast<uint32_t>(e.height);
}

}  // namespace

TEST(CorpusInfo, EveryFileIsDescribedByItsHeader) {
    REQUIRE_CORPUS();
    std::set<std::string> conformanceSeen;
    int gimpFiles = 0;
    for (const std::string& path : CorpusTgaFiles()) {
        SCOPED_TRACE(path);
        std::optional<Expected> expected = FromGimpName(path);
        if (expected) {
            ++gimpFiles;
        } else {
            const auto found = ConformanceFiles().find(path);
            if (found == ConformanceFiles().end()) {
                ADD_FAILURE() << "no expected description for this corpus file";
                continue;
            }
            conformanceSeen.insert(path);
            expected = found->second;
        }
        const InfoAnswer answer = AskInfo(ReadCorpusFile(path));
        ASSERT_EQ(answer.result, RESULT_SUCCESS);
        const Expected& e = *expected;
        EXPECT_TRUE(SameFileInfo(
            answer.info,
            DescribedFileInfo({e.format, e.width, e.height, e.bitsPerPixel, e.colorOrder,
                               e.viewPerspective, PaddedImageBytes(e)})));
        EXPECT_EQ(answer.position, 18);
    }
    EXPECT_GT(gimpFiles, 0);
    for (const auto& entry : ConformanceFiles()) {
        EXPECT_EQ(conformanceSeen.count(entry.first), 1u) << entry.first << " is not in the corpus";
    }
}
