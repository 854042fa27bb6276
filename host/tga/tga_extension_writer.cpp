/*
 * Builds the TGA 2.0 extension area and footer in memory, without touching a file. Both byte
 * builders start from a zeroed buffer of fixed size, and small helpers put numbers and texts at
 * fixed offsets in it, so whatever they leave alone stays 0. The helpers do not check offsets
 * against the buffer: a caller must pass one whose field fits. AddToSavedTga writes the area first
 * and the footer straight behind it.
 */
#include "host/tga/tga_extension_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <tgafilter/tga_format.h>

namespace tgahost {

namespace {

// Low byte first, as TGA stores its numbers: 0x0102 becomes 02 01.
void putWord16(std::vector<uint8_t>& bytes, uint32_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void putWord32(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
    putWord16(bytes, offset, static_cast<uint16_t>(value & 0xFFFF));
    putWord16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

// Up to capacity - 1 bytes of text, the rest of the field left NUL.
void putText(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t capacity,
             const std::string& text) {
    // The field's last byte is never written, so the zeroed buffer supplies the NUL that ends even
    // a cut text.
    const std::size_t length = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(bytes.data() + offset, text.data(), length);
}

void putComment(std::vector<uint8_t>& bytes, const std::string& comment) {
    std::size_t start = 0;
    for (uint32_t line = 0; line < TGA_EXTENSION_COMMENT_LINES && start < comment.size(); ++line) {
        // Without a further line break find gives npos, which min turns into the comment's size;
        // start then lies past the end and the loop stops. An empty line keeps its field:
        // "ab\n\ncd" fills the first and third, and commentLines reads it back as "ab\ncd".
        const std::size_t end = std::min(comment.find('\n', start), comment.size());
        putText(bytes,
                TGA_EXTENSION_AUTHOR_COMMENT_OFFSET + line * TGA_EXTENSION_COMMENT_LINE_BYTES,
                TGA_EXTENSION_COMMENT_LINE_BYTES, comment.substr(start, end - start));
        start = end + 1;
    }
}

void putDateTime(std::vector<uint8_t>& bytes, const TgaDateTime& stamp) {
    const uint16_t fields[] = {stamp.month, stamp.day,    stamp.year,
                               stamp.hour,  stamp.minute, stamp.second};
    for (uint32_t i = 0; i < 6; ++i)
        putWord16(bytes, TGA_EXTENSION_DATE_TIME_OFFSET + 2 * i, fields[i]);
}

}  // namespace

std::vector<uint8_t> TgaExtensionAreaBytes(const TgaExtensionArea& area) {
    std::vector<uint8_t> bytes(TGA_EXTENSION_AREA_BYTES, 0);
    // The full size goes in whatever area.size says, because the whole area is written.
    putWord16(bytes, TGA_EXTENSION_SIZE_OFFSET, TGA_EXTENSION_AREA_BYTES);
    putText(bytes, TGA_EXTENSION_AUTHOR_NAME_OFFSET, TGA_EXTENSION_TEXT_BYTES, area.authorName);
    putComment(bytes, area.authorComment);
    putDateTime(bytes, area.stamp);
    putText(bytes, TGA_EXTENSION_JOB_NAME_OFFSET, TGA_EXTENSION_TEXT_BYTES, area.jobName);
    putWord16(bytes, TGA_EXTENSION_JOB_TIME_OFFSET, area.jobHours);
    putWord16(bytes, TGA_EXTENSION_JOB_TIME_OFFSET + 2, area.jobMinutes);
    putWord16(bytes, TGA_EXTENSION_JOB_TIME_OFFSET + 4, area.jobSeconds);
    putText(bytes, TGA_EXTENSION_SOFTWARE_ID_OFFSET, TGA_EXTENSION_TEXT_BYTES, area.softwareId);
    putWord16(bytes, TGA_EXTENSION_SOFTWARE_VERSION_OFFSET, area.softwareVersion);
    bytes[TGA_EXTENSION_SOFTWARE_VERSION_OFFSET + 2] = static_cast<uint8_t>(area.softwareLetter);
    putWord32(bytes, TGA_EXTENSION_KEY_COLOR_OFFSET, area.keyColor);
    putWord16(bytes, TGA_EXTENSION_PIXEL_ASPECT_OFFSET, area.aspectNumerator);
    putWord16(bytes, TGA_EXTENSION_PIXEL_ASPECT_OFFSET + 2, area.aspectDenominator);
    putWord16(bytes, TGA_EXTENSION_GAMMA_OFFSET, area.gammaNumerator);
    putWord16(bytes, TGA_EXTENSION_GAMMA_OFFSET + 2, area.gammaDenominator);
    putWord32(bytes, TGA_EXTENSION_COLOR_CORRECTION_OFFSET, area.colorCorrectionOffset);
    putWord32(bytes, TGA_EXTENSION_POSTAGE_STAMP_OFFSET, area.postageStampOffset);
    putWord32(bytes, TGA_EXTENSION_SCAN_LINE_OFFSET, area.scanLineOffset);
    // Reading the area back therefore gives a set attributesType even where area had none.
    bytes[TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET] =
        area.attributesType.value_or(TGA_ATTRIBUTES_NO_ALPHA);
    return bytes;
}

std::vector<uint8_t> TgaFooterBytes(const TgaFooter& footer) {
    std::vector<uint8_t> bytes(TGA_FOOTER_BYTES, 0);
    putWord32(bytes, TGA_FOOTER_EXTENSION_OFFSET, footer.extensionOffset);
    putWord32(bytes, TGA_FOOTER_DEVELOPER_OFFSET, footer.developerOffset);
    std::memcpy(bytes.data() + TGA_FOOTER_SIGNATURE_OFFSET, TGA_FOOTER_SIGNATURE,
                TGA_FOOTER_SIGNATURE_BYTES);
    return bytes;
}

TgaDateTime TgaDateTimeOf(std::time_t time) {
    std::tm local{};
#ifdef _WIN32
    // Both variants fill the caller's own tm, not the static one of std::localtime; they take
    // their arguments in opposite order.
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    TgaDateTime stamp;
    // tm counts months from 0 and years from 1900: tm_mon 11 and tm_year 124 are stored as 12 and
    // 2024.
    stamp.month = static_cast<uint16_t>(local.tm_mon + 1);
    stamp.day = static_cast<uint16_t>(local.tm_mday);
    stamp.year = static_cast<uint16_t>(local.tm_year + 1900);
    stamp.hour = static_cast<uint16_t>(local.tm_hour);
    stamp.minute = static_cast<uint16_t>(local.tm_min);
    stamp.second = static_cast<uint16_t>(local.tm_sec);
    return stamp;
}

}  // namespace tgahost
