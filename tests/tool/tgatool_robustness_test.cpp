// tgatool where a run meets the world: pictures no file holds, outputs that
// cannot be written, files past what the module's routines reach, special
// targets, the file size limit and signals. Each case is one command run by
// the shell in a folder of its own, with what must exist afterwards; the
// signal cases stop the tool once its temporary file is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/png/png_file.h"
#include "tests/support/host_status_checks.h"
#include "tests/tool/tgatool_fixture.h"

using namespace tgahost;

namespace fs = std::filesystem;

namespace {

// A bottom-left 24-bit file of width x height, its pixels noise when asked
// (noise keeps zlib busy), else a flat grey.
Bytes TrueColourTga(uint16_t width, uint16_t height, bool noise = false) {
    TgaFile file;
    file.width = width;
    file.height = height;
    file.pixels = Bytes(std::size_t{width} * height * 3, 0x80);
    uint32_t state = 1;
    for (uint8_t& byte : file.pixels) {
        if (!noise) break;
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return file.Build();
}

// Runs the tool in the background and, once its temporary file for out.png
// is there, sends it the signal; the shell's status is then the tool's, and
// the shell's own word on a killed job goes nowhere.
std::string StoppedBy(const std::string& signal) {
    return "$T decode --png-level 9 ../noise.tga out.png & tool=$!; "
           "while kill -0 $tool 2>/dev/null && ! ls -a | grep -q '^\\.out\\.png\\.tgatool-'; do :; "
           "done; kill -" +
           signal + " $tool; wait $tool 2>/dev/null";
}

// The temporary files in a folder, by name.
std::vector<std::string> TemporaryFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
    }
    return found;
}

}  // namespace

