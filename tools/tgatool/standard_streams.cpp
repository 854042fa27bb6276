/*
 * Lets kStandardStream stand for standard input or output in a conversion. InputFiles starts with
 * the thread's own host; Ready, called before Host or Held is used, reads standard input into
 * memory and switches to a host over those bytes. For output, PutStandardOutput notes a failure
 * that FlushStandardOutput reports at the end, while WriteStandardOutput tells its caller at once
 * and clears the stream.
 */
#include "tools/tgatool/standard_streams.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/tgatool/options.h"
#include "tools/tgatool/system.h"

using namespace tgahost;

namespace tgatool {

namespace {

constexpr const char* kEmptyName = "an empty file name";

// Why the first text put out failed to go, kept for the final flush: stdio
// forgets it once the failed buffer is dropped.
std::atomic<int> firstOutputFailure{0};

void noteOutputFailure() {
    int none = 0;
    // Stored only while the value is still 0, so a later failure cannot replace the first reason;
    // EIO stands in when errno says nothing.
    firstOutputFailure.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

}  // namespace

std::string InputName(const std::string& input) {
    if (input.empty()) return kEmptyName;
    return input == kStandardStream ? "standard input" : input;
}

std::string OutputName(const std::string& output) {
    if (output.empty()) return kEmptyName;
    return output == kStandardStream ? "standard output" : output;
}

bool ReadsStandardInputOnce(const std::vector<std::string>& files, std::string& problem) {
    if (std::count(files.begin(), files.end(), kStandardStream) < 2) return true;
    problem = "-: standard input can be read only once";
    return false;
}

void PutStandardOutput(const std::string& text, bool flush) {
    if (std::fputs(text.c_str(), stdout) == EOF || (flush && std::fflush(stdout) != 0)) {
        noteOutputFailure();
    }
}

InputFiles::InputFiles(const std::string& input, ThreadContext& fileHost)
    : name_(input), host_(&fileHost) {}

HostStatus InputFiles::Ready() {
    if (name_ != kStandardStream) return {};
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        // The routines report positions in 32 bits.
        if (bytes.size() + count > static_cast<std::size_t>(INT32_MAX)) {
            // Refused before the chunk is added, so the total stays within 2147483647 bytes: with
            // 2147418112 held, 65535 more are taken and 65536 are not.
            return {RESULT_READ_FAILED, "holds more than the 2 GiB a file may have here"};
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    // fread returns 0 at the end and on an error alike; the stream's error flag tells them apart.
    if (std::ferror(stdin)) {
        return {RESULT_READ_FAILED, std::string("cannot be read: ") + std::strerror(errno)};
    }
    memory_.Put(name_, std::move(bytes));
    memoryHost_ = memory_.Context();
    // host_ now points into this object, which must therefore stay in place from here on.
    host_ = &memoryHost_;
    return {};
}

bool StandardOutputIsTerminal() {
    return StandardOutputIsConsole();
}

HostStatus FlushStandardOutput() {
    // Zeroed so that a reason left by an earlier call is not taken for this flush's.
    errno = 0;
    // The flush can succeed although an earlier write failed, its buffer being gone; the error
    // flag still shows that loss, and firstOutputFailure supplies the reason.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
    std::string words = "cannot be written";
    const int reason = errno != 0 ? errno : firstOutputFailure.load();
    if (reason != 0) words += std::string(": ") + std::strerror(reason);
    std::clearerr(stdout);
    return {RESULT_WRITE_FAILED, words};
}

HostStatus WriteStandardOutput(const std::vector<uint8_t>& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        return {RESULT_WRITE_FAILED, StandardOutputLost(std::strerror(errno))};
    }
    return {};
}

std::string StandardOutputLost(const std::string& reason) {
    // What stdio held is gone with the failed write; cleared, the stream
    // tells the last flush nothing more was lost.
    std::clearerr(stdout);
    return "cannot be written: " + reason;
}

}  // namespace tgatool
