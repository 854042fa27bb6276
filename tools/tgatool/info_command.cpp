#include "tools/tgatool/info_command.h"

#include <cstdio>

#include "host/files/foreign_formats.h"
#include "host/files/host_files.h"
#include "host/module/result_names.h"
#include "host/report/info_json.h"
#include "host/report/info_line.h"
#include "host/report/info_text.h"
#include "host/tga/tga_description.h"
#include "tools/tgatool/standard_streams.h"

using namespace tgahost;

namespace tgatool {

namespace {

// Prints the description of one file on standard output, its text a blank
// line below that of an earlier file (textShown tells whether there was
// one); false when the host cannot decode it.
bool describe(const FilterModule& module, ThreadContext& host, const std::string& file,
              const std::string& shownName, InfoForm form, bool& textShown, Console& console) {
    const bool json = form == InfoForm::Json;
    const std::string foreign = NotTgaWords(ForeignFormatOfFile(host, file));
    if (!foreign.empty()) {
        if (json) PutStandardOutput(InfoJsonError(shownName, {RESULT_BAD_FORMAT, foreign}) + "\n");
        console.Line(InputName(shownName) + ": " + foreign);
        return false;
    }
    TgaDescription description;
    const HostStatus described = DescribeTga(module, host, file, description);
    if (!described.Ok()) {
        // The host's result, as decode gives it for the same file.
        if (json) PutStandardOutput(InfoJsonError(shownName, described) + "\n");
        console.Line(InputName(shownName) + ": " + WithResultCode(described));
        return false;
    }
    if (json) {
        PutStandardOutput(InfoJson(shownName, description) + "\n");
    } else if (form == InfoForm::Line) {
        PutStandardOutput(InfoLine(shownName, description));
    } else {
        PutStandardOutput((textShown ? "\n" : "") + InfoText(shownName, description));
        textShown = true;
    }
    const HostStatus obstacle = DecodeObstacleOf(description);
    if (obstacle.Ok()) return true;
    console.Line(InputName(shownName) + ": " + WithResultCode(obstacle));
    return false;
}

}  // namespace

int RunInfo(const FilterModule& module, const InfoOptions& options, Console& console) {
    std::string problem;
    if (!ReadsStandardInputOnce(options.files, problem)) {
        console.Line(problem);
        return kExitUsage;
    }
    ThreadContext host = FileSystemContext();
    bool allDescribed = true;
    bool textShown = false;
    for (const std::string& file : options.files) {
        // Standard input is held in memory files, read once.
        InputFiles input(file, host);
        const HostStatus ready = input.Ready();
        if (!ready.Ok()) {
            console.Line(InputName(file) + ": " + ready.message);
            allDescribed = false;
            continue;
        }
        if (!describe(module, input.Host(), input.Name(), file, options.form, textShown, console)) {
            allDescribed = false;
        }
        // Each file's lines go out before any message about the next.
        const HostStatus flushed = FlushStandardOutput();
        if (!flushed.Ok()) {
            console.Line("standard output: " + flushed.message);
            return kExitSomeFailed;
        }
    }
    return allDescribed ? kExitSucceeded : kExitSomeFailed;
}

}  // namespace tgatool
