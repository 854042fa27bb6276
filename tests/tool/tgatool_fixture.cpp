/*
 * Runs the tool as a shell command in a process of its own and brings its exit status and outputs
 * back for tests to compare. A command made with ToolPath and perhaps InFolder goes through Run to
 * runShell, which sends both outputs to files in the test's folder. The next Run writes over those
 * files, so an Outcome holds their text. Other functions make small pictures or ask whether
 * outside programs are there.
 */
#include "tests/tool/tgatool_fixture.h"

#ifdef _WIN32
#include <windows.h>

#include "host/files/utf16_text.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/png/png_file.h"
#include "tests/support/corpus_files.h"
#include "tests/support/host_status_checks.h"

using namespace tgahost;

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
fs::path programPath() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A path that does not fit makes the call return MAX_PATH, and a failure 0; either gives an
    // empty path, which leaves ToolPath with the bare program name.
    return fs::path(std::wstring(self, length < MAX_PATH ? length : 0));
}

const char* const kToolName = "tgatool.exe";

// Through cmd.exe. Wine's cmd takes no redirection after a group in
// parentheses, so the command runs in a cmd of its own, whose outputs are
// caught whole, as the group's are on POSIX systems. The status is the
// command's exit code.
int runShell(const std::string& command, const std::string& out, const std::string& err) {
    std::wstring wide;
    if (!WideFromUtf8("cmd /c \"" + command + "\" >" + out + " 2>" + err, wide)) return -1;
    return _wsystem(wide.c_str());
}
#else
fs::path programPath() {
    char self[PATH_MAX];
    // readlink puts no terminator behind the text, so the string is built from the length it
    // returns; an error, -1, gives an empty path.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(std::string(self, length > 0 ? static_cast<size_t>(length) : 0));
}

const char* const kToolName = "tgatool";

int runShell(const std::string& command, const std::string& out, const std::string& err) {
    // The parentheses put the redirections around the whole command; without them, only the last
    // part of cd x && tool would be caught.
    const int raw = std::system(("(" + command + ") >" + out + " 2>" + err).c_str());
    // system returns a wait status, not an exit code: on Linux exit 1 comes as 256. A shell that
    // did not exit normally gives -1, which no exit code equals.
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

}  // namespace

std::string ToolPath() {
    return programPath().replace_filename(kToolName).u8string();
}

std::string InFolder(const std::string& folder) {
#ifdef _WIN32
    // /d lets cd change the drive too, and && keeps the tool from running in the wrong folder when
    // cd fails.
    return "cd /d " + folder + " && ";
#else
    return "cd " + folder + " && ";
#endif
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps line ends as written. A file that cannot be opened reads as empty text,
    // with no failure reported.
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Corpus(const std::string& relativePath) {
    return CorpusDirectory() + "/" + relativePath;
}

bool Required(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::strcmp(value, "true") == 0;
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

void TgatoolTest::PutBytes(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(fs::u8path(File(name)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Outcome TgatoolTest::Run(const std::string& command) const {
    const int status = runShell(command, File("stdout"), File("stderr"));
    return Outcome{status, ReadText(File("stdout")), ReadText(File("stderr"))};
}

RgbaImage TgatoolTest::Png(const std::string& path) const {
    RgbaImage image;
    EXPECT_TRUE(Succeeded(ReadPngFile(path, image))) << path;
    return image;
}

std::string TgatoolTest::Install() const {
    const std::string prefix = File("prefix");
    const Outcome installed =
        Run(std::string(TGATOOL_CMAKE) + " --install " TGATOOL_BUILD_DIR " --prefix " + prefix);
    EXPECT_EQ(installed.status, 0) << installed.out << installed.err;
    return prefix;
}

bool TgatoolTest::HavePillow() const {
    if (Run("/usr/bin/python3 -c 'import PIL'").status == 0) return true;
    // Where CI is true, a missing program fails the test; elsewhere the false alone tells the
    // caller.
    if (Required("CI")) ADD_FAILURE() << "/usr/bin/python3 with PIL is missing";
    return false;
}

bool TgatoolTest::HaveImageMagick() const {
    if (Run("convert -version").status == 0) return true;
    if (Required("CI")) ADD_FAILURE() << "ImageMagick's convert is missing";
    return false;
}

Bytes SmallTga() {
    TgaFile file;
    file.imageType = 2;
    file.width = 3;
    file.height = 2;
    file.pixelDepth = 24;
    file.imageDescriptor = 0x20;
    // The literal is in two parts because \x01b would be read as one character, 0x1b; the length 3
    // counts a, 1 and b.
    file.imageId = std::string(
        "a\x01"
        "b",
        3);
    file.pixels = Bytes(18, 0x40);
    return file.Build();
}

Bytes FifteenBitTga() {
    TgaFile file;
    file.width = 2;
    file.height = 1;
    file.pixelDepth = 15;
    // A 15-bit pixel takes 2 bytes, so 2 x 1 pixels need 4.
    file.pixels = Bytes(4, 0);
    return file.Build();
}

RgbaImage OpaqueSample() {
    RgbaImage image;
    EXPECT_TRUE(ResizeRgbaImage(image, 24, 10));
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* p = image.Row(y) + 4 * x;
            // No channel wraps: red ends at 23 * 11 = 253, green at 9 * 25 = 225, and blue falls
            // to 200 - 69 - 45 = 86.
            p[0] = static_cast<uint8_t>(x * 11);
            p[1] = static_cast<uint8_t>(y * 25);
            p[2] = static_cast<uint8_t>(200 - x * 3 - y * 5);
            p[3] = 255;
        }
    }
    return image;
}

// Prints same or the first difference and ends with status 0 either way, so the text is the
// result. The tolerance holds for each channel, alpha included; index 30 in a picture 24 wide is
// reported as column 6, row 1.
const char* const kPillowCompare = R"(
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
