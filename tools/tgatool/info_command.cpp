#include "tools/tgatool/info_command.h"

#include <cstdio>

#include "host/files/host_files.h"
#include "host/tga/tga_description.h"
#include "tools/tgatool/info_json.h"
#include "tools/tgatool/info_text.h"

namespace {

// Describes one file on standard output, its text a blank line below that of
// an earlier file (textShown tells whether there was one); false when it failed.
bool describe(const FilterModule& module, ThreadContext& host, const std::string& file, bool json,
              bool& textShown, Console& console) {
    TgaDescription description;
    const int32_t described = DescribeTga(module, host, file, description);
    if (described != RESULT_SUCCESS) {
        // Once the file is open, fltInfo's result tells the failure.
        const int32_t result = described == RESULT_OPEN_FAILED ? described : description.infoResult;
        if (json) std::printf("%s\n", InfoJsonError(file, result, description.refusal).c_str());
        console.Line(file + ": " + WithResultCode(description.refusal, result));
        return false;
    }
    if (json) {
        std::printf("%s\n", InfoJson(file, description).c_str());
    } else {
        std::printf("%s%s", textShown ? "\n" : "", InfoText(file, description).c_str());
        textShown = true;
    }
    if (description.showable) return true;
    if (description.infoResult != RESULT_SUCCESS) {
        console.Line(file + ": fltInfo refused it: " +
                     WithResultCode(description.refusal, description.infoResult));
    } else {
        console.Line(file + ": " + WithResultCode(description.unshowable, RESULT_BAD_FORMAT));
    }
    return false;
}

}  // namespace

int RunInfo(const FilterModule& module, const InfoOptions& options, Console& console) {
    ThreadContext host = FileSystemContext();
    bool allDescribed = true;
    bool textShown = false;
    for (const std::string& file : options.files) {
        if (!describe(module, host, file, options.json, textShown, console)) allDescribed = false;
        // Each file's lines go out before any message about the next.
        std::fflush(stdout);
    }
    return allDescribed ? kExitSucceeded : kExitSomeFailed;
}
