/*
 * Carries a batch of conversions from the arguments to the exit status. The complete plan is
 * settled first, so a fault in the pairing stops the run before any file is converted. RunBatch
 * then gets a function that, for each pair, checks the output, its folder and the input in that
 * order, and calls the caller's convert only when all of them pass. From there a failure costs
 * only its own file, and kept outputs are counted apart from converted ones.
 */
#include "tools/tgatool/conversions.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>

#include "host/files/replacement_file.h"
#include "host/module/result_names.h"
#include "tools/tgatool/files_below.h"
#include "tools/tgatool/standard_streams.h"

using namespace tgahost;

namespace fs = std::filesystem;

namespace tgatool {

namespace {

// The pairs files ask for, the files below their folders with -r; on failure
// the exit status, with what went wrong on the console.
std::optional<int> planOf(const FileArguments& files, const OutputFormat& format,
                          std::vector<Conversion>& plan, Console& console) {
    std::string problem;
    if (!files.recursive) {
        if (PlanConversions(files, format, plan, problem)) return std::nullopt;
        console.Line(problem);
        return kExitUsage;
    }
    std::vector<FoundFile> found;
    const HostStatus walked =
        FilesBelow(files.positional, ExtensionsFoundInFolders(files, format), found);
    // A failed walk ends the run with nothing converted, even if found already holds some files.
    if (!walked.Ok()) {
        console.Line(WithResultCode(walked));
        return kExitSomeFailed;
    }
    if (!PlanTreeConversions(files, found, format, plan, problem)) {
        console.Line(problem);
        return kExitUsage;
    }
    // Folders without a matching file are a failure, so that a script does not take an empty run
    // for success.
    if (plan.empty()) {
        console.Line("no files to " + format.command + " in the folders named");
        return kExitSomeFailed;
    }
    return std::nullopt;
}

// Whether writing output would replace a file that is there: not standard
// output, nor a device or FIFO, which are written directly.
bool wouldReplaceAFile(const std::string& output) {
    if (output == kStandardStream) return false;
    std::error_code ignored;
    const fs::path path = fs::u8path(output);
    // symlink_status looks at the link itself, so a link whose target is missing counts as there;
    // the last line then reports it as replaceable because its target does not exist.
    if (!fs::exists(fs::symlink_status(path, ignored))) return false;
    const fs::file_status target = fs::status(path, ignored);
    return !fs::exists(target) || fs::is_regular_file(target) || fs::is_directory(target);
}

// The folder output goes into: made where a tree is mirrored under -o,
// else it must be there already.
HostStatus outputFolderReady(const std::string& output, bool mirrored) {
    if (output == kStandardStream) return {};
    const fs::path folder = fs::u8path(output).parent_path();
    std::error_code error;
    // A bare name such as a.png has no folder part and goes to the current folder, which needs no
    // check.
    if (folder.empty() || fs::is_directory(folder, error)) return {};
    if (!mirrored)
        return {RESULT_CREATE_FAILED, "cannot be created: no folder " + folder.u8string()};
    fs::create_directories(folder, error);
    // The error is tested and not the returned bool, which is also false when the folder exists by
    // now, as when another conversion has just made it.
    if (!error) return {};
    return {RESULT_CREATE_FAILED,
            "cannot make its folder " + folder.u8string() + ": " + error.message()};
}

}  // namespace

FileOutcome OutputNotWritten(const std::string& name, const HostStatus& status, Console& console) {
    // A kept file is only a note, so it is silent when the console is quiet.
    if (KeptAsItWas(status)) {
        console.Note(name + ": " + status.message);
        return FileOutcome::Kept;
    }
    console.Failure(name, status);
    return FileOutcome::Failed;
}

int RunConversions(const FileArguments& files, const OutputFormat& format, Console& console,
                   const ConvertInput& convert) {
    std::vector<Conversion> plan;
    if (const std::optional<int> failed = planOf(files, format, plan, console)) return *failed;
    for (Conversion& conversion : plan) {
        conversion.threads = ThreadsForEachFile(files.threads, plan.size());
        // This is settled for the whole plan before the output folder is made or any input
        // converted.
        if (conversion.output == kStandardStream && StandardOutputIsTerminal()) {
            console.Line("standard output: is a terminal; redirect it or name an output file");
            return kExitUsage;
        }
    }
    // Made once before the batch, missing parents included, so without -r outputFolderReady finds
    // it in place. A folder that exists already is no error.
    if (!files.outputDirectory.empty()) {
        std::error_code error;
        fs::create_directories(fs::u8path(files.outputDirectory), error);
        if (error) {
            console.Failure(files.outputDirectory,
                            {RESULT_CREATE_FAILED, "cannot make the folder: " + error.message()});
            return kExitSomeFailed;
        }
    }
    const bool mirrored = files.recursive && !files.outputDirectory.empty();
    // Atomic, so that conversions on several threads can count at once.
    std::atomic<std::size_t> skipped{0};
    // RunBatch is told only whether a file failed, so a kept one passes as success and is
    // remembered in skipped.
    const auto counted = [&skipped](FileOutcome outcome) {
        if (outcome == FileOutcome::Kept) ++skipped;
        return outcome != FileOutcome::Failed;
    };
    const auto convertFile = [&](const Conversion& conversion, ThreadContext& host) {
        // Comes before the folder check, so a kept output causes no folder to be made and no input
        // to be read.
        if (files.existing == ExistingFile::Kept && wouldReplaceAFile(conversion.output)) {
            return counted(
                OutputNotWritten(OutputName(conversion.output), KeptTargetFailure(), console));
        }
        const HostStatus folder = outputFolderReady(conversion.output, mirrored);
        if (!folder.Ok()) {
            console.Failure(OutputName(conversion.output), folder);
            return false;
        }
        InputFiles input(conversion.input, host);
        const HostStatus ready = input.Ready();
        if (!ready.Ok()) {
            console.Failure(InputName(conversion.input), ready);
            return false;
        }
        // Looks through input's own host and name, not conversion.input, because a stream that was
        // read whole to get ready cannot be read a second time.
        if (const auto foreign = ForeignInputFailure(format, input.Host(), input.Name())) {
            console.Failure(InputName(conversion.input), *foreign);
            return false;
        }
        return counted(convert(conversion, input));
    };
    BatchSummary summary = RunBatch(plan, files.threads, console, convertFile);
    // The batch counts a skipped file among those it got through.
    summary.skipped = skipped;
    // With five files got through and two of them kept, the summary shows three converted and two
    // skipped.
    summary.converted -= summary.skipped;
    if (plan.size() > 1) console.Note(SummaryLine(summary));
    // Kept files leave failed at zero, so a run that skips every file still succeeds.
    return summary.failed == 0 ? kExitSucceeded : kExitSomeFailed;
}

}  // namespace tgatool
