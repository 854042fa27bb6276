/*
 * Checks a list of TGA files in parallel and prints one result per file in the order of the list.
 * The arguments are first expanded into a plan for RunBatch, whose workers each turn a file into a
 * report, note its verdict under the file's index and hand the text to an ordered output. The exit
 * status is then worked out from the stored verdicts, not from the batch's own summary. Files that
 * cannot be opened become findings in a report, so one of them does not stop the others.
 */
#include "tools/tgatool/check_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "host/check/tga_check.h"
#include "host/report/check_json.h"
#include "host/report/printable_text.h"
#include "tools/tgatool/batch.h"
#include "tools/tgatool/files_below.h"
#include "tools/tgatool/standard_streams.h"

using namespace tgahost;

namespace tgatool {

namespace fs = std::filesystem;

namespace {

// Each argument in turn: a file, or with -r a folder's TGA files in its place.
HostStatus filesOf(const CheckOptions& options, std::vector<Conversion>& files) {
    std::vector<FoundFile> found;
    if (options.recursive) {
        const HostStatus walked = FilesBelow(options.files, {".tga"}, found);
        if (!walked.Ok()) return walked;
    } else {
        for (const std::string& file : options.files) found.push_back({file, ""});
    }
    // The batch works on Conversion records; a check has only an input, so the second field stays
    // empty.
    for (FoundFile& file : found) files.push_back({std::move(file.path), ""});
    return {};
}

TgaCheckReport checkFile(const FilterModule& module, ThreadContext& host, const std::string& file) {
    TgaCheckReport report;
    std::error_code ignored;
    // Tested before opening, so that a folder given without -r gets a message naming the option.
    // If the test itself fails, the file goes on to InputFiles, whose status then tells the
    // outcome.
    if (fs::is_directory(fs::u8path(file), ignored)) {
        report.Add(TgaSeverity::Error, "cannot-open",
                   "a directory (-r checks the TGA files below it)");
        return report;
    }
    InputFiles input(file, host);
    const HostStatus ready = input.Ready();
    if (!ready.Ok()) {
        report.Add(TgaSeverity::Error, "cannot-open", ready.message);
        return report;
    }
    return CheckTga(module, input.Host(), input.Name());
}

// One line per finding, then the verdict line, so a file without findings still gives one line.
std::string textOf(const std::string& file, const TgaCheckReport& report) {
    // A name's line breaks and terminal escapes would break the lines apart;
    // an empty name is shown as the two quotes that gave it.
    const std::string shown = file.empty() ? "\"\"" : PrintableFileName(file);
    std::string text;
    for (const TgaFinding& finding : report.findings) {
        text += shown + ": " + TgaSeverityName(finding.severity) + " " + finding.code + ": " +
                finding.message + "\n";
    }
    return text + shown + ": " + TgaVerdictName(report.Verdict()) + "\n";
}

// Prints each file's result as soon as those of the files before it are out,
// so that the output follows the arguments whichever thread finishes first.
class OrderedOutput {
public:
    explicit OrderedOutput(std::size_t files) : texts_(files) {}

    // If the results arrive in the order 2, 0, 1, the first call prints nothing, the second prints
    // 0, and the third prints 1 and 2. Printing happens under the lock, so two threads cannot mix
    // their texts.
    void Put(std::size_t index, std::string text) {
        const std::lock_guard<std::mutex> hold(lock_);
        texts_[index] = std::move(text);
        for (; next_ < texts_.size() && texts_[next_]; ++next_) {
            PutStandardOutput(*texts_[next_]);
            texts_[next_].reset();
        }
        PutStandardOutput("", true);
    }

private:
    std::mutex lock_;
    // No value means not yet arrived, or already printed and freed; an empty string would still
    // count as a result.
    std::vector<std::optional<std::string>> texts_;
    std::size_t next_ = 0;
};

// "37 files: 30 ok, 4 with warnings, 3 with errors".
std::string summaryOf(const std::vector<TgaVerdict>& verdicts) {
    const auto count = [&verdicts](TgaVerdict verdict) {
        return std::to_string(std::count(verdicts.begin(), verdicts.end(), verdict));
    };
    std::string summary =
        std::to_string(verdicts.size()) + " files: " + count(TgaVerdict::Ok) + " ok";
    const std::pair<TgaVerdict, const char*> kinds[] = {{TgaVerdict::Notes, "notes"},
                                                        {TgaVerdict::Warnings, "warnings"},
                                                        {TgaVerdict::Errors, "errors"}};
    // The ok count is always given, the others only when they are not zero: "4 files: 3 ok, 1 with
    // errors".
    for (const auto& [verdict, name] : kinds) {
        if (count(verdict) != "0") summary += ", " + count(verdict) + " with " + name;
    }
    return summary;
}

}  // namespace

int RunCheck(const FilterModule& module, const CheckOptions& options, Console& console) {
    std::vector<Conversion> files;
    std::string problem;
    // Tested before any folder is walked, and answered with the usage status rather than the one
    // for failed files.
    if (!ReadsStandardInputOnce(options.files, problem)) {
        console.Line(problem);
        return kExitUsage;
    }
    const HostStatus listed = filesOf(options, files);
    if (!listed.Ok()) {
        console.Line(listed.message);
        return kExitSomeFailed;
    }
    // Reached when -r finds nothing to check; that counts as a failure, so a mistyped folder does
    // not pass for a good result.
    if (files.empty()) {
        console.Line("no TGA files to check");
        return kExitSomeFailed;
    }
    OrderedOutput output(files.size());
    // Sized in full beforehand: each worker writes only the element of its own file, so no lock is
    // needed, and the vector is read only after RunBatch has joined the workers.
    std::vector<TgaVerdict> verdicts(files.size(), TgaVerdict::Ok);
    // The lowest verdict that fails a file. The comparisons with it rely on TgaVerdict's values
    // rising with severity.
    const TgaVerdict failing = options.strict ? TgaVerdict::Warnings : TgaVerdict::Errors;
    const auto checkOne = [&](const Conversion& file, ThreadContext& host) {
        // The batch hands out the plan's own elements.
        const std::size_t index = static_cast<std::size_t>(&file - files.data());
        const TgaCheckReport report = checkFile(module, host, file.input);
        verdicts[index] = report.Verdict();
        output.Put(index, options.json ? CheckJson(file.input, report) + "\n"
                                       : textOf(file.input, report));
        return verdicts[index] < failing;
    };
    // Results on a terminal would run into a progress line beside them.
    RunBatch(files, options.threads, console, checkOne, !StandardOutputIsTerminal());
    // Left out with --json, so that the output stays one object per line.
    if (!options.json && files.size() > 1) PutStandardOutput(summaryOf(verdicts) + "\n");
    const bool failed = std::any_of(verdicts.begin(), verdicts.end(),
                                    [failing](TgaVerdict verdict) { return verdict >= failing; });
    return failed ? kExitSomeFailed : kExitSucceeded;
}

}  // namespace tgatool
