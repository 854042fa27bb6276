/*
 * Turns the arguments of a command into input and output pairs, and refuses the whole set when one
 * output would land on an input or on another output. The arguments are checked first, then each
 * input is given an output name, and checkedPlan compares the finished pairs by one canonical key
 * per file. The flat and the -r route differ in how they name outputs but end in that same check.
 * Nothing is written here, and the caller's plan is filled only when every pair has passed.
 */
#include "tools/tgatool/conversion_plan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "host/files/foreign_formats.h"
#include "host/files/host_files.h"
#include "host/files/system_files.h"
#include "tools/tgatool/standard_streams.h"

using namespace tgahost;

namespace tgatool {

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 on every system.
fs::path pathOf(const std::string& name) {
    // A path built straight from a char string would be read in the system's narrow encoding,
    // which on Windows need not be UTF-8.
    return fs::u8path(name);
}

// One spelling per file, so that a.tga and ./a.tga meet (and A.TGA too on
// Windows).
std::string sameFileKey(const std::string& path) {
    std::error_code ignored;
    // weakly_canonical resolves the part of the path that exists, links included, and only tidies
    // the rest, so an output that is not there yet still gets a key comparable with an input's.
    const fs::path absolute = fs::weakly_canonical(fs::absolute(pathOf(path), ignored), ignored);
    // An empty path means the system could not resolve the name; the key then comes from its
    // spelling alone, which still brings a.tga and ./a.tga together.
    return FileNameKey(absolute.empty() ? pathOf(path).lexically_normal().u8string()
                                        : absolute.u8string());
}

fs::path outputNameOf(const std::string& input, const std::string& extension) {
    // Only the last extension goes: in/a.b.tga with .png gives a.b.png, without its folder.
    return pathOf(input).filename().replace_extension(extension);
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(pathOf(path), ignored);
}

// A device, FIFO or terminal (/dev/null, /dev/stdout on a pipe), which is
// written directly whatever its name.
bool isSpecialFile(const std::string& path) {
    // A name that is missing or cannot be examined does not count as existing, and so is not
    // special.
    std::error_code ignored;
    const fs::file_status status = fs::status(pathOf(path), ignored);
    return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

bool endsInExtension(const std::string& name, const std::string& extension) {
    // The name must be longer than the extension, so a bare ".png" is refused; this also keeps the
    // subtraction below within the string.
    if (name.size() <= extension.size()) return false;
    return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                      [](char wanted, char given) {
                          // Only the given character is lowered, so the extension itself must be
                          // in lower case. The cast is needed because tolower is undefined for
                          // negative char values.
                          return wanted == std::tolower(static_cast<unsigned char>(given));
                      });
}

std::vector<Conversion> pairsOf(const FileArguments& files, const std::string& extension) {
    std::vector<Conversion> plan;
    // Inputs lose their folders here, so a/x.tga and b/x.tga both become DIR/x.png; checkedPlan
    // refuses such a pair.
    if (!files.outputDirectory.empty()) {
        for (const std::string& input : files.positional) {
            plan.push_back(
                {input,
                 (pathOf(files.outputDirectory) / outputNameOf(input, extension)).u8string()});
        }
        return plan;
    }
    // Without an output directory there must be at least one name, since front() of an empty
    // vector is undefined.
    const std::string& input = files.positional.front();
    std::string output = files.positional.size() > 1 ? files.positional[1] : std::string();
    // An OUT given as an empty string counts as none given. The default keeps the input's folder:
    // in/a.tga gives in/a.png.
    if (output.empty()) {
        output = input == kStandardStream ? kStandardStream
                                          : pathOf(input).replace_extension(extension).u8string();
    } else if (output != kStandardStream && input != kStandardStream && isDirectory(output)) {
        output = (pathOf(output) / outputNameOf(input, extension)).u8string();
    }
    plan.push_back({input, output});
    return plan;
}

// A second input taken for the output, as a shell glob of two files makes
// it, must not be written over: the output's name says its format.
bool checkOutputName(const FileArguments& files, const OutputFormat& format, std::string& problem) {
    if (!files.outputDirectory.empty() || files.positional.size() < 2) return true;
    const std::string& output = files.positional[1];
    if (output == kStandardStream || endsInExtension(output, format.extension) ||
        isSpecialFile(output)) {
        return true;
    }
    // A directory passes because pairsOf puts the input's name below it; standard input has no
    // name to put there.
    if (files.positional[0] != kStandardStream && isDirectory(output)) return true;
    problem = output + ": the output of " + format.command + " must end in " + format.extension +
              " (to " + format.command + " several files, use -o DIR)";
    return false;
}

bool checkArguments(const FileArguments& files, std::string& problem) {
    // With -r even a single folder may hold many files, so it counts as many inputs with or
    // without -o, and the limit of two names does not apply.
    const bool manyInputs = !files.outputDirectory.empty() || files.recursive;
    if (!manyInputs && files.positional.size() > 2) {
        problem = files.positional[2] + ": one IN and one OUT at most; -o DIR takes several inputs";
        return false;
    }
    if (manyInputs) {
        for (const std::string& input : files.positional) {
            if (input == kStandardStream) {
                problem = std::string("-: standard input cannot be read with ") +
                          (files.recursive ? "-r" : "-o") + "; give IN and OUT";
                return false;
            }
        }
    }
    return true;
}

// plan is pairs unless an output would overwrite an input or another output.
bool checkedPlan(std::vector<Conversion> pairs, const OutputFormat& format,
                 std::vector<Conversion>& plan, std::string& problem) {
    const ThreadContext realFiles = FileSystemContext();
    std::map<std::string, std::string> inputs;
    // Every input is gathered before the first output is looked at, so an output that would
    // overwrite an input further down the list is found too. ReadOnlyOnce is asked first because
    // looking for a foreign format reads the file; an input readable only once still joins the
    // map, while a foreign one is left out.
    for (const Conversion& conversion : pairs) {
        // A file that can be read only once is left for its conversion to read.
        if (conversion.input != kStandardStream &&
            (ReadOnlyOnce(conversion.input) ||
             !ForeignInputFailure(format, realFiles, conversion.input))) {
            inputs[sameFileKey(conversion.input)] = conversion.input;
        }
    }
    std::map<std::string, std::string> writers;
    for (const Conversion& conversion : pairs) {
        if (conversion.output == kStandardStream) continue;
        const std::string key = sameFileKey(conversion.output);
        if (inputs.count(key) != 0) {
            problem = conversion.output + ": is an input; the output would overwrite it";
            return false;
        }
        // emplace keeps the entry already there and returns it, so the message can name both
        // inputs: with -o out, a/x.tga and b/x.tga meet at out/x.png.
        const auto [writer, first] = writers.emplace(key, conversion.input);
        if (!first) {
            problem = conversion.output + ": " + writer->second + " and " + conversion.input +
                      " would both be written there";
            return false;
        }
    }
    plan = std::move(pairs);
    return true;
}

}  // namespace

