// TGA to TGA changes nothing it need not: over the corpus, the variants the
// tool writes from a PNG, and crafted grey, 15-bit and alpha files, encode
// without options keeps each file's kind, depth, compression, origin and
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/png/png_file.h"
#include "tests/support/alpha_table.h"
#include "tests/support/corpus_files.h"
#include "tests/support/host_status_checks.h"
#include "tests/tool/tgatool_fixture.h"

using namespace tgahost;

namespace {

// 24 x 10 pixels of 240 colours, alpha from 0 up.
RgbaImage translucentSample() {
    RgbaImage image = OpaqueSample();
    for (std::size_t pixel = 0; pixel < image.pixels.size() / 4; ++pixel) {
        image.pixels[4 * pixel + 3] = static_cast<uint8_t>(pixel);
    }
    return image;
}

// A 3 x 2 grey file of 8 bits, raw or run-length, bottom-left.
Bytes greyTga(bool runLength) {
    TgaFile file;
    file.imageType = runLength ? TGA_TYPE_GREY_RLE : TGA_TYPE_GREY;
    file.width = 3;
    file.height = 2;
    file.pixelDepth = 8;
    file.pixels = runLength ? Bytes{0x82, 90, 0x02, 0, 128, 255} : Bytes{90, 90, 90, 0, 128, 255};
    return file.Build();
}

// The fields of info --json that say what kind of file it is.
struct Kind {
    int imageType;
    int pixelDepth;
    int origin;  // descriptor bits 4 and 5
    bool operator==(const Kind& other) const {
        return imageType == other.imageType && pixelDepth == other.pixelDepth &&
               origin == other.origin;
    }
};

std::ostream& operator<<(std::ostream& out, const Kind& kind) {
    return out << "type " << kind.imageType << ", " << kind.pixelDepth << " bits, origin bits "
               << kind.origin;
}

class TgatoolReencodeTest : public TgatoolTest {
protected:
    // Puts a file in the test's directory by the name its stem gives.
    void PutInput(const std::string& stem, const Bytes& bytes) {
        PutBytes(stem + ".tga", bytes);
        stems_.push_back(stem);
    }

    // " FOLDER/STEM.tga" for each input, FOLDER/ left out when empty.
    std::string Arguments(const std::string& folder) const {
        std::string arguments;
        for (const std::string& stem : stems_) {
            arguments += " " + (folder.empty() ? "" : folder + "/") + stem + ".tga";
        }
        return arguments;
    }

    // What info --json says of each input, or of its output in folder, in their order.
    std::vector<Kind> KindsOf(const std::string& folder) const {
        const Outcome info = ToolHere("info --json" + Arguments(folder));
        std::vector<Kind> kinds;
        for (const std::string& line : LinesOf(info.out)) {
            const nlohmann::json header = nlohmann::json::parse(line)["header"];
            kinds.push_back({header["imageType"], header["pixelDepth"],
                             header["imageDescriptor"].get<int>() & 0x30});
        }
        EXPECT_EQ(kinds.size(), stems_.size()) << info.err;
        return kinds;
    }

    std::vector<std::string> stems_;
};

}  // namespace

TEST_F(TgatoolReencodeTest, EncodeKeepsEachTgaFilesKindAndPicture) {
    ASSERT_TRUE(Succeeded(WritePngFile(File("opaque.png"), OpaqueSample(), {})));
    ASSERT_TRUE(Succeeded(WritePngFile(File("translucent.png"), translucentSample(), {})));
    for (const int depth : {8, 16, 24, 32}) {
        for (const char* compression : {"--raw", "--rle"}) {
            for (const char* origin : {"bottom-left", "top-left", "bottom-right", "top-right"}) {
                const std::string stem =
                    "variant_" + std::to_string(depth) + compression + "_" + origin;
                const Outcome written = ToolHere(
                    "encode --no-sync --depth " + std::to_string(depth) + " " + compression +
                    " --origin " + origin + " " + (depth == 32 ? "translucent.png" : "opaque.png") +
                    " " + stem + ".tga");
                ASSERT_EQ(written.status, 0) << stem << ": " << written.err;
                stems_.push_back(stem);
            }
        }
    }
    PutInput("grey8", greyTga(false));
    PutInput("grey8_rle", greyTga(true));
    PutInput("fifteen", FifteenBitTga());
    for (const AlphaTableRow& row : ReadAlphaTable()) {
        for (const int bits : kAlphaTableDepths) PutInput(row.Name(bits), row.File(bits));
    }
    if (!CorpusDirectory().empty()) {
        for (const std::string& name : CorpusTgaFiles()) {
            PutInput(std::filesystem::u8path(name).stem().u8string(), ReadCorpusFile(name));
        }
    } else {
        EXPECT_FALSE(Required("CI")) << "the TGA corpus is missing";
    }

    const Outcome encoded = ToolHere("encode --no-sync -o again" + Arguments(""));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_FALSE(Contains(encoded.err, "alpha dropped")) << encoded.err;
    ASSERT_EQ(ToolHere("decode --no-sync -o before" + Arguments("")).status, 0);
    ASSERT_EQ(ToolHere("decode --no-sync -o after" + Arguments("again")).status, 0);
    const std::vector<Kind> before = KindsOf(""), after = KindsOf("again");
    for (std::size_t i = 0; i < stems_.size() && i < before.size() && i < after.size(); ++i) {
        const std::string& stem = stems_[i];
        SCOPED_TRACE(stem);
        Kind expected = before[i];
        if (expected.pixelDepth == 15) expected.pixelDepth = 16;  // the depth fltSave writes
        EXPECT_EQ(after[i], expected);
        EXPECT_EQ(Png(File("after/" + stem + ".png")).pixels,
                  Png(File("before/" + stem + ".png")).pixels);
    }
}
