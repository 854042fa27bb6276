// Replacing a file through a temporary one beside it: the old file's mode
// stays, and the temporary file has it from the start; a link keeps
// pointing where it did, a hard link is split, a device is written in
// place; the temporary file is listed for removal on a signal and named
// after its maker, and another user swapping a link in for it takes nothing
// over. POSIX only: links, modes, owners and devices.
#include "host/files/replacement_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

void Write(const ReplacementFile& file, const std::string& text) {
    ASSERT_EQ(write(file.Descriptor(), text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
}

// Writes text through a replacement of target and commits it; the mode the
// temporary file had while it was written, when asked.
void Replace(const std::string& target, const std::string& text,
             Durability durability = Durability::Synced, unsigned* modeWhileWritten = nullptr) {
    ReplacementFile file(target, durability);
    ASSERT_TRUE(Succeeded(file.Status()));
    Write(file, text);
    if (modeWhileWritten != nullptr) *modeWhileWritten = ModeOf(file.TemporaryName());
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

TEST_F(ReplacementFileTest, TheOldFilesModeStaysAndANewFileTakesTheUmaskWhileWrittenToo) {
    for (const Durability durability : {Durability::Synced, Durability::Unsynced}) {
        PutText(File("private.png"), "old");
        ASSERT_EQ(chmod(File("private.png").c_str(), 0600), 0);
        unsigned whileWritten = 0;
        Replace(File("private.png"), "new", durability, &whileWritten);
        EXPECT_EQ(TextOf(File("private.png")), "new");
        EXPECT_EQ(whileWritten, 0600u);
        EXPECT_EQ(ModeOf(File("private.png")), 0600u);
        fs::remove(File("private.png"));
    }
    // Bits the umask takes while the file is written come back with the rename.
    PutText(File("shared.png"), "old");
    ASSERT_EQ(chmod(File("shared.png").c_str(), 0664), 0);
    const mode_t before = umask(027);
    unsigned whileWritten = 0;
    Replace(File("shared.png"), "new", Durability::Synced, &whileWritten);
    EXPECT_EQ(whileWritten, 0640u);
    EXPECT_EQ(ModeOf(File("shared.png")), 0664u);
    Replace(File("fresh.png"), "new", Durability::Synced, &whileWritten);
    umask(before);
    EXPECT_EQ(whileWritten, 0640u);
    EXPECT_EQ(ModeOf(File("fresh.png")), 0640u);
    ExpectOnly(File(""), {"fresh.png", "shared.png"});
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
    EXPECT_TRUE(file.WritesDirectly());
    EXPECT_EQ(file.Target(), "/dev/null");
    EXPECT_EQ(file.Descriptor(), -1);
    EXPECT_TRUE(Succeeded(file.Commit()));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ReplacementFileTest, TheTemporaryFileSaysWhoseItIsAndASignalRemovesIt) {
    ReplacementFile file(File("out.png"));
    ASSERT_TRUE(Succeeded(file.Status()));
    EXPECT_EQ(fs::path(file.TemporaryName()).filename().string(),
              ".out.png.tgatool-" + std::to_string(getpid()) + ".tmp");
    ReplacementFile second(File("out.png"));
    EXPECT_EQ(fs::path(second.TemporaryName()).filename().string(),
              ".out.png.tgatool-" + std::to_string(getpid()) + "-2.tmp");
    RemovePendingFiles();  // as the signal handler does
    ExpectOnly(File(""), {});
}

TEST_F(ReplacementFileTest, WhatCannotBeReplacedIsRefusedBeforeAnythingIsMade) {
    fs::create_directory(File("folder.png"));
    fs::create_symlink("loop-b.png", File("loop-a.png"));
    fs::create_symlink("loop-a.png", File("loop-b.png"));
    const struct {
        std::string target;
        int32_t result;
        std::string message;
    } cases[] = {
        {"", RESULT_NO_FILE_NAME, "an empty file name"},
        {File("nowhere/out.png"), RESULT_CREATE_FAILED,
         "cannot create a temporary file beside it: no such folder"},
        {File("folder.png"), RESULT_CREATE_FAILED, "is a folder"},
        {File("loop-a.png"), RESULT_CREATE_FAILED, "too many symbolic links"},
    };
    // An empty name would put a temporary file in the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(File(""));
    for (const auto& c : cases) {
        ReplacementFile file(c.target);
        EXPECT_EQ(file.Status().result, c.result) << c.target;
        EXPECT_EQ(file.Status().message, c.message) << c.target;
        EXPECT_EQ(file.Commit().message, c.message) << c.target;
    }
    fs::current_path(before);
    ExpectOnly(File(""), {"folder.png", "loop-a.png", "loop-b.png"});
}

TEST_F(ReplacementFileTest, ATemporaryNameThatNoLongerHoldsTheFileMadeIsNotRenamed) {
    PutText(File("out.png"), "old");
    ReplacementFile file(File("out.png"));
    ASSERT_TRUE(Succeeded(file.Status()));
    Write(file, "new");
    PutText(File("other"), "someone else's");
    fs::rename(File("other"), file.TemporaryName());
    const HostStatus committed = file.Commit();
    EXPECT_EQ(committed.result, RESULT_WRITE_FAILED);
    EXPECT_EQ(committed.message, "its temporary file " + file.TemporaryName() +
                                     " was replaced by another file while it was written");
    EXPECT_EQ(TextOf(File("out.png")), "old");
    EXPECT_EQ(TextOf(file.TemporaryName()), "someone else's");
}

// Another user's process: every temporary file that appears in folder gets
// a link to victim renamed over it at once.
[[noreturn]] void SwapInLinks(const std::string& folder, const std::string& victim, uid_t user) {
    const int watch = inotify_init();
    if (watch == -1 || setgid(user) != 0 || setuid(user) != 0 ||
        inotify_add_watch(watch, folder.c_str(), IN_CREATE) == -1) {
        _exit(1);
    }
    const std::string link = folder + "/.swap";
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.rfind(".out.png.tgatool-", 0) == 0 &&
                symlink(victim.c_str(), link.c_str()) == 0) {
                rename(link.c_str(), (folder + "/" + name).c_str());
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

TEST_F(ReplacementFileTest, AnotherUserSwappingALinkInForTheTemporaryFileTakesNothingOver) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "not root: cannot own the file raced for and act as a second user";
    }
    // A user id without an account is a user all the same.
    constexpr uid_t kOtherUser = 54321;
    constexpr int kReplacements = 300;
    fs::permissions(File(""), fs::perms(0755));
    const std::string shared = File("shared"), victim = File("root-only");
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(0777));  // writable by all, without the sticky bit
    PutText(victim, "root's");
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    // The other user's own output, which the picture replaces.
    const std::string target = shared + "/out.png";
    const auto putTheirs = [&] {
        fs::remove(target);
        PutText(target, "theirs");
        ASSERT_EQ(chown(target.c_str(), kOtherUser, kOtherUser), 0);
    };

    const pid_t racer = fork();
    ASSERT_NE(racer, -1);
    if (racer == 0) SwapInLinks(shared, victim, kOtherUser);
    int committed = 0;
    for (int i = 0; i < kReplacements; ++i) {
        // A link renamed in between the check and the rename lands on the
        // target's name, which its folder lets the other user replace with
        // anything at any time; a link there would be followed, as a target
        // that is a link always is.
        if (i == 0 || fs::is_symlink(target)) putTheirs();
        ReplacementFile file(target);
        if (!file.Status().Ok()) continue;
        Write(file, "picture");
        if (file.Commit().Ok()) ++committed;
    }
    kill(racer, SIGKILL);
    waitpid(racer, nullptr, 0);

    struct stat facts {};
    ASSERT_EQ(stat(victim.c_str(), &facts), 0);
    EXPECT_EQ(TextOf(victim), "root's");
    EXPECT_EQ(facts.st_uid, 0u);
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
    EXPECT_LT(committed, kReplacements) << "the other user's process swapped no link in";
}

}  // namespace
