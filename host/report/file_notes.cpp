#include "host/report/file_notes.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "host/tga/tga_extension_writer.h"

namespace tgahost {

namespace {

// "1.2.3" as the extension area stores a version: 1.2 times 100, 120.
uint16_t versionTimes100(const std::string& version) {
    unsigned major = 0, minor = 0;
    std::sscanf(version.c_str(), "%u.%u", &major, &minor);
    return static_cast<uint16_t>(major * 100 + minor % 100);
}

std::string tablesNotCarried(const TgaExtensionArea& area) {
    std::vector<std::string> tables;
    if (area.postageStampOffset != 0) tables.push_back("postage stamp");
    if (area.scanLineOffset != 0) tables.push_back("scan-line table");
    if (area.colorCorrectionOffset != 0) tables.push_back("colour-correction table");
    if (tables.empty()) return "";
    std::string words = "not carried from the input: ";
    for (std::size_t i = 0; i < tables.size(); ++i) words += (i == 0 ? "" : ", ") + tables[i];
    return words + " (no longer matching the picture)";
}

}  // namespace

TgaExtensionArea ToolExtensionArea() {
    TgaExtensionArea area;
    area.softwareId = "tgatool";
    area.softwareVersion = versionTimes100(TGAFILTER_VERSION);
    area.stamp = TgaDateTimeOf(std::time(nullptr));
    return area;
}

std::string CarrySourceNotes(const TgaFileFacts& source, TgaSaveOptions& save) {
    save.imageId = source.imageId;
    if (!save.extension || !source.extension) return "";
    const TgaExtensionArea& from = *source.extension;
    TgaExtensionArea& to = *save.extension;
    to.authorName = from.authorName;
    to.authorComment = from.authorComment;
    to.jobName = from.jobName;
    to.jobHours = from.jobHours;
    to.jobMinutes = from.jobMinutes;
    to.jobSeconds = from.jobSeconds;
    if (!from.softwareId.empty()) {
        to.softwareId = from.softwareId;
        to.softwareVersion = from.softwareVersion;
        to.softwareLetter = from.softwareLetter;
    }
    to.keyColor = from.keyColor;
    to.aspectNumerator = from.aspectNumerator;
    to.aspectDenominator = from.aspectDenominator;
    to.gammaNumerator = from.gammaNumerator;
    to.gammaDenominator = from.gammaDenominator;
    return tablesNotCarried(from);
}

}  // namespace tgahost
