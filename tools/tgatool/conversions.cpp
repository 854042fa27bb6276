#include "tools/tgatool/conversions.h"

#include <filesystem>
#include <system_error>

#include "tools/tgatool/standard_streams.h"

using namespace tgahost;

namespace tgatool {

namespace {

// The folder an output goes into, when it is missing; "" otherwise.
std::string missingFolderOf(const std::string& output) {
    if (output == kStandardStream) return "";
    const std::filesystem::path folder = std::filesystem::u8path(output).parent_path();
    std::error_code ignored;
    return folder.empty() || std::filesystem::is_directory(folder, ignored) ? ""
                                                                            : folder.u8string();
}

}  // namespace

int RunConversions(const FileArguments& files, const OutputFormat& format, Console& console,
                   const ConvertInput& convert) {
    std::vector<Conversion> plan;
    std::string problem;
    if (!PlanConversions(files, format, plan, problem)) {
        console.Line(problem);
        return kExitUsage;
    }
    for (Conversion& conversion : plan) {
        conversion.threads = ThreadsForEachFile(files.threads, plan.size());
        if (conversion.output == kStandardStream && StandardOutputIsTerminal()) {
            console.Line("standard output: is a terminal; redirect it or name an output file");
            return kExitUsage;
        }
    }
    if (!files.outputDirectory.empty()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::u8path(files.outputDirectory), error);
        if (error) {
            console.Line(files.outputDirectory + ": cannot make the folder: " + error.message());
            return kExitSomeFailed;
        }
    }
    const auto convertFile = [&](const Conversion& conversion, ThreadContext& host) {
        const std::string missingFolder = missingFolderOf(conversion.output);
        if (!missingFolder.empty()) {
            console.Line("cannot write " + conversion.output + ": no folder " + missingFolder);
            return false;
        }
        InputFiles input(conversion.input, host);
        const HostStatus ready = input.Ready();
        if (!ready.Ok()) {
            console.Line(InputName(conversion.input) + ": " + ready.message);
            return false;
        }
        const std::string foreign = ForeignInputWords(format, input.Host(), input.Name());
        if (!foreign.empty()) {
            console.Line(InputName(conversion.input) + ": " + foreign);
            return false;
        }
        return convert(conversion, input);
    };
    const BatchSummary summary = RunBatch(plan, files.threads, console, convertFile);
    if (plan.size() > 1) console.Line(SummaryLine(summary));
    return summary.failed == 0 ? kExitSucceeded : kExitSomeFailed;
}

}  // namespace tgatool
