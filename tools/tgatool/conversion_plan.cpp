#include "tools/tgatool/conversion_plan.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 on every system.
fs::path pathOf(const std::string& name) {
    return fs::u8path(name);
}

// One spelling per file, so that a.tga and ./a.tga meet.
std::string sameFileKey(const std::string& path) {
    std::error_code ignored;
    const fs::path absolute = fs::weakly_canonical(fs::absolute(pathOf(path), ignored), ignored);
    return absolute.empty() ? pathOf(path).lexically_normal().u8string() : absolute.u8string();
}

std::vector<Conversion> pairsOf(const FileArguments& files, const std::string& extension) {
    std::vector<Conversion> plan;
    if (!files.outputDirectory.empty()) {
        for (const std::string& input : files.positional) {
            const fs::path name = pathOf(input).filename().replace_extension(extension);
            plan.push_back({input, (pathOf(files.outputDirectory) / name).u8string()});
        }
        return plan;
    }
    const std::string& input = files.positional.front();
    std::string output = files.positional.size() > 1 ? files.positional[1] : std::string();
    if (output.empty()) {
        output = input == kStandardStream ? kStandardStream
                                          : pathOf(input).replace_extension(extension).u8string();
    }
    plan.push_back({input, output});
    return plan;
}

bool checkArguments(const FileArguments& files, std::string& problem) {
    if (files.outputDirectory.empty() && files.positional.size() > 2) {
        problem = files.positional[2] + ": one IN and one OUT at most; -o DIR takes several inputs";
        return false;
    }
    if (!files.outputDirectory.empty()) {
        for (const std::string& input : files.positional) {
            if (input == kStandardStream) {
                problem = "-: standard input cannot be read with -o; give IN and OUT";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool PlanConversions(const FileArguments& files, const std::string& extension,
                     std::vector<Conversion>& plan, std::string& problem) {
    if (!checkArguments(files, problem)) return false;
    std::vector<Conversion> pairs = pairsOf(files, extension);
    std::map<std::string, std::string> inputs;
    for (const Conversion& conversion : pairs) {
        if (conversion.input != kStandardStream)
            inputs[sameFileKey(conversion.input)] = conversion.input;
    }
    std::map<std::string, std::string> writers;
    for (const Conversion& conversion : pairs) {
        if (conversion.output == kStandardStream) continue;
        const std::string key = sameFileKey(conversion.output);
        if (inputs.count(key) != 0) {
            problem = conversion.output + ": is an input; the output would overwrite it";
            return false;
        }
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
