/*
 * Collects findings in the order they are added and reduces them to one verdict on demand. Nothing
 * is cached, so Verdict reflects the findings present when it is called. The two name functions
 * turn the enumerators into fixed words.
 */
#include "host/check/tga_findings.h"

#include <algorithm>
#include <utility>

namespace tgahost {

void TgaCheckReport::Add(TgaSeverity severity, std::string code, std::string message,
                         std::optional<uint64_t> offset, std::optional<int64_t> row) {
    findings.push_back(TgaFinding{severity, std::move(code), std::move(message), offset, row});
}

TgaVerdict TgaCheckReport::Verdict() const {
    // A report without findings stays Ok.
    TgaVerdict verdict = TgaVerdict::Ok;
    for (const TgaFinding& finding : findings) {
        const TgaVerdict of = finding.severity == TgaSeverity::Error     ? TgaVerdict::Errors
                              : finding.severity == TgaSeverity::Warning ? TgaVerdict::Warnings
                                                                         : TgaVerdict::Notes;
        // Relies on TgaVerdict being declared from best to worst: a note, an error, then a warning
        // give Notes, Errors, and still Errors.
        verdict = std::max(verdict, of);
    }
    return verdict;
}

const char* TgaSeverityName(TgaSeverity severity) {
    // With no default case, compilers that check enum switches can point out an enumerator that
    // has no name here.
    switch (severity) {
        case TgaSeverity::Note: return "note";
        case TgaSeverity::Warning: return "warning";
        case TgaSeverity::Error: return "error";
    }
    return "";
}

const char* TgaVerdictName(TgaVerdict verdict) {
    switch (verdict) {
        case TgaVerdict::Ok: return "ok";
        case TgaVerdict::Notes: return "notes";
        case TgaVerdict::Warnings: return "warnings";
        case TgaVerdict::Errors: return "errors";
    }
    return "";
}

}  // namespace tgahost
