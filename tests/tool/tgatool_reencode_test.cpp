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
    // What info --json says of each file, in their order.
    std::vector<Kind> KindsOf(const std::vector<std::string>& files) const {
        std::string arguments;
        for (const std::string& file : files) arguments += " " + file;
        const Outcome info = Tool("info --json" + arguments);
        std::vector<Kind> kinds;
        for (const std::string& line : LinesOf(info.out)) {
            const nlohmann::json header = nlohmann::json::parse(line)["header"];
            kinds.push_back({header["imageType"], header["pixelDepth"],
                             header["imageDescriptor"].get<int>() & 0x30});
        }
        EXPECT_EQ(kinds.size(), files.size()) << info.err;
        return kinds;
    }

    std::vector<std::string> inputs_;
};

}  // namespace

TEST_F(TgatoolReencodeTest, EncodeKeepsEachTgaFilesKindAndPicture) {
    ASSERT_TRUE(Succeeded(WritePngFile(File("opaque.png"), OpaqueSample(), {})));
    ASSERT_TRUE(Succeeded(WritePngFile(File("translucent.png"), translucentSample(), {})));
    for (const int depth : {8, 16, 24, 32}) {
        for (const char* compression : {"--raw", "--rle"}) {
            for (const char* origin : {"bottom-left", "top-left", "bottom-right", "top-right"}) {
                const std::string name =
                    "variant_" + std::to_string(depth) + compression + "_" + origin + ".tga";
                const Outcome written =
                    Tool("encode --no-sync --depth " + std::to_string(depth) + " " + compression +
                         " --origin " + origin + " " +
                         File(depth == 32 ? "translucent.png" : "opaque.png") + " " + File(name));
                ASSERT_EQ(written.status, 0) << name << ": " << written.err;
                inputs_.push_back(File(name));
            }
        }
    }
    PutBytes("grey8.tga", greyTga(false));
    PutBytes("grey8_rle.tga", greyTga(true));
    PutBytes("fifteen.tga", FifteenBitTga());
    inputs_.insert(inputs_.end(), {File("grey8.tga"), File("grey8_rle.tga"), File("fifteen.tga")});
    for (const AlphaTableRow& row : ReadAlphaTable()) {
        for (const int bits : kAlphaTableDepths) {
            PutBytes(row.Name(bits) + ".tga", row.File(bits));
            inputs_.push_back(File(row.Name(bits) + ".tga"));
        }
    }
    if (!CorpusDirectory().empty()) {
        for (const std::string& name : CorpusTgaFiles()) inputs_.push_back(Corpus(name));
    } else {
        EXPECT_FALSE(Required("CI")) << "the TGA corpus is missing";
    }

    std::string arguments;
    for (const std::string& input : inputs_) arguments += " " + input;
    const Outcome encoded = Tool("encode --no-sync -o " + File("again") + arguments);
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_FALSE(Contains(encoded.err, "alpha dropped")) << encoded.err;
    std::vector<std::string> outputs;
    std::string outputArguments;
    for (const std::string& input : inputs_) {
        const std::string stem = std::filesystem::u8path(input).stem().u8string();
        outputs.push_back(File("again/" + stem + ".tga"));
        outputArguments += " " + outputs.back();
    }
    ASSERT_EQ(Tool("decode --no-sync -o " + File("before") + arguments).status, 0);
    ASSERT_EQ(Tool("decode --no-sync -o " + File("after") + outputArguments).status, 0);
    const std::vector<Kind> before = KindsOf(inputs_), after = KindsOf(outputs);
    for (std::size_t i = 0; i < inputs_.size() && i < before.size() && i < after.size(); ++i) {
        const std::string stem = std::filesystem::u8path(inputs_[i]).stem().u8string();
        SCOPED_TRACE(stem);
        Kind expected = before[i];
        if (expected.pixelDepth == 15) expected.pixelDepth = 16;  // the depth fltSave writes
        EXPECT_EQ(after[i], expected);
        EXPECT_EQ(Png(File("after/" + stem + ".png")).pixels,
                  Png(File("before/" + stem + ".png")).pixels);
    }
}