TEST_F(TgatoolTest, EveryWayOutSaysWhatWentWrongAndLeavesNothingBehind) {
    PutBytes("small.tga", SmallTga());
    PutBytes("noise.tga", TrueColourTga(2048, 1024, true));
    PutBytes("zero-wide.tga", TrueColourTga(0, 1));
    PutBytes("zero-high.tga", TrueColourTga(1, 0));
    RgbaImage wide;
    ASSERT_TRUE(ResizeRgbaImage(wide, 65536, 1));
    ASSERT_TRUE(Succeeded(WritePngFile(File("wide.png"), wide, {})));
    // Sparse files the size of the module's 32-bit reach and beyond.
    for (const uint64_t size : {uint64_t{1} << 31, uint64_t{1} << 32, (uint64_t{1} << 32) + 21}) {
        const std::string name = "huge-" + std::to_string(size) + ".tga";
        PutBytes(name, SmallTga());
        fs::resize_file(File(name), size);
    }
    const std::string beyondReach = " more than the 2147483647 the module's I/O routines can reach";
    const std::string full =
        "tgatool: standard output: cannot be written: No space left on device\n";

    const struct {
        std::string command;  // run by the shell in the case's folder, $T the tool
        int status;
        std::string message;               // all of standard error
        std::vector<std::string> present;  // files the case's folder then holds
        std::string leftover;              // the one temporary file left, or ""
        std::string picture = "";          // a PNG file then there holding small.tga's picture
    } cases[] = {
        {"$T info ../small.tga >/dev/full", 1, full, {}, ""},
        {"$T info --json ../small.tga >/dev/full", 1, full, {}, ""},
        {"$T check ../small.tga >/dev/full", 1, full, {}, ""},
        // A picture lost on its way out is told once, in the same words.
        {"$T decode ../small.tga - >/dev/full", 1, full, {}, ""},
        {"$T encode ../small.tga - >/dev/full",
         1,
         "tgatool: standard output: cannot be written: No space left on device "
         "(-5 RESULT_WRITE_FAILED)\n",
         {},
         ""},
        {"$T encode --depth 8 ../zero-wide.tga out.tga",
         1,
         "tgatool: ../zero-wide.tga: a 0 x 1 picture has no pixels (-9 RESULT_BAD_FORMAT)\n",
         {},
         ""},
        {"$T decode ../zero-high.tga out.png",
         1,
         "tgatool: ../zero-high.tga: a 1 x 0 picture has no pixels (-9 RESULT_BAD_FORMAT)\n",
         {},
         ""},
        {"$T encode ../wide.png out.tga",
         1,
         "tgatool: out.tga: a 65536 x 1 picture does not fit a TGA file, which holds at most 65535 "
         "pixels a side (-13 RESULT_BAD_PARAMETER)\n",
         {},
         ""},
        {"$T info ../huge-2147483648.tga",
         1,
         "tgatool: ../huge-2147483648.tga: holds 2147483648 bytes," + beyondReach +
             " (-7 RESULT_READ_FAILED)\n",
         {},
         ""},
        {"$T info --json ../huge-4294967296.tga >/dev/null",
         1,
         "tgatool: ../huge-4294967296.tga: holds 4294967296 bytes," + beyondReach +
             " (-7 RESULT_READ_FAILED)\n",
         {},
         ""},
        {"$T decode ../huge-4294967317.tga out.png",
         1,
         "tgatool: ../huge-4294967317.tga: holds 4294967317 bytes," + beyondReach +
             " (-7 RESULT_READ_FAILED)\n",
         {},
         ""},
        {"ulimit -f 1; $T decode ../noise.tga out.png",
         1,
         "tgatool: out.png: File too large\n",
         {},
         ""},
        {"$T decode ../small.tga /dev/null", 0, "", {}, ""},
        {"mkfifo out.png; cat out.png >got.png & $T decode ../small.tga out.png; wait",
         0,
         "",
         {"out.png"},
         "",
         "got.png"},
        {"$T decode --no-sync ../small.tga out.png", 0, "", {}, "", "out.png"},
        // A name's line break and terminal escape are shown escaped, in one line.
        {"$T decode \"$(printf 'a\\nb\\033[2J.tga')\" out.png",
         1,
         "tgatool: a\\x0ab\\x1b[2J.tga: cannot be opened (-10 RESULT_OPEN_FAILED)\n",
         {},
         ""},
        {StoppedBy("INT"), 130, "", {}, ""},
        {StoppedBy("TERM"), 143, "", {}, ""},
        {StoppedBy("HUP"), 129, "", {}, ""},
        // Nothing catches SIGKILL: what is left says whose it is.
        {StoppedBy("KILL"), 137, "", {}, ".out.png.tgatool-"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string folder = File("case" + std::to_string(index++));
        fs::create_directory(folder);
        const Outcome outcome =
            Run("cd " + folder + " && T=" + ToolPath() + " && { " + c.command + "; }");
        EXPECT_EQ(outcome.status, c.status) << c.command << ": " << outcome.err;
        EXPECT_EQ(outcome.err, c.message) << c.command;
        for (const std::string& name : c.present) {
            EXPECT_TRUE(fs::exists(folder + "/" + name)) << c.command << ": " << name;
        }
        if (!c.picture.empty()) {
            const RgbaImage written = Png(folder + "/" + c.picture);
            EXPECT_EQ(written.width, 3) << c.command;
            EXPECT_EQ(written.height, 2) << c.command;
        }
        const std::vector<std::string> temporary = TemporaryFilesIn(folder);
        if (c.leftover.empty()) {
            EXPECT_TRUE(temporary.empty()) << c.command << ": " << temporary.front();
        } else {
            ASSERT_EQ(temporary.size(), 1u) << c.command;
            EXPECT_EQ(temporary.front().rfind(c.leftover, 0), 0u) << temporary.front();
        }
        if (c.present.empty() && c.leftover.empty() && c.picture.empty()) {
            EXPECT_TRUE(fs::is_empty(folder)) << c.command << " left files it should not";
        }
    }
}
