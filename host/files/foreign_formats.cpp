/*
 * Recognises foreign files by comparing their first bytes with a small table of signatures.
 * ForeignFormatOfFile reads just enough of a file for the longest entry and leaves the comparison
 * to ForeignFormatOf. The two failure functions turn the resulting format name into a status for
 * callers that read different sets of formats.
 */
#include "host/files/foreign_formats.h"

#include <cstring>

#include "host/files/host_files.h"

namespace tgahost {

namespace {

struct Signature {
    const char* format;
    const char* bytes;
    std::size_t length;
};

const Signature kSignatures[] = {
    {"PNG", "\x89PNG\r\n\x1a\n", 8},
    {"JPEG", "\xFF\xD8\xFF", 3},
    {"GIF", "GIF8", 4},
    {"BMP", "BM", 2},
    {"ZIP", "PK\x03\x04", 4},
    {"PDF", "%PDF", 4},
};

// Must be at least the largest length in kSignatures; a longer signature could never match in
// ForeignFormatOfFile, which reads only this many bytes.
constexpr std::size_t kLongestSignature = 8;

}  // namespace

std::string ForeignFormatOf(const uint8_t* start, std::size_t count) {
    for (const Signature& signature : kSignatures) {
        // The length test comes first so that memcmp stays within the bytes given; a file of 4
        // bytes can still match the signatures of 4 or fewer.
        if (count >= signature.length &&
            std::memcmp(start, signature.bytes, signature.length) == 0) {
            return signature.format;
        }
    }
    return "";
}

std::string ForeignFormatOfFile(const ThreadContext& context, const std::string& name) {
    const HostFile file(context, name);
    uint8_t start[kLongestSignature];
    // A file shorter than the buffer is no failure: the number of bytes that came is passed on.
    const int32_t got = file.IsOpen() ? file.ReadUpTo(0, start, sizeof start) : -1;
    return got > 0 ? ForeignFormatOf(start, static_cast<std::size_t>(got)) : "";
}

namespace {

// format refused where readable (a list in words, ending in "TGA") is read.
std::optional<HostStatus> notReadable(const std::string& format, const char* readable) {
    return HostStatus{RESULT_BAD_FORMAT, "a " + format + " file, not " + readable};
}

}  // namespace

std::optional<HostStatus> NotTgaFailure(const std::string& format) {
    if (format.empty()) return std::nullopt;
    return notReadable(format, "TGA");
}

std::optional<HostStatus> NotPngJpegOrTgaFailure(const std::string& format) {
    if (format.empty() || format == "PNG" || format == "JPEG") return std::nullopt;
    return notReadable(format, "PNG, JPEG or TGA");
}

}  // namespace tgahost
