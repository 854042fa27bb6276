// decode and encode over many files, run as a user runs them: outputs that
// are there already (-n), folders (-r), errors only (-q), and on Windows the
// wildcards the tool expands itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/png/png_file.h"
#include "tests/support/host_status_checks.h"
#include "tests/tool/tgatool_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "old";

// A name relative to the test's folder with the system's separators, as the
// tool prints the names it makes.
std::string Native(const std::string& name) {
    return fs::u8path(name).make_preferred().u8string();
}

class TgatoolBatchTest : public TgatoolTest {
protected:
    // Runs the tool in the test's folder.
    Outcome Here(const std::string& arguments) const {
        return Run(InFolder(File("")) + ToolPath() + " " + arguments);
    }

    // Every file below the test's folder, relative to it, with / between
    // folders; standard output and error are left out.
    std::set<std::string> FilesHere() const {
        std::set<std::string> files;
        const fs::path root = fs::u8path(File(""));
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().lexically_relative(root).generic_u8string();
            if (entry.is_regular_file() && name != "stdout" && name != "stderr") {
                files.insert(name);
            }
        }
        return files;
    }

    void PutPng(const std::string& name, const tgahost::RgbaImage& image) const {
        fs::create_directories(fs::u8path(File(name)).parent_path());
        ASSERT_TRUE(Succeeded(tgahost::WritePngFile(File(name), image, {})));
    }

    void PutText(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::u8path(File(name)).parent_path());
        PutBytes(name, Bytes(text.begin(), text.end()));
    }
};

// Each line of err starts with the tool's name and one of starts, in order.
void ExpectLinesStart(const std::string& err, const std::vector<std::string>& starts,
                      const std::string& what) {
    const std::vector<std::string> lines = LinesOf(err);
    ASSERT_EQ(lines.size(), starts.size()) << what << ":\n" << err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("tgatool: " + starts[i], 0), 0u) << what << ": " << lines[i];
    }
}

tgahost::RgbaImage translucent() {
    tgahost::RgbaImage image = OpaqueSample();
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 128;
    return image;
}

}  // namespace

TEST_F(TgatoolBatchTest, NoClobberLeavesWhatIsThereAndCountsItSkipped) {
    PutBytes("a.tga", SmallTga());
    PutBytes("b.tga", SmallTga());
    PutBytes("broken.tga", Bytes(40, 'x'));
    PutPng("x.png", OpaqueSample());
    const struct {
        std::string arguments;
        std::vector<std::string> there;  // outputs there before the run, holding kOld
        int status;
        std::vector<std::string> lines;    // how standard error's lines start
        std::vector<std::string> written;  // the outputs the run writes
    } cases[] = {
        {"decode -n a.tga", {"a.png"}, 0, {"a.png: exists, left as it is"}, {}},
        {"decode -n a.tga", {}, 0, {}, {"a.png"}},
        {"decode a.tga", {"a.png"}, 0, {}, {"a.png"}},
        {"decode -n -j 1 -o out a.tga b.tga",
         {"out/a.png"},
         0,
         {Native("out/a.png") + ": exists, left as it is", "1 converted, 1 skipped, 0 failed, "},
         {"out/b.png"}},
        {"decode -n -j 1 -o out a.tga broken.tga",
         {"out/a.png"},
         1,
         {Native("out/a.png") + ": exists, left as it is",
          "broken.tga: ", "0 converted, 1 skipped, 1 failed, "},
         {}},
        {"encode -n x.png", {"x.tga"}, 0, {"x.tga: exists, left as it is"}, {}},
        {"encode -n x.png y.tga", {"x.tga"}, 0, {}, {"y.tga"}},
    };
    for (const auto& c : cases) {
        for (const char* output : {"a.png", "out", "x.tga", "y.tga"}) fs::remove_all(File(output));
        for (const std::string& name : c.there) PutText(name, kOld);
        const Outcome outcome = Here(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << ": " << outcome.err;
        ExpectLinesStart(outcome.err, c.lines, c.arguments);
        for (const std::string& name : c.there) {
            const bool written = std::count(c.written.begin(), c.written.end(), name) != 0;
            EXPECT_EQ(ReadText(File(name)) == kOld, !written) << c.arguments << ": " << name;
        }
        for (const std::string& name : c.written) {
            EXPECT_GT(ReadText(File(name)).size(), kOld.size()) << c.arguments << ": " << name;
        }
    }
#ifndef _WIN32
    // A device is written, not replaced: -n has nothing to keep there.
    const Outcome device = Here("decode -n a.tga /dev/null");
    EXPECT_EQ(device.status, 0);
    EXPECT_EQ(device.err, "");
#endif
}

TEST_F(TgatoolBatchTest, RecursiveConvertsTheFilesBelowFoldersIntoTheSameTree) {
    PutBytes("single.tga", SmallTga());
    fs::create_directories(File("in/sub/deeper"));
    PutBytes("in/a.tga", SmallTga());
    PutBytes("in/sub/B.TGA", SmallTga());
    PutBytes("in/sub/deeper/c.tga", SmallTga());
    PutText("in/notes.txt", "not a picture");
    PutPng("in/p.png", OpaqueSample());
    fs::create_directory(File("empty"));
#ifndef _WIN32
    // Followed, it would give in/sub/loop/a.tga and the rest again.
    fs::create_directory_symlink("..", File("in/sub/loop"));
#endif
    const std::set<std::string> before = FilesHere();
    const struct {
        std::string arguments;
        std::set<std::string> written;
    } cases[] = {
        {"decode -r -o out in", {"out/a.png", "out/sub/B.png", "out/sub/deeper/c.png"}},
        {"decode -r in single.tga",
         {"in/a.png", "in/sub/B.png", "in/sub/deeper/c.png", "single.png"}},
        {"decode -r -o out in single.tga",
         {"out/a.png", "out/sub/B.png", "out/sub/deeper/c.png", "out/single.png"}},
        {"encode -r -o out in",
         {"out/a.tga", "out/p.tga", "out/sub/B.tga", "out/sub/deeper/c.tga"}},
        // Beside themselves, TGA files would be their own outputs: left out.
        {"encode -r in", {"in/p.tga"}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Here(c.arguments);
        EXPECT_EQ(outcome.status, 0) << c.arguments << ": " << outcome.err;
        std::set<std::string> written;
        for (const std::string& name : FilesHere()) {
            if (before.count(name) == 0) written.insert(name);
        }
        EXPECT_EQ(written, c.written) << c.arguments;
        for (const std::string& name : written) fs::remove(File(name));
        fs::remove_all(File("out"));
    }

    // Each folder's files go in sorted order: here each fails in its turn.
    fs::create_directories(File("bad/sub"));
    for (const char* name : {"bad/b.tga", "bad/a.tga", "bad/sub/c.tga"}) {
        PutText(name, std::string(40, 'x'));
    }
    const Outcome failed = Here("decode -r -j 1 -o out bad");
    EXPECT_EQ(failed.status, 1);
    ExpectLinesStart(failed.err,
                     {Native("bad/a.tga") + ": ", Native("bad/b.tga") + ": ",
                      Native("bad/sub/c.tga") + ": ", "0 converted, 3 failed, "},
                     "bad");

    const Outcome none = Here("decode -r empty");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "tgatool: no files to decode in the folders named\n");
    const Outcome piped = Here("decode -r -");
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "tgatool: -: standard input cannot be read with -r; give IN and OUT\n");
}

