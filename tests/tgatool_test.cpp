// tgatool from the outside (native build only, like the tool): what `info`
// prints, one clear line and a non-zero status for every kind of bad input,
// and TGA files that `encode` writes read by Pillow as the same picture.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/png_file.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

namespace {

namespace fs = std::filesystem;

// Looks for the tool in the folder of the running test program, so both must be built into one
// directory. readlink writes no terminating zero, hence the explicit length; if it fails, the path
// is empty and the bare name "tgatool" is left.
std::string ToolPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(std::string(self, length > 0 ? static_cast<size_t>(length) : 0))
               .replace_filename("tgatool")
               .string();
}

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Outcome {
    int status;  // the exit status, or -1 when the tool did not exit by itself
    std::string out;
    std::string err;
};

// gtest makes a new fixture object for each test, so no test sees another's files, and the
// directory goes when the object does.
class TgatoolTest : public testing::Test {
protected:
    std::string File(const std::string& name) const { return directory_.File(name); }

    // The stream is closed on return, so a tool started afterwards finds all the bytes in the
    // file.
    void PutBytes(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs `command` through the shell with both outputs caught.
    Outcome Run(const std::string& command) const {
        // The redirections bind to the last command of a list, so callers pass a single command.
        // Paths are not quoted and must hold no spaces or shell characters. Each run overwrites
        // the outputs of the one before.
        const std::string full = command + " >" + File("stdout") + " 2>" + File("stderr");
        const int raw = std::system(full.c_str());
        // system gives a wait status, not the exit code: on Linux an exit code of 2 arrives as
        // 512, and WEXITSTATUS unpacks it.
        const int status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return Outcome{status, ReadText(File("stdout")), ReadText(File("stderr"))};
    }
    Outcome Tool(const std::string& arguments) const { return Run(ToolPath() + " " + arguments); }

    TemporaryDirectory directory_;
};

// A 3 x 2 top-left 24-bit file.
Bytes SmallTga() {
    TgaFile file;
    file.imageType = 2;
    file.width = 3;
    file.height = 2;
    file.pixelDepth = 24;
    file.imageDescriptor = 0x20;
    // 3 x 2 pixels of 3 bytes each make 18; the tests that cut or describe the file count on it.
    file.pixels = Bytes(18, 0x40);
    return file.Build();
}

// 24 x 10 opaque pixels of 240 colours: every depth can hold them.
RgbaImage OpaqueSample() {
    RgbaImage image;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns an image.
    EXPECT_TRUE(ResizeRgbaImage(image, 24, 10));
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* p = image.Row(y) + 4 * x;
            // The first channel differs in each column and the second in each row, so no two
            // pixels are alike. Nothing wraps: the first two end at 23 * 11 = 253 and 9 * 25 =
            // 225, and the third falls no lower than 200 - 69 - 45 = 86.
            p[0] = static_cast<uint8_t>(x * 11);
            p[1] = static_cast<uint8_t>(y * 25);
            p[2] = static_cast<uint8_t>(200 - x * 3 - y * 5);
            p[3] = 255;
        }
    }
    return image;
}

// Compares what Pillow reads from tga with what it reads from png; prints
// "same" or the first difference.
const char* kPillowCompare = R"(
import sys
from PIL import Image
tga, png, tolerance = sys.argv[1], sys.argv[2], int(sys.argv[3])
a = Image.open(tga).convert('RGBA')
b = Image.open(png).convert('RGBA')
if a.size != b.size:
    print('size', a.size, b.size); sys.exit()
for i, (p, q) in enumerate(zip(a.getdata(), b.getdata())):
    if any(abs(x - y) > tolerance for x, y in zip(p, q)):
        print('pixel', i % a.size[0], i // a.size[0], p, q); sys.exit()
print('same')
)";

}  // namespace

TEST_F(TgatoolTest, InfoPrintsWhatTheModuleReports) {
    PutBytes("small.tga", SmallTga());
    const Outcome outcome = Tool("info " + File("small.tga"));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The image size is 24 although the file stores 18 pixel bytes: that is 2 rows of 9 bytes,
    // each rounded up to 12. Each text is searched for by itself, so the order of the lines and
    // any further ones are left open.
    for (const char* line : {"format:         4 (TGA)", "size:           3 x 2",
                             "bits per pixel: 24", "view:           1 (top left)",
                             "image size:     24 bytes", "compression:    none"}) {
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << " in\n" << outcome.out;
    }
}

