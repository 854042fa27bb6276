// Standard input and output as files of a conversion: the input is read
// whole into memory files, the module reads it from there through the host's
// routines; an output is made in memory and then copied out.
#ifndef TGATOOL_STANDARD_STREAMS_H
#define TGATOOL_STANDARD_STREAMS_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/files/memory_files.h"
#include "host/status/host_status.h"

namespace tgatool {

// How messages name a conversion's file: "standard input" and "standard
// output" for kStandardStream, "an empty file name" for "".
std::string InputName(const std::string& input);
std::string OutputName(const std::string& output);

// False, with problem set, when files name standard input more than once:
// it is read whole the first time.
bool ReadsStandardInputOnce(const std::vector<std::string>& files, std::string& problem);

// Whether the file name can be read only once, from its start: a named
// pipe, a device or a socket. Each reader of a file opens it anew, and a
// pipe's second open waits for a writer that may never come.
bool ReadOnlyOnce(const std::string& name);

// The context and name through which a conversion reads its input: the
// thread's own host for a regular file; for standard input and for a file
// that can be read only once, memory files holding all of it.
class InputFiles {
public:
    InputFiles(const std::string& input, ThreadContext& fileHost);

    // RESULT_READ_FAILED when standard input or such a file could not be read
    // whole, RESULT_OPEN_FAILED when such a file cannot be opened.
    tgahost::HostStatus Ready();
    ThreadContext& Host() { return *host_; }
    const std::string& Name() const { return name_; }
    // The bytes held in memory; null for a regular file.
    const std::vector<uint8_t>* Held() const { return memory_.Find(name_); }

private:
    tgahost::HostStatus hold(std::FILE* stream);

    std::string name_;
    ThreadContext* host_;
    tgahost::MemoryFiles memory_;
    ThreadContext memoryHost_{};
};

// Puts text on standard output, flushed at once when asked; the reason of a
// failure is kept for FlushStandardOutput to tell.
void PutStandardOutput(const std::string& text, bool flush = false);

// Whether standard output is a terminal, which binary data would garble.
bool StandardOutputIsTerminal();
// Flushes standard output; RESULT_WRITE_FAILED when anything written to it
// was lost. A loss is reported once.
tgahost::HostStatus FlushStandardOutput();
// Copies bytes to standard output; RESULT_WRITE_FAILED when it fails.
tgahost::HostStatus WriteStandardOutput(const std::vector<uint8_t>& bytes);
// The message for a write to standard output that failed for reason, which
// the caller tells; the final flush then does not tell it again.
std::string StandardOutputLost(const std::string& reason);

}  // namespace tgatool

#endif  // TGATOOL_STANDARD_STREAMS_H
