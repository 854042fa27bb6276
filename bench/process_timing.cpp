/*
 * Starts programs directly, waits for each and measures the time between on a steady clock, which
 * adjustments of the system time do not affect.
 */
#include "bench/process_timing.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

extern char** environ;

double SecondsToRun(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers refer to the caller's strings, which outlive the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child;
    int status = 0;
    // The order matters: child is set only once the spawn succeeds, and status only once waitpid
    // returns. Death by a signal counts as failure too.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: %s failed\n", arguments[0].c_str());
        std::abort();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> InterleavedMedians(const std::vector<std::vector<std::string>>& commands,
                                       int runs) {
    std::vector<std::vector<double>> seconds(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            seconds[i].push_back(SecondsToRun(commands[i]));
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& times : seconds) {
        std::sort(times.begin(), times.end());
        // Needs at least one run. An even count takes the upper middle value: of 4 sorted times,
        // index 2, the third.
        medians.push_back(times[times.size() / 2]);
    }
    return medians;
}

std::string ProgramDirectory() {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) std::abort();
    const std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}
