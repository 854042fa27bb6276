#include "tools/tgatool/conversions.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "tools/tgatool/standard_streams.h"

using namespace tgahost;

namespace tgatool {

namespace {

// RESULT_CREATE_FAILED when the folder an output goes into is missing.
std::optional<HostStatus> missingFolderOf(const std::string& output) {
    if (output == kStandardStream) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::u8path(output).parent_path();
    std::error_code ignored;
    if (folder.empty() || std::filesystem::is_directory(folder, ignored)) return std::nullopt;
    return HostStatus{RESULT_CREATE_FAILED, "cannot be created: no folder " + folder.u8string()};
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
            console.Failure(files.outputDirectory,
                            {RESULT_CREATE_FAILED, "cannot make the folder: " + error.message()});
            return kExitSomeFailed;
        }
    }
    const auto convertFile = [&](const Conversion& conversion, ThreadContext& host) {
        if (const auto missing = missingFolderOf(conversion.output)) {
            console.Failure(OutputName(conversion.output), *missing);
            return false;
        }
        InputFiles input(conversion.input, host);
        const HostStatus ready = input.Ready();
        if (!ready.Ok()) {
            console.Failure(InputName(conversion.input), ready);
            return false;
        }
        if (const auto foreign = ForeignInputFailure(format, input.Host(), input.Name())) {
            console.Failure(InputName(conversion.input), *foreign);
            return false;
        }
        return convert(conversion, input);
    };
    const BatchSummary summary = RunBatch(plan, files.threads, console, convertFile);
    if (plan.size() > 1) console.Line(SummaryLine(summary));
    return summary.failed == 0 ? kExitSucceeded : kExitSomeFailed;
}

}  // namespace tgatool
