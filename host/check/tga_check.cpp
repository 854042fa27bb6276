/*
 * Runs the checks in stages, each adding its findings to one report. A foreign format or a header
 * that cannot be described ends the check at once. After that the area checks run on either path,
 * while the pixel and alpha checks need a pixel pass.
 */
#include "host/check/tga_check.h"

#include "host/check/alpha_checks.h"
#include "host/check/area_checks.h"
#include "host/check/header_checks.h"
#include "host/check/pixel_checks.h"
#include "host/check/pixel_pass.h"
#include "host/files/foreign_formats.h"
#include "host/tga/tga_description.h"

namespace tgahost {

TgaCheckReport CheckTga(const FilterModule& module, ThreadContext& host, const std::string& path) {
    TgaCheckReport report;
    const std::string foreign = NotTgaWords(ForeignFormatOfFile(host, path));
    if (!foreign.empty()) {
        report.Add(TgaSeverity::Error, "not-tga", foreign);
        return report;
    }
    TgaDescription description;
    const HostStatus described = DescribeTga(module, host, path, description);
    if (!described.Ok()) {
        // Every failure other than a failed open is reported as a truncated header.
        report.Add(TgaSeverity::Error,
                   described.result == RESULT_OPEN_FAILED ? "cannot-open" : "header-truncated",
                   described.message);
        return report;
    }
    const TgaFileFacts& facts = description.facts;
    CheckTgaHeader(facts.header, report);
    // fltLoad refuses what fltInfo refuses for its format; the header
    // findings say why.
    const bool loadable = description.infoResult != RESULT_BAD_FORMAT;
    // The start of the pixel data is checked only for a loadable file. Without a pass the end of
    // the data is unknown, so the area checks get nullopt.
    if (!loadable || !CheckTgaPixelDataStart(facts, report)) {
        CheckTgaAreas(host, path, facts, std::nullopt, report);
        return report;
    }
    // The pass comes first because the three checks below use its results: rows and crossings,
    // dataEnd, and the census.
    const PixelPass pass = RunPixelPass(module, host, path, description);
    CheckTgaPixelData(description, pass, report);
    CheckTgaAreas(host, path, facts, pass.dataEnd, report);
    CheckTgaAlpha(description, pass.census, report);
    return report;
}

}  // namespace tgahost
