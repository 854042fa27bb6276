#include "host/report/file_notes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

#include "host/tga/tga_extension_writer.h"

namespace tgahost {

namespace {

// "1.2.3" as the extension area stores a version, times 100: the minor
// number as hundredths, 102 (shown as 1.02), so that 1.2 and 1.20 differ.
uint16_t versionTimes100(const std::string& version) {
    unsigned major = 0, minor = 0;
    std::sscanf(version.c_str(), "%u.%u", &major, &minor);
    return static_cast<uint16_t>(major * 100 + minor % 100);
}

// gAMA holds the file's gamma, the inverse of the display gamma a TGA file
// gives: 2.2 is 45455.
constexpr double kGammaUnit = 100000;
constexpr uint32_t kLargestWord = UINT16_MAX;

std::optional<uint32_t> gammaChunkOf(uint16_t numerator, uint16_t denominator) {
    if (numerator == 0 || denominator == 0) return std::nullopt;
    const long chunk = std::lround(kGammaUnit * denominator / numerator);
    if (chunk > INT32_MAX) return std::nullopt;  // beyond what gAMA holds
    return static_cast<uint32_t>(chunk);
}

// The simplest fraction of 16-bit words that gives the chunk back: tenths
// first (the value's usual precision), then finer decimals.
void takeGamma(uint32_t chunk, TgaExtensionArea& area) {
    const double gamma = kGammaUnit / chunk;
    for (const uint32_t denominator : {1u, 10u, 100u, 1000u, 10000u}) {
        const long numerator = std::lround(gamma * denominator);
        if (numerator < 1 || numerator > static_cast<long>(kLargestWord)) continue;
        area.gammaNumerator = static_cast<uint16_t>(numerator);
        area.gammaDenominator = static_cast<uint16_t>(denominator);
        if (gammaChunkOf(area.gammaNumerator, area.gammaDenominator) == chunk) return;
    }
}

// A pixel's width to its height: the pixels a unit holds down to those it
// holds across. Densities in pixels a metre are reduced to their ratio, and
// a ratio beyond 16-bit words scaled into them.
void takePixelAspect(const PngPixelDensity& pixels, TgaExtensionArea& area) {
    uint64_t width = pixels.perUnitY, height = pixels.perUnitX;
    if (pixels.perMetre || std::max(width, height) > kLargestWord) {
        const uint64_t common = std::gcd(width, height);
        width /= common;
        height /= common;
    }
    const uint64_t larger = std::max(width, height);
    if (larger > kLargestWord) {
        width = std::max<uint64_t>(1, width * kLargestWord / larger);
        height = std::max<uint64_t>(1, height * kLargestWord / larger);
    }
    area.aspectNumerator = static_cast<uint16_t>(width);
    area.aspectDenominator = static_cast<uint16_t>(height);
}

// "GIMP 2.10": the software ID, then its version (times 100 in the area)
// and letter when it gives them.
std::string softwareText(const TgaExtensionArea& area) {
    if (area.softwareId.empty() || area.softwareVersion == 0) return area.softwareId;
    char version[16];
    std::snprintf(version, sizeof version, " %u.%02u", area.softwareVersion / 100u,
                  area.softwareVersion % 100u);
    const bool lettered = area.softwareLetter != ' ' && area.softwareLetter != '\0';
    return area.softwareId + version + (lettered ? std::string(1, area.softwareLetter) : "");
}

void takeSoftware(const std::string& text, TgaExtensionArea& area) {
    area.softwareId = text;
    area.softwareVersion = 0;
    area.softwareLetter = ' ';
    const std::size_t space = text.rfind(' ');
    unsigned major = 0, minor = 0;
    int used = 0;
    if (space == std::string::npos ||
        std::sscanf(text.c_str() + space + 1, "%u.%2u%n", &major, &minor, &used) != 2 ||
        major * 100 + minor > kLargestWord) {
        return;
    }
    const std::string rest = text.substr(space + 1 + static_cast<std::size_t>(used));
    if (rest.size() > 1) return;
    area.softwareId = text.substr(0, space);
    area.softwareVersion = static_cast<uint16_t>(major * 100 + minor);
    if (!rest.empty()) area.softwareLetter = rest[0];
}

std::tm calendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

std::time_t fromUtc(std::tm& utc) {
#ifdef _WIN32
    return _mkgmtime(&utc);
#else
    return timegm(&utc);
#endif
}

std::tm utcOf(std::time_t time) {
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &time);
#else
    gmtime_r(&time, &utc);
#endif
    return utc;
}

// The moment a local calendar time names. Not through mktime, which reads
// the time zone afresh on every call, something threads converting files
// side by side may not do at once: the zone's offset (as TgaDateTimeOf
// reads the local time) at a first guess, then at the moment that gives,
// which settles a change of summer time between.
std::time_t fromLocal(std::tm local) {
    const std::time_t asIfUtc = fromUtc(local);
    if (asIfUtc == static_cast<std::time_t>(-1)) return asIfUtc;
    std::time_t moment = asIfUtc;
    for (int guess = 0; guess < 2; ++guess) {
        const TgaDateTime there = TgaDateTimeOf(moment);
        std::tm thereAsIfUtc = calendarTime(there.year, there.month, there.day, there.hour,
                                            there.minute, there.second);
        moment = asIfUtc - (fromUtc(thereAsIfUtc) - moment);
    }
    return moment;
}

// The area's local date and time as tIME's UTC, or nothing for a stamp that
// is unset or names no day.
std::optional<PngTime> timeChunkOf(const TgaDateTime& stamp) {
    if (stamp.month < 1 || stamp.month > 12 || stamp.day < 1 || stamp.day > 31 ||
        stamp.year < 1970 || stamp.hour > 23 || stamp.minute > 59 || stamp.second > 59) {
        return std::nullopt;
    }
    const std::time_t time = fromLocal(
        calendarTime(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second));
    if (time == static_cast<std::time_t>(-1)) return std::nullopt;
    const std::tm utc = utcOf(time);
    return PngTime{static_cast<uint16_t>(utc.tm_year + 1900), static_cast<uint8_t>(utc.tm_mon + 1),
                   static_cast<uint8_t>(utc.tm_mday),         static_cast<uint8_t>(utc.tm_hour),
                   static_cast<uint8_t>(utc.tm_min),          static_cast<uint8_t>(utc.tm_sec)};
}

void takeTime(const PngTime& chunk, TgaExtensionArea& area) {
    std::tm utc =
        calendarTime(chunk.year, chunk.month, chunk.day, chunk.hour, chunk.minute, chunk.second);
    const std::time_t time = fromUtc(utc);
    if (time != static_cast<std::time_t>(-1)) area.stamp = TgaDateTimeOf(time);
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

PngNotes PngNotesOfTgaArea(const TgaExtensionArea& area) {
    PngNotes notes;
    notes.author = area.authorName;
    notes.comment = area.authorComment;
    notes.software = softwareText(area);
    notes.gamma = gammaChunkOf(area.gammaNumerator, area.gammaDenominator);
    if (area.aspectNumerator != 0 && area.aspectDenominator != 0) {
        notes.pixels = PngPixelDensity{area.aspectDenominator, area.aspectNumerator, false};
    }
    notes.time = timeChunkOf(area.stamp);
    return notes;
}

void CarryPngNotes(const PngNotes& notes, TgaSaveOptions& save) {
    if (!save.extension) return;
    TgaExtensionArea& area = *save.extension;
    if (!notes.author.empty()) area.authorName = notes.author;
    if (!notes.comment.empty()) area.authorComment = notes.comment;
    if (!notes.software.empty()) takeSoftware(notes.software, area);
    if (notes.gamma && *notes.gamma != 0) takeGamma(*notes.gamma, area);
    if (notes.pixels) takePixelAspect(*notes.pixels, area);
    if (notes.time) takeTime(*notes.time, area);
}

}  // namespace tgahost
