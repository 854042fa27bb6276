// What the suites of tgatool share: running the tool as a user runs it, with
// both outputs caught, in a temporary directory of the test's own, and the
// small files and pictures they feed it.
#ifndef TGAFILTER_TESTS_TGATOOL_FIXTURE_H
#define TGAFILTER_TESTS_TGATOOL_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/picture/rgba_image.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/tga_builder.h"

std::string ToolPath();
// "cd FOLDER && ", to start a command in folder with the shell of the system.
std::string InFolder(const std::string& folder);
std::string ReadText(const std::string& path);
Bytes ReadBytes(const std::string& path);
std::vector<std::string> LinesOf(const std::string& text);
bool Contains(const std::string& text, const std::string& part);
// A file of the corpus, by its path inside it.
std::string Corpus(const std::string& relativePath);
// Whether the environment variable holds "true".
bool Required(const char* variable);

struct Outcome {
    int status;  // the exit status, or -1 when the tool did not exit by itself
    std::string out;
    std::string err;
};

class TgatoolTest : public testing::Test {
protected:
    std::string File(const std::string& name) const { return directory_.File(name); }
    void PutBytes(const std::string& name, const Bytes& bytes) const;

    // Runs `command` through the shell with both outputs caught: sh, or
    // cmd.exe on Windows.
    Outcome Run(const std::string& command) const;
    Outcome Tool(const std::string& arguments) const { return Run(ToolPath() + " " + arguments); }
    // The tool started in the test's directory, so that many files there go
    // by their short names (a cmd.exe line holds at most 8191 characters).
    Outcome ToolHere(const std::string& arguments) const {
        return Run(InFolder(File("")) + ToolPath() + " " + arguments);
    }
    tgahost::RgbaImage Png(const std::string& path) const;
    // Installs the build tree into a prefix of the test's own; returns it.
    std::string Install() const;
    // False, with the test to be skipped (or failed under CI=true), when
    // /usr/bin/python3 cannot import PIL, or `convert` is missing.
    bool HavePillow() const;
    bool HaveImageMagick() const;

    TemporaryDirectory directory_;
};

// A 3 x 2 top-left 24-bit file with an image ID that is not all printable.
Bytes SmallTga();
// A 2 x 1 file of 15-bit pixels: read by fltLoad, refused by fltInfo.
Bytes FifteenBitTga();
// 24 x 10 opaque pixels of 240 colours: every depth can hold them.
tgahost::RgbaImage OpaqueSample();

// Compares what Pillow reads from tga with what it reads from png; prints
// "same" or the first difference.
extern const char* const kPillowCompare;

#endif  // TGAFILTER_TESTS_TGATOOL_FIXTURE_H
