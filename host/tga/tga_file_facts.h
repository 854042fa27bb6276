// Everything a TGA file says about itself, read by the host: the header, the
// image ID and, for TGA 2.0 files, the footer and the extension area behind
// the pixel data, which the module never reads.
#ifndef TGAHOST_TGA_FILE_FACTS_H
#define TGAHOST_TGA_FILE_FACTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

#include "host/status/host_status.h"

namespace tgahost {

struct TgaFooter {
    uint32_t extensionOffset = 0;  // 0 when the file has no extension area
    uint32_t developerOffset = 0;  // 0 when the file has no developer area
};

struct TgaDateTime {
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t year = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
};

// The TGA 2.0 extension area. Texts end at their first NUL. Fields beyond a
// shorter area's size stay empty or 0.
struct TgaExtensionArea {
    uint16_t size = 0;
    std::string authorName;
    std::string authorComment;  // its non-empty lines, joined by '\n'
    TgaDateTime stamp;
    std::string jobName;
    uint16_t jobHours = 0;
    uint16_t jobMinutes = 0;
    uint16_t jobSeconds = 0;
    std::string softwareId;
    uint16_t softwareVersion = 0;  // the version times 100
    char softwareLetter = ' ';
    uint32_t keyColor = 0;
    uint16_t aspectNumerator = 0;
    uint16_t aspectDenominator = 0;
    uint16_t gammaNumerator = 0;
    uint16_t gammaDenominator = 0;
    uint32_t colorCorrectionOffset = 0;
    uint32_t postageStampOffset = 0;
    uint32_t scanLineOffset = 0;
    std::optional<uint8_t> attributesType;  // when the area is long enough to give it
};

struct TgaFileFacts {
    uint64_t fileSize = 0;
    TgaHeader header{};
    std::vector<uint8_t> imageId;               // IdLength bytes, as far as the file holds them
    std::optional<TgaFooter> footer;            // the file ends in the TGA 2.0 signature
    std::optional<TgaExtensionArea> extension;  // the footer points at an area that fits
};

// Reads the facts through the context's I/O routines. RESULT_OPEN_FAILED
// when the file cannot be opened, RESULT_READ_FAILED when it cannot be read
// or holds less than a header; facts is then left as it was.
HostStatus ReadTgaFileFacts(const ThreadContext& context, const std::string& path,
                            TgaFileFacts& facts);

}  // namespace tgahost

#endif  // TGAHOST_TGA_FILE_FACTS_H
