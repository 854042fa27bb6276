// tgatool check from the outside: verdict lines, the summary and the exit
// status, folders walked on several threads in argument order, and --json
// read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tool/tgatool_fixture.h"

namespace {

// A file with 1 of its 2 rows: an error.
Bytes truncatedTga() {
    Bytes bytes = SmallTga();
    bytes.resize(bytes.size() - 4);
    return bytes;
}

// A file with 3 bytes behind its pixels: a note.
Bytes trailedTga() {
    return Join({SmallTga(), {1, 2, 3}});
}

// A run-length file whose one packet crosses the end of its first row: a warning.
Bytes crossingTga() {
    TgaFile file;
    file.imageType = 10;
    file.width = 2;
    file.height = 2;
    file.pixels = {0x83, 1, 2, 3};
    return file.Build();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

class TgatoolCheckTest : public TgatoolTest {
protected:
    // A folder of every kind of result, some in a folder below and one with
    // an upper-case name; files of other names are passed over.
    std::vector<std::string> PutFolder() const {
        std::filesystem::create_directories(File("folder/deeper"));
        PutBytes("folder/a.tga", SmallTga());
        PutBytes("folder/b.tga", truncatedTga());
        PutBytes("folder/c.TGA", crossingTga());
        PutBytes("folder/notes.txt", trailedTga());
        std::vector<std::string> files = {File("folder/a.tga"), File("folder/b.tga"),
                                          File("folder/c.TGA")};
        for (int i = 0; i < 9; ++i) {
            const std::string name = "folder/deeper/" + std::to_string(i) + ".tga";
            PutBytes(name, i % 2 ? trailedTga() : SmallTga());
            files.push_back(File(name));
        }
        return files;
    }
};

TEST_F(TgatoolCheckTest, EachFileGetsItsFindingsThenItsVerdict) {
    PutBytes("small.tga", SmallTga());
    PutBytes("cut.tga", truncatedTga());
    const Outcome clean = Tool("check " + File("small.tga"));
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, File("small.tga") + ": ok\n");

    const Outcome cut = Tool("check " + File("cut.tga"));
    EXPECT_EQ(cut.status, 1);
    const std::vector<std::string> lines = LinesOf(cut.out);
    ASSERT_EQ(lines.size(), 2u) << cut.out;
    EXPECT_EQ(lines[0].rfind(File("cut.tga") + ": error data-truncated: the file ends at byte ", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1], File("cut.tga") + ": errors");
}

TEST_F(TgatoolCheckTest, StandardInputIsCheckedAsAFile) {
    PutBytes("crossing.tga", crossingTga());
    const Outcome piped = Run(ToolPath() + " check - <" + File("crossing.tga"));
    EXPECT_EQ(piped.status, 0) << piped.err;
    const Outcome named = Tool("check " + File("crossing.tga"));
    EXPECT_EQ(piped.out, replaced(named.out, File("crossing.tga"), "-"));
}

#ifndef _WIN32  // Windows names hold no line breaks
TEST_F(TgatoolCheckTest, ANamesLineBreakAndTerminalEscapeAreShownEscaped) {
    const Outcome outcome =
        Run(InFolder(File("")) + ToolPath() + " check \"$(printf 'a\\nb\\033[2J.tga')\"");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    const std::vector<std::string> lines = LinesOf(outcome.out);
    ASSERT_EQ(lines.size(), 2u) << outcome.out;
    EXPECT_EQ(lines[0].rfind("a\\x0ab\\x1b[2J.tga: error cannot-open: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "a\\x0ab\\x1b[2J.tga: errors");
}
#endif

#ifndef _WIN32  // script(1) is a Linux program; Wine gives no console to test with
// On one terminal for both outputs the results are not broken by a progress
// line; with the results in a file, standard error shows it.
TEST_F(TgatoolCheckTest, ProgressStaysOffTheTerminalTheResultsGoTo) {
    if (Run("script --version").status != 0) GTEST_SKIP() << "script(1) is missing";
    PutFolder();
    const std::string check = ToolPath() + " check -j 2 -r " + File("folder");
    const Outcome shared = Run("script -qec '" + check + "' /dev/null");
    EXPECT_FALSE(Contains(shared.out, " done, ")) << shared.out;
    EXPECT_TRUE(Contains(shared.out, "12 files: ")) << shared.out;
    const Outcome apart = Run("script -qec '" + check + " >" + File("results") + "' /dev/null");
    EXPECT_TRUE(Contains(apart.out, "12/12 done, ")) << apart.out;
}
#endif

TEST_F(TgatoolCheckTest, ExitStatusFollowsErrorsAndWithStrictWarnings) {
    PutBytes("trailed.tga", trailedTga());
    PutBytes("crossing.tga", crossingTga());
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"check trailed.tga", 0},
        {"check --strict trailed.tga", 0},
        {"check crossing.tga", 0},
        {"check --strict crossing.tga", 1},
        {"check missing.tga", 1},
        {"check", 2},
        {"check -j 0 trailed.tga", 2},
        {"check --bogus trailed.tga", 2},
        {"check " /* a folder without -r */ ".", 1},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(InFolder(File("")) + ToolPath() + " " + c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.out << outcome.err;
    }
}

TEST_F(TgatoolCheckTest, FolderOnEightThreadsGivesTheSingleRunsInOrder) {
    const std::vector<std::string> files = PutFolder();
    std::string singly;
    for (const std::string& file : files) singly += Tool("check " + file).out;
    const Outcome batch = Tool("check -r -j 8 " + File("folder"));
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_EQ(batch.out, singly + "12 files: 6 ok, 4 with notes, 1 with warnings, 1 with errors\n");
}

TEST_F(TgatoolCheckTest, JsonReadsBackAsOneObjectPerFile) {
    const std::vector<std::string> files = PutFolder();
    const Outcome outcome = Tool("check --json -r -j 4 " + File("folder"));
    const std::vector<std::string> lines = LinesOf(outcome.out);
    ASSERT_EQ(lines.size(), files.size()) << outcome.out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const nlohmann::json object = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(object["file"], files[i]);
        const Outcome text = Tool("check " + files[i]);
        const std::vector<std::string> textLines = LinesOf(text.out);
        EXPECT_EQ(textLines.back(), files[i] + ": " + object["verdict"].get<std::string>());
        ASSERT_EQ(object["findings"].size(), textLines.size() - 1) << lines[i];
        for (std::size_t f = 0; f < object["findings"].size(); ++f) {
            const nlohmann::json& finding = object["findings"][f];
            EXPECT_EQ(textLines[f], files[i] + ": " + finding["severity"].get<std::string>() + " " +
                                        finding["code"].get<std::string>() + ": " +
                                        finding["message"].get<std::string>());
        }
    }
    const nlohmann::json cut = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(cut["verdict"], "errors");
    EXPECT_EQ(cut["findings"][0]["code"], "data-truncated");
    EXPECT_EQ(cut["findings"][0]["row"], 1);
    EXPECT_TRUE(cut["findings"][0]["offset"].is_number());
}

}  // namespace
