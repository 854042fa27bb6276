/*
 * Builds command-line options on CLI11, with their checks and help text. Values arrive as text,
 * and a check made by Accepting refuses a bad one with a message before it is converted or a
 * callback stores it. The Add functions bind options to the caller's variables by reference and
 * these are written during the parse, so they must outlive it.
 */
#include "tools/tgatool/shared_options.h"

#include <algorithm>
#include <cctype>

using namespace tgahost;

namespace tgatool {

namespace {

constexpr unsigned kMostThreads = 1024;
constexpr uint64_t kMebibyte = uint64_t{1} << 20;
// Up to 64 GiB: every picture a TGA header can declare is below 17 GiB.
constexpr long kMostPictureMebibytes = 65536;

}  // namespace

// Digits alone are taken, so a sign, a space or a decimal point refuses the text: within 1 to
// 1024, "8" gives 8, while "+8", "0" and "1025" give nothing.
std::optional<long> WholeNumber(const std::string& text, long low, long high) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (const char c : text) {
        // Without the cast, a byte above 0x7F could reach isdigit as a negative value, for which
        // its behaviour is undefined.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    const long value = std::stol(text);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// what and accept are copied into the validator, which runs after this call has returned. CLI11
// takes an empty string as acceptance and other text as the refusal: -j 0 yields "0 is not a
// number of threads from 1 to 1024".
CLI::Validator Accepting(const std::string& what, std::function<bool(const std::string&)> accept) {
    return CLI::Validator(
        [what, accept](std::string& text) {
            return accept(text) ? std::string() : text + " is not " + what;
        },
        "");
}

std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void AddExamples(CLI::App& command, const std::vector<Example>& examples) {
    std::size_t widest = 0;
    for (const Example& example : examples) widest = std::max(widest, example.command.size());
    std::string text = "Examples:";
    for (const Example& example : examples) {
        // Pads to the longest command plus two spaces so that the descriptions line up: with a
        // longest of 20 characters, a command of 12 gets 10 spaces. widest is at least each size,
        // so the unsigned difference cannot wrap.
        text += "\n  " + example.command + std::string(widest + 2 - example.command.size(), ' ') +
                example.does;
    }
    command.footer(text);
}

// The check sees the text first, so 0 or 2000 is refused before CLI11 stores a number in threads.
void AddThreadsOption(CLI::App& command, unsigned& threads, const std::string& what) {
    command.add_option("-j,--jobs", threads, what + " (default: one per core)")
        ->check(Accepting("a number of threads from 1 to " + std::to_string(kMostThreads),
                          [](const std::string& text) {
                              return WholeNumber(text, 1, kMostThreads).has_value();
                          }));
}

void AddFileArguments(CLI::App& command, FileArguments& files) {
    command.add_option("IN", files.positional, "input file, then the output file; with -o, inputs")
        ->type_name("")
        ->required();
    command
        .add_option("-o,--output-dir", files.outputDirectory,
                    "write each output into DIR, named after its input")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text.empty() ? std::string("an empty name is not a folder") : std::string();
            },
            ""));
    command.add_flag_callback(
        "-n,--no-clobber", [&files] { files.existing = ExistingFile::Kept; },
        "leave an output that is there already as it is, and say so");
    AddThreadsOption(command, files.threads,
                     "files converted at once; spare threads load a decode's TGA and deflate its "
                     "PNG in bands");
    command.add_flag_callback(
        "--no-sync", [&files] { files.durability = Durability::Unsynced; },
        "skip flushing each output to disk before it replaces the old file (for scratch work)");
    // No variable is bound, because the option counts MiB and the field bytes; the callback
    // converts.
    command.add_option("--max-picture")
        ->description("largest picture read, in MiB of RGBA (default: " +
                      std::to_string(kMaxRgbaImageBytes / kMebibyte) + ")")
        ->type_name("MIB")
        ->check(Accepting("a size from 1 to " + std::to_string(kMostPictureMebibytes) + " MiB",
                          [](const std::string& text) {
                              return WholeNumber(text, 1, kMostPictureMebibytes).has_value();
                          }))
        ->each([&files](const std::string& text) {
            // The check has passed by now, so WholeNumber has a value to dereference. Widening
            // before the multiplication matters where long has 32 bits: 65536 MiB is 2^36 bytes.
            files.maxPictureBytes =
                static_cast<uint64_t>(*WholeNumber(text, 1, kMostPictureMebibytes)) * kMebibyte;
        });
}

void AddRecursiveOption(CLI::App& command, bool& recursive, const std::string& found,
                        bool mirroredUnderOutput) {
    command.add_flag("-r,--recursive", recursive,
                     found + " in folders and below" +
                         (mirroredUnderOutput ? ", with -o DIR into the same tree under DIR" : "") +
                         "; symbolic links to folders are not followed");
}

void AddQuietOption(CLI::App& command, bool& quiet) {
    command.add_flag("-q,--quiet", quiet, "print errors only: no progress line, warnings or notes");
}

void AddAlphaOption(CLI::App& command, TgaAlphaChoice& alpha) {
    std::string help = "alpha of TGA input";
    const char* separator = ": ";
    for (const TgaAlphaChoiceName& named : kTgaAlphaChoices) {
        help += separator + std::string(named.name) + " (" + named.meaning + ")";
        separator = "; ";
    }
    // The help names the first entry of kTgaAlphaChoices as the default, but nothing here assigns
    // it: without the option alpha keeps the caller's value, so the two must agree.
    command.add_option("--alpha")
        ->description(help + "; default " + kTgaAlphaChoices[0].name)
        ->type_name("A")
        ->check(Accepting("one of " + NameList(TgaAlphaChoiceNames()),
                          [](const std::string& text) {
                              // Parsed here for the yes or no alone; the callback below parses
                              // again to store the choice.
                              TgaAlphaChoice ignored;
                              return ParseTgaAlphaChoice(text, ignored);
                          }))
        ->each([&alpha](const std::string& text) { ParseTgaAlphaChoice(text, alpha); });
}

}  // namespace tgatool