TEST_F(TgatoolTest, BadInputGivesOneLineAndAFailingStatus) {
    Bytes truncated = SmallTga();
    // Leaves 14 of the 18 pixel bytes: the first row of 9 is whole, the second has 5.
    truncated.resize(truncated.size() - 4);
    PutBytes("truncated.tga", truncated);
    PutBytes("small.tga", SmallTga());
    PutBytes("text.tga", Bytes(64, 'x'));
    PutBytes("text.png", Bytes(64, 'x'));
    // The parent folders do not exist, so a file named by adding an extension to this path cannot
    // be created.
    const std::string missingDirectory = File("no/such/place");
    const struct {
        std::string arguments;
        std::string message;  // "" when only the status matters (the parser's own words)
    } cases[] = {
        {"decode " + File("absent.tga") + " " + File("a.png"), "open failed (-10)"},
        {"decode " + File("text.tga") + " " + File("a.png"), "bad format (-9)"},
        {"decode " + File("truncated.tga") + " " + File("a.png"), "read failed (-7)"},
        {"info " + File("text.tga"), "cannot describe " + File("text.tga") + ": bad format (-9)"},
        {"decode " + File("small.tga") + " " + missingDirectory + ".png", "cannot write"},
        {"encode " + File("text.png") + " " + File("a.tga"), "cannot read " + File("text.png")},
        {"encode " + File("absent.png") + " " + File("a.tga"), "cannot read"},
        {"encode " + File("small.tga") + " " + File("a.tga") + " --depth 12", ""},
        {"decode " + File("small.tga"), ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Tool(c.arguments);
        // Greater than 0 also rules out -1, so a tool that crashed does not pass as one that
        // refused its input.
        EXPECT_GT(outcome.status, 0) << c.arguments;
        if (c.message.empty()) continue;
        EXPECT_NE(outcome.err.find("tgatool: " ), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.arguments << ": " << outcome.err;
        // Exactly one line break: a second message, or one spread over several lines, fails the
        // case.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }

    std::string error;
    // The source is a readable PNG, so that this run gets past reading and fails at creating the
    // output.
    ASSERT_TRUE(WritePngFile(File("good.png"), OpaqueSample(), {}, error)) << error;
    const Outcome created = Tool("encode " + File("good.png") + " " + missingDirectory + ".tga");
    EXPECT_GT(created.status, 0);
    EXPECT_NE(created.err.find("create failed (-14)"), std::string::npos) << created.err;
}

// Encodes one picture at each depth, with and without run-length packets, and lets Pillow compare
// every result with the source PNG. Pillow is an independent reader, so an error shared by the
// tool's own encoder and decoder would still show.
TEST_F(TgatoolTest, PillowReadsWhatEncodeWrites) {
    const char* ci = std::getenv("CI");
    // CI must hold exactly "true" to turn a missing Pillow into a failure; otherwise the test is
    // skipped. FAIL and GTEST_SKIP both return from the test.
    const bool required = ci != nullptr && std::strcmp(ci, "true") == 0;
    if (Run("/usr/bin/python3 -c 'import PIL'").status != 0) {
        if (required) FAIL() << "/usr/bin/python3 with PIL is missing";
        GTEST_SKIP() << "/usr/bin/python3 with PIL is missing: nothing to read the files with";
    }
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before Python runs it.
    std::ofstream(File("compare.py")) << kPillowCompare;
    std::string error;
    ASSERT_TRUE(WritePngFile(File("source.png"), OpaqueSample(), {}, error)) << error;
    for (const int depth : {8, 16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            const std::string what = std::to_string(depth) + (runLength ? " bits, run-length" : " bits");
            const std::string tga = File("out.tga");
            const Outcome encoded = Tool("encode " + File("source.png") + " " + tga + " --depth " +
                                         std::to_string(depth) + (runLength ? " --rle" : ""));
            // Stops the test here because out.tga is reused: after a failed encode, the file of
            // the previous round could be compared in its place.
            ASSERT_EQ(encoded.status, 0) << what << ": " << encoded.err;
            // Pillow scales 5-bit channels as c * 255 // 31.
            const Outcome read = Run("/usr/bin/python3 " + File("compare.py") + " " + tga + " " +
                                     File("source.png") + " " + (depth == 16 ? "7" : "0"));
            // The script exits normally on a difference too, so its text is what counts; if Python
            // itself fails, the output is not "same" and the error text is shown. With 5 bits,
            // eight neighbouring values share a code: 0 to 7 can all read back as 0, hence the
            // tolerance of 7 at depth 16. The other depths must match exactly.
            EXPECT_EQ(read.out, "same\n") << what << ": " << read.err;
        }
    }
}

#endif  // _WIN32
