// The checks and options that several of tgatool's commands declare alike.
// A check's failure reads "VALUE is not WHAT", which CLI11 prefixes with the
// option's name: "--depth: 12 is not one of 8, 16, 24, 32".
#ifndef TGATOOL_SHARED_OPTIONS_H
#define TGATOOL_SHARED_OPTIONS_H

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/tgatool/options.h"

namespace tgatool {

// A whole number from text, or nothing when text is not one within [low, high].
std::optional<long> WholeNumber(const std::string& text, long low, long high);

// A check that takes what accept accepts and calls anything else not what.
CLI::Validator Accepting(const std::string& what, std::function<bool(const std::string&)> accept);

// "a, b, c": names as a help text or a refusal lists them.
std::string NameList(const std::vector<std::string>& names);

// A command as a user types it, and what it does.
struct Example {
    std::string command;
    std::string does;
};

// Ends command's help with examples, two to four of them.
void AddExamples(CLI::App& command, const std::vector<Example>& examples);

// -j N: how many threads work at once, on what.
void AddThreadsOption(CLI::App& command, unsigned& threads, const std::string& what);

// IN [OUT], -o DIR, -n, -j N, --no-sync and --max-picture, which decode
// and encode share.
void AddFileArguments(CLI::App& command, FileArguments& files);

// -r: folders stand for the files below them that found names ("check the
// .tga files"), which a conversion's -o DIR takes into the same tree.
void AddRecursiveOption(CLI::App& command, bool& recursive, const std::string& found,
                        bool mirroredUnderOutput);

// -q: errors only, no progress line, warnings or notes.
void AddQuietOption(CLI::App& command, bool& quiet);

// --alpha and the host's choices (host/tga/tga_alpha.h), for the loads of
// TGA files.
void AddAlphaOption(CLI::App& command, tgahost::TgaAlphaChoice& alpha);

}  // namespace tgatool

#endif  // TGATOOL_SHARED_OPTIONS_H
