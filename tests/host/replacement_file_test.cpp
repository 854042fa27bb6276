// Replacing a file through a temporary one beside it: the old file's mode
// stays, a link keeps pointing where it did, a hard link is split, a device
// is written in place, and the temporary file is listed for removal on a
// signal and named after its maker. POSIX only: links, modes and devices.
#include "host/files/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/files/pending_files.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/temporary_directory.h"

using namespace tgahost;

namespace {

namespace fs = std::filesystem;

void PutText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned ModeOf(const std::string& path) {
    struct stat facts {};
    EXPECT_EQ(stat(path.c_str(), &facts), 0) << path;
    return facts.st_mode & 07777;
}

// Writes text through a replacement of target and commits it.
void Replace(const std::string& target, const std::string& text,
             Durability durability = Durability::Synced) {
    ReplacementFile file(target, durability);
    ASSERT_TRUE(Succeeded(file.Status()));
    PutText(file.TemporaryPath(), text);
    ASSERT_TRUE(Succeeded(file.Commit()));
}

// Only the named files are in the directory: no temporary file is left.
void ExpectOnly(const std::string& directory, std::vector<std::string> names) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
}

class ReplacementFileTest : public testing::Test {
protected:
    std::string File(const std::string& name) const { return directory_.File(name); }
    TemporaryDirectory directory_;
};

TEST_F(ReplacementFileTest, TheOldFilesModeStaysAndANewFileTakesTheUmask) {
    for (const Durability durability : {Durability::Synced, Durability::Unsynced}) {
        PutText(File("private.png"), "old");
        ASSERT_EQ(chmod(File("private.png").c_str(), 0600), 0);
        Replace(File("private.png"), "new", durability);
        EXPECT_EQ(TextOf(File("private.png")), "new");
        EXPECT_EQ(ModeOf(File("private.png")), 0600u);
        fs::remove(File("private.png"));
    }
    const mode_t before = umask(027);
    Replace(File("fresh.png"), "new");
    umask(before);
    EXPECT_EQ(ModeOf(File("fresh.png")), 0640u);
    ExpectOnly(File(""), {"fresh.png"});
}

TEST_F(ReplacementFileTest, ALinkStaysALinkToTheReplacedFile) {
    fs::create_directory(File("pictures"));
    PutText(File("pictures/real.png"), "old");
    fs::create_symlink("pictures/real.png", File("link.png"));
    fs::create_symlink("link.png", File("link-to-link.png"));
    Replace(File("link-to-link.png"), "new");
    EXPECT_TRUE(fs::is_symlink(File("link.png")));
    EXPECT_TRUE(fs::is_symlink(File("link-to-link.png")));
    EXPECT_EQ(TextOf(File("pictures/real.png")), "new");
    ExpectOnly(File("pictures"), {"real.png"});
    // A link to a file not yet there makes it.
    fs::create_symlink("pictures/later.png", File("dangling.png"));
    Replace(File("dangling.png"), "made");
    EXPECT_EQ(TextOf(File("pictures/later.png")), "made");
}

TEST_F(ReplacementFileTest, AHardLinkIsSplit) {
    PutText(File("a.png"), "old");
    fs::create_hard_link(File("a.png"), File("b.png"));
    Replace(File("a.png"), "new");
    EXPECT_EQ(TextOf(File("a.png")), "new");
    EXPECT_EQ(TextOf(File("b.png")), "old");
}

TEST_F(ReplacementFileTest, ADeviceIsWrittenInPlace) {
    ReplacementFile file("/dev/null");
    ASSERT_TRUE(Succeeded(file.Status()));
    EXPECT_EQ(file.TemporaryPath(), "/dev/null");
    EXPECT_TRUE(Succeeded(file.Commit()));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ReplacementFileTest, TheTemporaryFileSaysWhoseItIsAndASignalRemovesIt) {
    ReplacementFile file(File("out.png"));
    ASSERT_TRUE(Succeeded(file.Status()));
    EXPECT_EQ(fs::path(file.TemporaryPath()).filename().string(),
              ".out.png.tgatool-" + std::to_string(getpid()) + ".tmp");
    ReplacementFile second(File("out.png"));
    EXPECT_EQ(fs::path(second.TemporaryPath()).filename().string(),
              ".out.png.tgatool-" + std::to_string(getpid()) + "-2.tmp");
    RemovePendingFiles();  // as the signal handler does
    ExpectOnly(File(""), {});
}

TEST_F(ReplacementFileTest, AFolderThatIsNotThereIsNamedAsSuch) {
    const ReplacementFile file(File("nowhere/out.png"));
    EXPECT_EQ(file.Status().result, RESULT_CREATE_FAILED);
    EXPECT_EQ(file.Status().message, "cannot create a temporary file beside " +
                                         File("nowhere/out.png") + ": no such folder");
}

}  // namespace