bool PlanConversions(const FileArguments& files, const OutputFormat& format,
                     std::vector<Conversion>& plan, std::string& problem) {
    // The count is checked first, so three names are reported as too many and not as a second one
    // with the wrong extension.
    if (!checkArguments(files, problem) || !checkOutputName(files, format, problem)) return false;
    return checkedPlan(pairsOf(files, format.extension), format, plan, problem);
}

std::vector<std::string> ExtensionsFoundInFolders(const FileArguments& files,
                                                  const OutputFormat& format) {
    std::vector<std::string> extensions;
    for (const std::string& extension : format.foundInFolders) {
        // If the format writes .tga and takes .png and .tga from folders, only .png is left
        // without -o, and both with it. The spellings are compared exactly.
        if (!files.outputDirectory.empty() || extension != format.extension)
            extensions.push_back(extension);
    }
    return extensions;
}

bool PlanTreeConversions(const FileArguments& files, const std::vector<FoundFile>& found,
                         const OutputFormat& format, std::vector<Conversion>& plan,
                         std::string& problem) {
    // checkOutputName is not called here, as with -r a second name is another folder and not an
    // OUT.
    if (!checkArguments(files, problem)) return false;
    std::vector<Conversion> pairs;
    for (const FoundFile& file : found) {
        // With -o out, a file in/sub/a.tga whose folderBelow is sub goes to out/sub/a.png.
        // folderBelow must be relative, since joining an absolute path would drop the output
        // directory.
        const fs::path output = files.outputDirectory.empty()
                                    ? pathOf(file.path).replace_extension(format.extension)
                                    : pathOf(files.outputDirectory) / pathOf(file.folderBelow) /
                                          outputNameOf(file.path, format.extension);
        pairs.push_back({file.path, output.u8string()});
    }
    return checkedPlan(std::move(pairs), format, plan, problem);
}

std::optional<HostStatus> ForeignInputFailure(const OutputFormat& format,
                                              const ThreadContext& context,
                                              const std::string& input) {
    const std::string foreign = ForeignFormatOfFile(context, input);
    return format.readsPngAndJpeg ? NotPngJpegOrTgaFailure(foreign) : NotTgaFailure(foreign);
}

}  // namespace tgatool
