// The crafted alpha table (tests/data/alpha_table.txt) through the tool:
// decode under each --alpha choice, info's alpha line and check's findings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/alpha_table.h"
#include "tests/tool/tgatool_fixture.h"

using namespace tgahost;

namespace {

// One table row at one depth, as SetUp wrote it. row points into the fixture's rows_, so it holds
// only while that vector lives and does not grow.
struct CraftedFile {
    const AlphaTableRow* row;
    int bitsPerPixel;
};

class TgatoolAlphaTest : public TgatoolTest {
protected:
    void SetUp() override {
        // Filled before the loop takes pointers to its rows: a row added later could move the
        // others and leave the pointers in files_ dangling.
        rows_ = ReadAlphaTable();
        for (const AlphaTableRow& row : rows_) {
            for (const int bits : kAlphaTableDepths) {
                PutBytes(row.Name(bits) + ".tga", row.File(bits));
                files_.push_back({&row, bits});
                // The names here and files_ grow in step, so the tool's results, in argument
                // order, can be matched to files_ by index.
                arguments_ += " " + row.Name(bits) + ".tga";
            }
        }
    }

    // One JSON object a line, one line a crafted file, in their order.
    std::vector<nlohmann::json> JsonLines(const std::string& command) const {
        const Outcome outcome = ToolHere(command + " --json" + arguments_);
        EXPECT_EQ(outcome.err, "");
        std::vector<nlohmann::json> objects;
        for (const std::string& line : LinesOf(outcome.out)) {
            objects.push_back(nlohmann::json::parse(line));
        }
        // ASSERT_EQ needs a function returning void, so a wrong count is only recorded here and
        // the callers bound their loops by both sizes.
        EXPECT_EQ(objects.size(), files_.size());
        return objects;
    }

    std::vector<AlphaTableRow> rows_;
    std::vector<CraftedFile> files_;
    std::string arguments_;  // every crafted file's name, each behind a space
};

}  // namespace

TEST_F(TgatoolAlphaTest, DecodeShowsEachFileAsTheTableSaysForEachChoice) {
    for (const char* choice : {"auto", "declared", "keep", "opaque", ""}) {
        // A choice without characters means no --alpha at all, and such a run must give what auto
        // gives. keep, for example, turns into the folder decoded_keep and the option --alpha
        // keep.
        const std::string asked = *choice == '\0' ? "auto" : choice;
        // Each choice has its own folder, so a picture left by one run cannot pass for another's.
        const std::string folder = std::string("decoded_") + choice;
        const std::string alpha = *choice == '\0' ? "" : std::string(" --alpha ") + choice;
        const Outcome decoded = ToolHere("decode --no-sync" + alpha + " -o " + folder + arguments_);
        ASSERT_EQ(decoded.status, 0) << choice << ": " << decoded.err;
        for (const CraftedFile& file : files_) {
            const std::string name = file.row->Name(file.bitsPerPixel);
            const RgbaImage picture = Png(File(folder + "/" + name + ".png"));
            EXPECT_EQ(Bytes(picture.pixels.begin(), picture.pixels.end()), file.row->Picture(asked))
                << name << " under --alpha " << asked;
            // Alpha that auto shows, made opaque by the choice, is warned of.
            const bool dropped =
                file.row->alpha == "varying" && file.row->shown.at(asked) == AlphaShown::Opaque;
            // Compared as two truths, so a warning too many fails as well as one missing: a
            // varying row shown opaque needs it, and other rows must not have it.
            EXPECT_EQ(Contains(decoded.err, name + ".tga: alpha dropped"), dropped)
                << name << " under --alpha " << asked << ":\n"
                << decoded.err;
        }
    }
}

// info tells what auto does, and names --alpha declared where the file's
// own fields would show the picture opaque.
TEST_F(TgatoolAlphaTest, InfoSaysWhatDecodeDoesAndWhereTheFileSaysOtherwise) {
    const std::vector<nlohmann::json> objects = JsonLines("info");
    for (std::size_t i = 0; i < objects.size() && i < files_.size(); ++i) {
        const AlphaTableRow& row = *files_[i].row;
        const std::string alpha = objects[i]["alpha"];
        SCOPED_TRACE(row.Name(files_[i].bitsPerPixel) + ": " + alpha);
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the phrase.
        EXPECT_EQ(alpha.rfind(files_[i].bitsPerPixel == 32 ? "the 4th byte" : "the 2nd byte", 0),
                  0u);
        EXPECT_TRUE(Contains(alpha, "opaque if it is 0 in every pixel"));
        EXPECT_EQ(Contains(alpha, "premultiplied"), row.shown.at("keep") == AlphaShown::Straight);
        EXPECT_EQ(Contains(alpha, "--alpha declared shows the picture opaque"),
                  row.shown.at("declared") == AlphaShown::Opaque);
        EXPECT_EQ(objects[i]["decodable"], true);
    }
}

TEST_F(TgatoolAlphaTest, CheckReportsWhatTheReadersWillDifferOn) {
    const std::vector<nlohmann::json> objects = JsonLines("check");
    for (std::size_t i = 0; i < objects.size() && i < files_.size(); ++i) {
        std::set<std::string> codes;
        for (const nlohmann::json& finding : objects[i]["findings"]) codes.insert(finding["code"]);
        // A set drops order and repeats, so a code found twice counts once. The expected codes
        // belong to the row, so its depths must agree.
        EXPECT_EQ(codes, files_[i].row->checkCodes) << files_[i].row->Name(files_[i].bitsPerPixel);
    }
}
