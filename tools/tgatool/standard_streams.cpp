#include "tools/tgatool/standard_streams.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/tgatool/options.h"
#include "tools/tgatool/system.h"

std::string InputName(const std::string& input) {
    return input == kStandardStream ? "standard input" : input;
}

std::string OutputName(const std::string& output) {
    return output == kStandardStream ? "standard output" : output;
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
            return {RESULT_READ_FAILED, "holds more than the 2 GiB a file may have here"};
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    if (std::ferror(stdin)) {
        return {RESULT_READ_FAILED, std::string("cannot be read: ") + std::strerror(errno)};
    }
    memory_.Put(name_, std::move(bytes));
    memoryHost_ = memory_.Context();
    host_ = &memoryHost_;
    return {};
}

bool StandardOutputIsTerminal() {
    return StandardOutputIsConsole();
}

HostStatus FlushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
    std::string words = "cannot be written";
    if (errno != 0) words += std::string(": ") + std::strerror(errno);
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