TEST_F(TgatoolBatchTest, QuietLeavesErrorsOnly) {
    PutBytes("a.tga", SmallTga());
    PutBytes("broken.tga", Bytes(40, 'x'));
    TgaFile runLength;  // 2 rows of 3 pixels, one packet each
    runLength.imageType = 10;
    runLength.width = 3;
    runLength.height = 2;
    runLength.pixels = {0x82, 1, 2, 3, 0x82, 4, 5, 6};
    PutBytes("rle.tga", runLength.Build());
    PutPng("translucent.png", translucent());
    PutText("out/a.png", kOld);
    const struct {
        std::string arguments;
        std::vector<std::string> lines;  // how standard error's lines start without -q
        std::vector<std::string> quiet;  // and with -q
    } cases[] = {
        {"decode --rows 1:1 rle.tga band.png", {"rle.tga: "}, {}},
        {"encode --depth 24 translucent.png t.tga", {"t.tga: "}, {}},
        {"decode -n -o out a.tga", {Native("out/a.png") + ": exists, left as it is"}, {}},
        {"decode -j 1 -o out2 a.tga broken.tga",
         {"broken.tga: ", "1 converted, 1 failed, "},
         {"broken.tga: "}},
    };
    for (const auto& c : cases) {
        ExpectLinesStart(Here(c.arguments).err, c.lines, c.arguments);
        const std::string quiet = c.arguments.substr(0, 7) + "-q " + c.arguments.substr(7);
        ExpectLinesStart(Here(quiet).err, c.quiet, quiet);
    }
}

#ifndef _WIN32  // script(1) is a Linux program; Wine gives no console to test with
TEST_F(TgatoolBatchTest, QuietShowsNoProgressOnATerminal) {
    if (Run("script --version").status != 0) GTEST_SKIP() << "script(1) is missing";
    PutBytes("a.tga", SmallTga());
    PutBytes("b.tga", SmallTga());
    const std::string command = ToolPath() + " decode -q -j 2 -o " + File("out") + " " +
                                File("a.tga") + " " + File("b.tga");
    const Outcome outcome = Run("script -qec '" + command + "' /dev/null");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(fs::exists(File("out/b.png")));
}
#endif

#ifdef _WIN32
// cmd.exe hands the tool its arguments as typed, wildcards and quotes too.
TEST_F(TgatoolBatchTest, UnquotedWildcardsAreExpandedSortedAndQuotedOnesAreNames) {
    for (const char* name : {"b.tga", "a.tga", "C.TGA", "x.tgax", "sub/d.tga"}) {
        fs::create_directories(fs::u8path(File(name)).parent_path());
        PutBytes(name, SmallTga());
    }
    PutText("notes.txt", "not a picture");

    const Outcome decoded = Here("decode -o out *.tga");
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    ExpectLinesStart(decoded.err, {"3 converted, 0 failed, "}, "*.tga");
    for (const char* name : {"out/a.png", "out/b.png", "out/C.png"}) {
        EXPECT_TRUE(fs::exists(File(name))) << name;
    }
    EXPECT_FALSE(fs::exists(File("out/x.png"))) << "x.tgax is not *.tga";

    const Outcome quoted = Here("decode -o quoted \"*.tga\"");
    EXPECT_EQ(quoted.status, 1);
    ExpectLinesStart(quoted.err, {"*.tga: cannot be opened"}, "\"*.tga\"");

    // In the order given, each pattern's matches sorted in any case; a
    // pattern that matches nothing stays, and fails as a name would.
    const Outcome listed = Here("info -s ?.tga \"sub\"\\*.tga *.xyz");
    EXPECT_EQ(listed.status, 1);
    const std::vector<std::string> lines = LinesOf(listed.out);
    ASSERT_EQ(lines.size(), 4u) << listed.out;
    const char* const names[] = {"a.tga: ", "b.tga: ", "C.TGA: ", "sub\\d.tga: "};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(names[i], 0), 0u) << lines[i];
    }
    ExpectLinesStart(listed.err, {"*.xyz: cannot be opened"}, "*.xyz");
}
#endif
