/*
 * Reads what a TGA file states about itself, from both of its ends. ReadTgaFileFacts takes the
 * header and image ID from the front, then looks for a footer in the last bytes, and only a footer
 * with a nonzero offset leads to the extension area. A missing or unusable footer or area is not
 * an error: the optional stays empty and the call still succeeds. The file size checked at the
 * start keeps the later offsets within 32 bits.
 */
#include "host/tga/tga_file_facts.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/module/plain_words.h"

namespace tgahost {

namespace {

// A text field: its bytes up to the first NUL or its end.
std::string text(const uint8_t* bytes, uint32_t offset, uint32_t capacity) {
    // memchr stays within the field, so a text that fills it without a NUL is taken whole and
    // never runs into the next field.
    const char* start = reinterpret_cast<const char*>(bytes + offset);
    const void* nul = std::memchr(start, '\0', capacity);
    return std::string(start, nul ? static_cast<const char*>(nul) - start : capacity);
}

std::string commentLines(const uint8_t* area) {
    std::string joined;
    for (uint32_t line = 0; line < TGA_EXTENSION_COMMENT_LINES; ++line) {
        const std::string words = text(
            area, TGA_EXTENSION_AUTHOR_COMMENT_OFFSET + line * TGA_EXTENSION_COMMENT_LINE_BYTES,
            TGA_EXTENSION_COMMENT_LINE_BYTES);
        // Unused lines are dropped, so the joined text does not show which of the fields its lines
        // came from.
        if (words.empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += words;
    }
    return joined;
}

// area holds TGA_EXTENSION_AREA_BYTES, zero beyond the size the file gives.
TgaExtensionArea parseExtensionArea(const uint8_t* area, uint16_t size) {
    TgaExtensionArea extension;
    extension.size = size;
    extension.authorName = text(area, TGA_EXTENSION_AUTHOR_NAME_OFFSET, TGA_EXTENSION_TEXT_BYTES);
    extension.authorComment = commentLines(area);
    const uint32_t stamp = TGA_EXTENSION_DATE_TIME_OFFSET;
    extension.stamp = TgaDateTime{TgaWord16(area + stamp),     TgaWord16(area + stamp + 2),
                                  TgaWord16(area + stamp + 4), TgaWord16(area + stamp + 6),
                                  TgaWord16(area + stamp + 8), TgaWord16(area + stamp + 10)};
    extension.jobName = text(area, TGA_EXTENSION_JOB_NAME_OFFSET, TGA_EXTENSION_TEXT_BYTES);
    extension.jobHours = TgaWord16(area + TGA_EXTENSION_JOB_TIME_OFFSET);
    extension.jobMinutes = TgaWord16(area + TGA_EXTENSION_JOB_TIME_OFFSET + 2);
    extension.jobSeconds = TgaWord16(area + TGA_EXTENSION_JOB_TIME_OFFSET + 4);
    extension.softwareId = text(area, TGA_EXTENSION_SOFTWARE_ID_OFFSET, TGA_EXTENSION_TEXT_BYTES);
    extension.softwareVersion = TgaWord16(area + TGA_EXTENSION_SOFTWARE_VERSION_OFFSET);
    extension.softwareLetter = static_cast<char>(area[TGA_EXTENSION_SOFTWARE_VERSION_OFFSET + 2]);
    extension.keyColor = TgaWord32(area + TGA_EXTENSION_KEY_COLOR_OFFSET);
    extension.aspectNumerator = TgaWord16(area + TGA_EXTENSION_PIXEL_ASPECT_OFFSET);
    extension.aspectDenominator = TgaWord16(area + TGA_EXTENSION_PIXEL_ASPECT_OFFSET + 2);
    extension.gammaNumerator = TgaWord16(area + TGA_EXTENSION_GAMMA_OFFSET);
    extension.gammaDenominator = TgaWord16(area + TGA_EXTENSION_GAMMA_OFFSET + 2);
    extension.colorCorrectionOffset = TgaWord32(area + TGA_EXTENSION_COLOR_CORRECTION_OFFSET);
    extension.postageStampOffset = TgaWord32(area + TGA_EXTENSION_POSTAGE_STAMP_OFFSET);
    extension.scanLineOffset = TgaWord32(area + TGA_EXTENSION_SCAN_LINE_OFFSET);
    // Tells a type the file gives as 0 from one it does not give. The type is the last of the 495
    // bytes, so an area of 494 bytes leaves it unset.
    if (size > TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET) {
        extension.attributesType = area[TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET];
    }
    return extension;
}

std::optional<TgaFooter> readFooter(const HostFile& file, int32_t fileSize) {
    // The footer may not overlap the header: 18 + 26 bytes is the least that can hold both. This
    // also keeps the subtractions here and in readExtensionArea from going below zero.
    if (fileSize < static_cast<int32_t>(TGA_HEADER_BYTES + TGA_FOOTER_BYTES)) return std::nullopt;
    uint8_t bytes[TGA_FOOTER_BYTES];
    if (!file.ReadAt(fileSize - static_cast<int32_t>(TGA_FOOTER_BYTES), bytes, sizeof bytes) ||
        std::memcmp(bytes + TGA_FOOTER_SIGNATURE_OFFSET, TGA_FOOTER_SIGNATURE,
                    TGA_FOOTER_SIGNATURE_BYTES) != 0) {
        return std::nullopt;
    }
    return TgaFooter{TgaWord32(bytes + TGA_FOOTER_EXTENSION_OFFSET),
                     TgaWord32(bytes + TGA_FOOTER_DEVELOPER_OFFSET)};
}

// An area that starts behind the header and ends before the footer; any
// other offset is taken as no extension area at all.
std::optional<TgaExtensionArea> readExtensionArea(const HostFile& file, uint32_t offset,
                                                  int32_t fileSize) {
    const uint32_t footerStart = static_cast<uint32_t>(fileSize) - TGA_FOOTER_BYTES;
    // At least the two bytes of the size field must fit before the footer.
    if (offset < TGA_HEADER_BYTES || offset > footerStart - 2) return std::nullopt;
    uint8_t area[TGA_EXTENSION_AREA_BYTES] = {};
    if (!file.ReadAt(static_cast<int32_t>(offset), area, 2)) return std::nullopt;
    const uint16_t size = TgaWord16(area + TGA_EXTENSION_SIZE_OFFSET);
    // Subtracting from footerStart cannot wrap after the check above. In a file of 1549 bytes the
    // footer starts at 1523, so an area at 1028 may hold up to 495 bytes.
    if (size < 2 || size > footerStart - offset) return std::nullopt;
    // A longer area is read only as far as the known fields go, while its stated size is kept; a
    // shorter one leaves zeros behind it in the buffer.
    const uint32_t held = size < TGA_EXTENSION_AREA_BYTES ? size : TGA_EXTENSION_AREA_BYTES;
    // Read again from the area's start, size field included, so that the field offsets apply to
    // the buffer as they are.
    if (!file.ReadAt(static_cast<int32_t>(offset), area, held)) return std::nullopt;
    return parseExtensionArea(area, size);
}

}  // namespace

HostStatus ReadTgaFileFacts(const ThreadContext& context, const std::string& path,
                            TgaFileFacts& facts) {
    const HostFile file(context, path);
    if (!file.IsOpen()) return {RESULT_OPEN_FAILED, "cannot be opened"};
    const int64_t size = file.Size();
    uint8_t header[TGA_HEADER_BYTES];
    // May return fewer bytes than asked, which lets the checks below tell an empty file from one
    // cut inside its header.
    const int32_t got = file.ReadUpTo(0, header, sizeof header);
    if (size < 0 || got < 0) return {RESULT_READ_FAILED, "cannot be read"};
    // The module's I/O routines count offsets in 32 bits.
    if (size > INT32_MAX) {
        return {RESULT_READ_FAILED, "holds " + std::to_string(size) + " bytes, more than the " +
                                        std::to_string(INT32_MAX) +
                                        " the module's I/O routines can reach"};
    }
    const auto fileSize = static_cast<int32_t>(size);
    if (got == 0) return {RESULT_READ_FAILED, "an empty file"};
    if (got < static_cast<int32_t>(TGA_HEADER_BYTES)) {
        return {RESULT_READ_FAILED,
                "a header shorter than 18 bytes: " + Counted(static_cast<uint64_t>(got), "byte")};
    }

    // Filled apart from facts and moved over at the end, so that an early return leaves the
    // caller's facts untouched.
    TgaFileFacts read;
    read.fileSize = static_cast<uint64_t>(fileSize);
    read.header = TgaParseHeader(header);
    read.imageId.resize(read.header.IdLength);
    const int32_t idBytes =
        file.ReadUpTo(TGA_HEADER_BYTES, read.imageId.data(), read.header.IdLength);
    // Cut to what was there: an IdLength of 20 in a 30-byte file leaves 12 bytes. A failed read
    // leaves an empty ID, not an error.
    read.imageId.resize(idBytes > 0 ? static_cast<std::size_t>(idBytes) : 0);
    read.footer = readFooter(file, fileSize);
    if (read.footer && read.footer->extensionOffset != 0) {
        read.extension = readExtensionArea(file, read.footer->extensionOffset, fileSize);
    }
    facts = std::move(read);
    return {};
}

}  // namespace tgahost
