// tgatool where a run meets the world: pictures no file holds, outputs that
// cannot be written, files past what the module's routines reach, special
// targets, the file size limit, signals and a limit on threads. Each case is one command run by
// the shell in a folder of its own, with what must exist afterwards; the
// signal cases stop the tool once its temporary file is there.
#include <gtest/gtest.h>
#include <unistd.h>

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
    PutBytes("locked.tga", SmallTga());
    // Root may open any file: a user of no account is refused as anyone would be.
    const std::string as =
        geteuid() == 0 ? "setpriv --reuid=54321 --regid=54321 --clear-groups " : "";
    const std::string full =
        "tgatool: standard output: cannot be written: no space left on the device "
        "(-5 RESULT_WRITE_FAILED)\n";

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
        // A picture lost on its way out is reported once, in the same words.
        {"$T decode ../small.tga - >/dev/full", 1, full, {}, ""},
        {"$T encode ../small.tga - >/dev/full", 1, full, {}, ""},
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
         "tgatool: out.png: file too large (-5 RESULT_WRITE_FAILED)\n",
         {},
         ""},
        // The module's writes go through the host's routines, which keep the reason.
        {"ulimit -f 1; $T encode ../noise.tga out.tga",
         1,
         "tgatool: out.tga: fltSave: write failed: file too large (-5 RESULT_WRITE_FAILED)\n",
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
        // A named pipe is read once, whole, by every command, as standard input is.
        {"mkfifo in.tga; $T check ../small.tga | sed 's|\\.\\./small\\.tga|in.tga|' >expected; "
         "for i in 1 2 3 4 5 6 7 8 9 10; do timeout 10 cat ../small.tga >in.tga & "
         "timeout 10 $T check in.tga >got; wait; cmp -s got expected || exit 1; done",
         0,
         "",
         {"in.tga", "expected", "got"},
         ""},
        {"mkfifo in.tga; timeout 10 cat ../small.tga >in.tga & timeout 10 $T decode in.tga "
         "out.png; wait",
         0,
         "",
         {"in.tga"},
         "",
         "out.png"},
        // A name's line break and terminal escape are shown escaped, in one line.
        {"$T decode \"$(printf 'a\\nb\\033[2J.tga')\" out.png",
         1,
         "tgatool: a\\x0ab\\x1b[2J.tga: cannot be opened: no such file (-10 RESULT_OPEN_FAILED)\n",
         {},
         ""},
        // The system's reason, then the code.
        {"chmod 000 ../locked.tga; " + as + "$T decode ../locked.tga out.png",
         1,
         "tgatool: ../locked.tga: cannot be opened: permission denied (-10 RESULT_OPEN_FAILED)\n",
         {},
         ""},
        {"chmod a-w .; " + as + "$T decode - out.png <../small.tga; s=$?; chmod u+w .; exit $s",
         1,
         "tgatool: out.png: cannot create a temporary file beside it: permission denied (-14 "
         "RESULT_CREATE_FAILED)\n",
         {},
         ""},
        {"ln -s b.png a.png; ln -s a.png b.png; $T decode ../small.tga a.png; s=$?; rm a.png "
         "b.png; "
         "exit $s",
         1,
         "tgatool: a.png: too many symbolic links (-14 RESULT_CREATE_FAILED)\n",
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

// A user limited to a few threads at once (RLIMIT_NPROC counts every thread
// of theirs): the batch runs on those it could start and says so in one line.
TEST_F(TgatoolTest, ABatchOnMoreThreadsThanTheSystemGivesRunsOnThoseItGets) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "not root: cannot run the tool as a user of its own with few threads";
    }
    constexpr int kFiles = 24;
    fs::permissions(File(""), fs::perms(0777));
    std::string inputs;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = std::to_string(i) + ".tga";
        PutBytes(name, SmallTga());
        inputs += " " + name;
    }
    const Outcome outcome = Run(InFolder(File("")) +
                                "setpriv --reuid=54321 --regid=54321 --clear-groups prlimit "
                                "--nproc=4 " +
                                ToolPath() + " decode -j 16 -o out" + inputs);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = LinesOf(outcome.err);
    ASSERT_EQ(lines.size(), 2u) << outcome.err;
    EXPECT_EQ(lines[0].rfind("tgatool: -j 16: only ", 0), 0u) << lines[0];
    EXPECT_TRUE(Contains(lines[0], " of 16 threads could be started; they did every file"))
        << lines[0];
    EXPECT_EQ(lines[1].rfind("tgatool: 24 converted, 0 failed", 0), 0u) << lines[1];
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(Png(File("out/" + std::to_string(i) + ".png")).width, 3) << i;
    }
    EXPECT_TRUE(TemporaryFilesIn(File("out")).empty());
}
