// What a check of a TGA file found: each finding with its severity, a stable
// code, one line of words and where in the file it applies; then the file's
// verdict, its worst severity.
#ifndef TGAHOST_TGA_FINDINGS_H
#define TGAHOST_TGA_FINDINGS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tgahost {

// In rising order, so that the worst is the largest.
enum class TgaSeverity {
    Note,     // unusual, harmless
    Warning,  // readers show the file differently, or it breaks a rule some enforce
    Error,    // the file cannot be read as its header declares
};

struct TgaFinding {
    TgaSeverity severity;
    std::string code;                // kebab-case, stable: "rle-packet-crosses-row"
    std::string message;             // one line of plain words
    std::optional<uint64_t> offset;  // the byte offset in the file where it applies
    std::optional<int64_t> row;      // the row, counted in the order the file stores them
};

enum class TgaVerdict { Ok, Notes, Warnings, Errors };

struct TgaCheckReport {
    std::vector<TgaFinding> findings;  // in the order the file's parts come

    void Add(TgaSeverity severity, std::string code, std::string message,
             std::optional<uint64_t> offset = std::nullopt,
             std::optional<int64_t> row = std::nullopt);
    TgaVerdict Verdict() const;
};

// "error", "warning", "note".
const char* TgaSeverityName(TgaSeverity severity);
// "ok", "notes", "warnings", "errors".
const char* TgaVerdictName(TgaVerdict verdict);

}  // namespace tgahost

#endif  // TGAHOST_TGA_FINDINGS_H
