// What tgatool writes: the output's name says its format, so that a second
// input is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/png/png_file.h"
#include "tests/tool/tgatool_fixture.h"

namespace fs = std::filesystem;

namespace {

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsAsPng(const Bytes& bytes) {
    return bytes.size() > kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// Wine makes no symbolic links: the cases of links run on POSIX systems.
#ifdef _WIN32
constexpr bool kSymbolicLinks = false;
#else
constexpr bool kSymbolicLinks = true;
#endif

bool NamesALink(const std::string& arguments) {
    return Contains(arguments, "link.png") || Contains(arguments, "alias.png");
}

}  // namespace

TEST_F(TgatoolTest, TheOutputsNameSaysItsFormat) {
    PutBytes("a.tga", SmallTga());
    PutBytes("b.tga", SmallTga());
    std::string error;
    ASSERT_TRUE(WritePngFile(File("a.png"), OpaqueSample(), {}, error)) << error;
    ASSERT_TRUE(WritePngFile(File("b.png"), OpaqueSample(), {}, error)) << error;
    fs::create_directory(File("pictures"));
    PutBytes("target.png", Bytes(5, 'x'));
    if (kSymbolicLinks) {
        fs::create_symlink("a.tga", File("alias.png"));
        fs::create_symlink("target.png", File("link.png"));
    }

    const struct {
        std::string arguments;  // run in the test's directory
        int status;
        std::string message;  // all of standard error
        std::string written;  // a file that then holds the output, or ""
    } cases[] = {
        // Two files of a glob: the second is not taken for the output.
        {"decode a.tga b.tga", 2,
         "tgatool: b.tga: the output of decode must end in .png (to decode several files, use -o "
         "DIR)\n",
         ""},
        {"encode a.png b.png", 2,
         "tgatool: b.png: the output of encode must end in .tga (to encode several files, use -o "
         "DIR)\n",
         ""},
        {"decode a.tga notes.txt", 2,
         "tgatool: notes.txt: the output of decode must end in .png (to decode several files, use "
         "-o DIR)\n",
         ""},
        {"decode - pictures <a.tga", 2,
         "tgatool: pictures: the output of decode must end in .png (to decode several files, use "
         "-o DIR)\n",
         ""},
        // Any case of the extension; a directory takes the input's name.
        {"decode a.tga OUT.PNG", 0, "", "OUT.PNG"},
        {"encode a.png Out.Tga", 0, "", "Out.Tga"},
        {"decode a.tga pictures", 0, "", "pictures/a.png"},
        {"encode b.png pictures/", 0, "", "pictures/b.tga"},
        {"decode a.tga - >piped.png", 0, "", "piped.png"},
        // A link to the input is the input.
        {"decode a.tga link.png", 0, "", "link.png"},
        {"decode a.tga alias.png", 2,
         "tgatool: alias.png: is an input; the output would overwrite it\n", ""},
        {"decode a.tga nowhere/a.png", 1,
         "tgatool: cannot write nowhere/a.png: no folder nowhere\n", ""},
    };
    const Bytes tgaBefore = ReadBytes(File("b.tga"));
    const Bytes pngBefore = ReadBytes(File("b.png"));
    for (const auto& c : cases) {
        if (!kSymbolicLinks && NamesALink(c.arguments)) continue;
        const Outcome outcome = Run(InFolder(File("")) + ToolPath() + " " + c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << ": " << outcome.err;
        EXPECT_EQ(outcome.err, c.message) << c.arguments;
        if (c.written.empty()) continue;
        const Bytes written = ReadBytes(File(c.written));
        const bool png = c.arguments.rfind("decode", 0) == 0;
        EXPECT_EQ(StartsAsPng(written), png) << c.arguments << " wrote " << c.written;
        EXPECT_GT(written.size(), 18u) << c.arguments;
    }
    EXPECT_EQ(ReadBytes(File("b.tga")), tgaBefore);
    EXPECT_EQ(ReadBytes(File("b.png")), pngBefore);
    EXPECT_EQ(fs::is_symlink(File("alias.png")), kSymbolicLinks);
    EXPECT_FALSE(fs::exists(File("nowhere")));
}
