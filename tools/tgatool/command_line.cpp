#include "tools/tgatool/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <functional>
#include <optional>
#include <vector>

#include "tools/tgatool/nearest_name.h"

using namespace tgahost;

namespace tgatool {

namespace {

constexpr unsigned kMostThreads = 1024;
constexpr uint64_t kMebibyte = uint64_t{1} << 20;
// Up to 64 GiB: every picture a TGA header can declare is below 17 GiB.
constexpr long kMostPictureMebibytes = 65536;

// A whole number from text, or nothing when text is not one within [low, high].
std::optional<long> wholeNumber(const std::string& text, long low, long high) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    const long value = std::stol(text);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// A check whose failure reads "VALUE is not WHAT"; CLI11 puts the option's
// name in front.
CLI::Validator accepting(const std::string& what, std::function<bool(const std::string&)> accept) {
    return CLI::Validator(
        [what, accept](std::string& text) {
            return accept(text) ? std::string() : text + " is not " + what;
        },
        "");
}

const struct {
    const char* name;
    TgaOrigin origin;
} kOrigins[] = {
    {"bottom-left", TgaOrigin::BottomLeft},
    {"top-left", TgaOrigin::TopLeft},
    {"bottom-right", TgaOrigin::BottomRight},
    {"top-right", TgaOrigin::TopRight},
};

std::optional<TgaOrigin> originNamed(const std::string& name) {
    for (const auto& origin : kOrigins) {
        if (name == origin.name) return origin.origin;
    }
    return std::nullopt;
}

// --alpha auto|keep|opaque, for the loads of TGA files.
void addAlphaOption(CLI::App& command, TgaAlphaChoice& alpha) {
    command
        .add_option("--alpha",
                    "alpha of TGA input: auto (default: as the file's extension area says), "
                    "keep (the 4th byte of 32-bit pixels whatever it says), opaque")
        ->type_name("A")
        ->check(accepting("one of auto, keep, opaque",
                          [](const std::string& text) {
                              TgaAlphaChoice ignored;
                              return ParseTgaAlphaChoice(text, ignored);
                          }))
        ->each([&alpha](const std::string& text) { ParseTgaAlphaChoice(text, alpha); });
}

std::optional<RowBand> bandOf(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto first = wholeNumber(text.substr(0, colon), 0, INT32_MAX);
    const auto count = wholeNumber(text.substr(colon + 1), 1, INT32_MAX);
    if (!first || !count) return std::nullopt;
    return RowBand{static_cast<int32_t>(*first), static_cast<int32_t>(*count)};
}

// -j N: how many threads work at once, on what.
void addThreads(CLI::App& command, unsigned& threads, const std::string& what) {
    command.add_option("-j,--jobs", threads, what + " (default: one per core)")
        ->check(accepting("a number of threads from 1 to " + std::to_string(kMostThreads),
                          [](const std::string& text) {
                              return wholeNumber(text, 1, kMostThreads).has_value();
                          }));
}

// -o DIR, -j N and the file arguments that decode and encode share.
void addFileArguments(CLI::App& command, FileArguments& files) {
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
    addThreads(command, files.threads,
               "files converted at once; spare threads load a decode's TGA and deflate its "
               "PNG in bands");
    command.add_flag_callback(
        "--no-sync", [&files] { files.durability = Durability::Unsynced; },
        "skip flushing each output to disk before it replaces the old file (for scratch work)");
    command.add_option("--max-picture")
        ->description("largest picture read, in MiB of RGBA (default: " +
                      std::to_string(kMaxRgbaImageBytes / kMebibyte) + ")")
        ->type_name("MIB")
        ->check(accepting("a size from 1 to " + std::to_string(kMostPictureMebibytes) + " MiB",
                          [](const std::string& text) {
                              return wholeNumber(text, 1, kMostPictureMebibytes).has_value();
                          }))
        ->each([&files](const std::string& text) {
            files.maxPictureBytes =
                static_cast<uint64_t>(*wholeNumber(text, 1, kMostPictureMebibytes)) * kMebibyte;
        });
}

// CLI11's words for what went wrong, made one line in the tool's manner.
std::string usageWords(const CLI::Error& error) {
    std::string words = error.what();
    for (char& c : words) {
        if (c == '\n') c = ' ';
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return words.substr(0, words.find(':')) + ": needs a value";
    }
    // "The following ..." reads as a sentence, "IN is required" names an argument.
    if (words.size() > 1 && std::islower(static_cast<unsigned char>(words[1]))) {
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    }
    return words;
}

// The long option names of command, "--depth".
std::vector<std::string> optionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

// "tgatool encode --help", the help that lists command's options.
std::string helpOf(const CLI::App& command) {
    return command.get_parent() != nullptr ? "tgatool " + command.get_name() + " --help"
                                           : "tgatool --help";
}

// What to say of an argument that is no option of command (the tool itself
// or a subcommand) and no command: the nearest valid name when there is one,
// a subcommand's own options first, and the help that lists them.
std::string unknownWords(const std::string& extra, const CLI::App& command) {
    if (extra[0] == '-') {
        const std::string name = extra.substr(0, extra.find('='));
        for (const CLI::App* scope = &command; scope != nullptr; scope = scope->get_parent()) {
            const std::string nearest = NearestName(name, optionNames(*scope));
            if (nearest == name) {
                return name + ": an option of " + scope->get_name() + ", given before it (" +
                       helpOf(*scope) + ")";
            }
            if (!nearest.empty()) {
                return name + ": did you mean " + nearest + "? (" + helpOf(*scope) + ")";
            }
        }
        return name + ": not an option here (" + helpOf(command) + " lists them)";
    }
    const std::string nearest = NearestName(extra, {"info", "decode", "encode", "check"});
    if (!nearest.empty()) {
        return extra + ": not a command; did you mean " + nearest + "? (tgatool --help)";
    }
    return extra + ": not a command (info, decode, encode, check)";
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, Console& console, CommandLine& line, int& exitStatus) {
    CLI::App app{"Describes, decodes, encodes and checks TGA files through the tgafilter module.",
                 "tgatool"};
    app.allow_extras();
    // Options start with - on every system: /NAME is a file, not an option.
    app.allow_windows_style_options(false);
    bool version = false;
    app.add_flag("--version", version, "print the tool's and the module's versions");
    app.add_option("--module", line.modulePath,
                   "the filter module to load (default: $TGAFILTER_MODULE, else beside the tool)")
        ->check(CLI::Validator(
            [](std::string& path) { return path.empty() ? "an empty path names no module" : ""; },
            ""));

    CLI::App* info =
        app.add_subcommand("info", "describe TGA files: header, extension area, fltInfo");
    info->fallthrough();
    info->add_option("FILE", line.info.files, "TGA file; - reads standard input")->required();
    info->add_flag("--json", line.info.json, "one JSON object per file per line");

    CLI::App* decode = app.add_subcommand("decode", "read TGA files and write them as PNG");
    decode->fallthrough();
    addFileArguments(*decode, line.decode.files);
    decode->add_option("--rows", "decode only COUNT rows from row FIRST, counted from the top")
        ->type_name("FIRST:COUNT")
        ->check(accepting("FIRST:COUNT, two whole numbers with COUNT at least 1",
                          [](const std::string& text) { return bandOf(text).has_value(); }))
        ->each([&line](const std::string& text) { line.decode.rows = bandOf(text); });
    decode
        ->add_option(
            "--png-level",
            "zlib level of the PNG: 0 stores, 1 (default) matches runs, and in photographic "
            "bands also searches briefly, 2 to 9 search longer")
        ->type_name("N")
        ->check(
            accepting("a level from 0 to 9",
                      [](const std::string& text) { return wholeNumber(text, 0, 9).has_value(); }))
        ->each([&line](const std::string& text) {
            line.decode.pngLevel = static_cast<int>(*wholeNumber(text, 0, 9));
        });
    addAlphaOption(*decode, line.decode.alpha);

    CLI::App* encode =
        app.add_subcommand("encode", "read PNG, JPEG or TGA files and write them as TGA");
    encode->fallthrough();
    addFileArguments(*encode, line.encode.files);
    encode
        ->add_option(
            "--depth",
            "bits per pixel: 8, 16, 24 or 32 (default: 32 with alpha, 8 for grey, else 24)")
        ->type_name("D")
        ->check(accepting("one of 8, 16, 24, 32",
                          [](const std::string& text) {
                              return text == "8" || text == "16" || text == "24" || text == "32";
                          }))
        ->each([&line](const std::string& text) { line.encode.depth = std::stoi(text); });
    encode->add_flag("--rle", line.encode.runLength, "run-length encode the pixels");
    encode
        ->add_option("--origin",
                     "first stored pixel: bottom-left (default), top-left, "
                     "bottom-right or top-right")
        ->type_name("O")
        ->check(accepting("one of bottom-left, top-left, bottom-right, top-right",
                          [](const std::string& text) { return originNamed(text).has_value(); }))
        ->each([&line](const std::string& text) { line.encode.origin = *originNamed(text); });
    addAlphaOption(*encode, line.encode.alpha);
    encode->add_flag("--tga1", line.encode.tga1,
                     "write a bare TGA 1.0 file: no extension area and footer");
    encode->add_flag("--strip", line.encode.strip,
                     "carry nothing of a TGA input's image ID and extension area");

    CLI::App* check = app.add_subcommand(
        "check", "find what is wrong or ambiguous in TGA files, and how other readers differ");
    check->fallthrough();
    check->add_option("FILE", line.check.files, "TGA file; with -r, folders too")
        ->type_name("")
        ->required();
    check->add_flag("--json", line.check.json, "one JSON object per file per line");
    check->add_flag("--strict", line.check.strict, "warnings fail a file as errors do");
    check->add_flag("-r,--recursive", line.check.recursive,
                    "check the .tga files (any case) in folders and below");
    addThreads(*check, line.check.threads, "files checked at once");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help is a ParseError that exits with 0; CLI11 prints it.
        if (error.get_exit_code() == 0) {
            exitStatus = app.exit(error);
        } else {
            console.Line(usageWords(error));
            exitStatus = kExitUsage;
        }
        return false;
    }

    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        const CLI::App* given = *info     ? info
                                : *decode ? decode
                                : *encode ? encode
                                : *check  ? check
                                          : &app;
        console.Line(unknownWords(extras.front(), *given));
    } else if (version) {
        line.command = Command::Version;
        return true;
    } else if (*info) {
        line.command = Command::Info;
        return true;
    } else if (*decode) {
        line.command = Command::Decode;
        return true;
    } else if (*encode) {
        line.command = Command::Encode;
        return true;
    } else if (*check) {
        line.command = Command::Check;
        return true;
    } else {
        console.Line("no command given: info, decode, encode or check (tgatool --help tells more)");
    }
    exitStatus = kExitUsage;
    return false;
}

}  // namespace tgatool
