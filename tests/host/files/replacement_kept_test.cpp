// A replacement that never replaces: a target there when it is made is
// refused at once, and one made while the data is written is kept by the
// move into place itself (renameat2 with RENAME_NOREPLACE natively,
// MoveFileExW without MOVEFILE_REPLACE_EXISTING on Windows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <tgafilter/kernel.h>

#include "host/files/replacement_file.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/temporary_directory.h"

using namespace tgahost;

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8, hence u8path, which keeps them independent of the code page on Windows. The
// stream is a temporary, so the text is flushed and the file closed when the statement ends.
void PutText(const std::string& path, const std::string& text) {
    std::ofstream(fs::u8path(path), std::ios::binary) << text;
}

std::string TextOf(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The iterator skips the dot entries, so an empty folder counts 0 and a leftover temporary file
// adds 1.
std::size_t EntriesIn(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(fs::u8path(folder)), fs::directory_iterator()));
}

// A short write fails as well as an error. The ASSERT leaves only this helper, so the calling test
// goes on after a failure.
void Write(const ReplacementFile& file, const std::string& text) {
    ASSERT_EQ(
        ImgDefaultWrite(file.Descriptor(), text.data(), static_cast<uint32_t>(text.size()), 0),
        static_cast<int32_t>(text.size()));
}

TEST(ReplacementKept, AFileMadeWhileTheDataIsWrittenIsKeptByTheMove) {
    const TemporaryDirectory directory;
    const std::string target = directory.File("out.png");
    {
        ReplacementFile file(target, Durability::Synced, ExistingFile::Kept);
        ASSERT_TRUE(Succeeded(file.Status()));
        Write(file, "picture");
        // The target must appear after the constructor has looked for it and before Commit, so
        // that only the move can notice it.
        PutText(target, "theirs");
        const HostStatus committed = file.Commit();
        EXPECT_TRUE(KeptAsItWas(committed)) << committed.message;
        EXPECT_EQ(committed.message, "exists, left as it is");
    }
    EXPECT_EQ(TextOf(target), "theirs");
    // Counted after the block has destroyed the ReplacementFile, so removal by Commit or by the
    // destructor both satisfy it; the 1 is the target itself.
    EXPECT_EQ(EntriesIn(directory.File("")), 1u) << "the temporary file is gone";
}

TEST(ReplacementKept, AFileThereAlreadyIsRefusedBeforeAnythingIsMadeAndAFreeNameIsWritten) {
    const TemporaryDirectory directory;
    const std::string taken = directory.File("taken.png"), free = directory.File("free.png");
    PutText(taken, "theirs");
    ReplacementFile refused(taken, Durability::Synced, ExistingFile::Kept);
    EXPECT_TRUE(KeptAsItWas(refused.Status())) << refused.Status().message;
    EXPECT_EQ(refused.Descriptor(), -1);
    // The refused object is still alive here, so a count of 1 means no temporary file exists
    // beside taken.png, not that a destructor has removed one.
    EXPECT_EQ(EntriesIn(directory.File("")), 1u);

    ReplacementFile file(free, Durability::Synced, ExistingFile::Kept);
    ASSERT_TRUE(Succeeded(file.Status()));
    Write(file, "picture");
    EXPECT_TRUE(Succeeded(file.Commit()));
    EXPECT_EQ(TextOf(free), "picture");
    EXPECT_EQ(TextOf(taken), "theirs");
    // The two are taken.png and free.png: the committed temporary file has left no second name,
    // even before its object is destroyed.
    EXPECT_EQ(EntriesIn(directory.File("")), 2u);
}

}  // namespace
