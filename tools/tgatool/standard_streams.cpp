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

bool InputFiles::Ready(std::string& error) {
    if (name_ != kStandardStream) return true;
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        // The routines report positions in 32 bits.
        if (bytes.size() + count > static_cast<std::size_t>(INT32_MAX)) {
            error = "holds more than the 2 GiB a file may have here";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    if (std::ferror(stdin)) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    memory_.Put(name_, std::move(bytes));
    memoryHost_ = memory_.Context();
    host_ = &memoryHost_;
    return true;
}

bool StandardOutputIsTerminal() {
    return StandardOutputIsConsole();
}

bool FlushStandardOutput(std::string& error) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    error = "cannot be written";
    if (errno != 0) error += std::string(": ") + std::strerror(errno);
    std::clearerr(stdout);
    return false;
}

bool WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string& error) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        error = StandardOutputLost(std::strerror(errno));
        return false;
    }
    return true;
}

std::string StandardOutputLost(const std::string& reason) {
    // What stdio held is gone with the failed write; cleared, the stream
    // tells the last flush nothing more was lost.
    std::clearerr(stdout);
    return "cannot be written: " + reason;
}
