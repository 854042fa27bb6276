/*
 * Checks where the parts behind a TGA file's pixel data lie and whether they make sense, and adds
 * findings to a report. With a footer, its two offsets are followed to the extension area, with
 * its tables, and to the developer directory, with its fields; without one, the file's end is
 * searched for a footer whose signature is damaged. Places accepted on the way are collected as
 * byte ranges. The last step uses those ranges to find bytes directly behind the pixel data that
 * nothing claims, so it has to run after the others.
 */
#include "host/check/area_checks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/module/plain_words.h"
#include "host/tga/tga_description.h"

namespace tgahost {

namespace {

using std::to_string;

constexpr uint32_t kDeveloperCountBytes = 2;
constexpr uint32_t kDeveloperEntryBytes = 10;             // tag (2 bytes), offset (4), size (4)
constexpr uint32_t kColourCorrectionBytes = 256 * 4 * 2;  // 256 entries of A, R, G, B words
constexpr uint32_t kScanLineEntryBytes = 4;
constexpr uint32_t kPostageStampSizeBytes = 2;  // its width and height, a byte each
constexpr uint32_t kSignatureLetters = TGA_FOOTER_SIGNATURE_BYTES - 2;  // without ".\0"
constexpr uint16_t kGreatestGamma = 10;

// A half-open span of file bytes: end is the first byte behind it, which is why messages naming
// the last byte print end - 1. Both are 64 bits wide, so a 32-bit offset plus a size cannot wrap.
struct Range {
    uint64_t start;
    uint64_t end;
    std::string name;
};

// Spans that merely touch do not overlap: 10 to 20 and 20 to 30 fail the test 20 < 20.
bool overlap(const Range& a, const Range& b) {
    return a.start < b.end && b.start < a.end;
}

// Holds the state of one check of one file. Run is meant to be called once, as a second call would
// add to the same areas and repeat the findings. The facts and the report are held by reference
// and must outlive the checker.
class AreaChecker {
public:
    AreaChecker(const ThreadContext& host, const std::string& path, const TgaFileFacts& facts,
                std::optional<uint64_t> dataEnd, TgaCheckReport& report)
        : file_(host, path),
          facts_(facts),
          dataStart_(TgaPixelDataOffset(facts.header)),
          dataEnd_(dataEnd),
          areasEnd_(facts.footer ? facts.fileSize - TGA_FOOTER_BYTES : facts.fileSize),
          report_(report) {}

    // The order matters. The extension area must be recorded before the developer areas, because
    // checkTables takes the first recorded area to be the extension area. The trailing bytes come
    // last, since the other steps fill areas_ and may move areasEnd_.
    void Run() {
        if (!facts_.footer) {
            checkDamagedSignature();
        } else {
            checkExtension();
            checkDeveloperArea();
        }
        checkTrailingBytes();
    }

private:
    // Where offset lands among the header, image ID, colour map and pixel
    // data; "" when it lies behind them and before the footer.
    std::string misplacement(uint64_t offset) const {
        // The tests climb through the file, so the first that matches names the region. With an
        // 18-byte header and an ID of 10 bytes, offset 20 passes this test and is caught by the
        // next, as 20 < 28.
        if (offset < TGA_HEADER_BYTES) return "inside the header";
        if (offset < TGA_HEADER_BYTES + uint64_t{facts_.header.IdLength}) {
            return "inside the image ID";
        }
        if (offset < dataStart_) return "inside the colour map";
        // When the end of the pixel data is not known, the bound falls back to its start. Smaller
        // offsets have already returned by then, so no offset is called inside the pixel data.
        if (offset < dataEnd_.value_or(dataStart_)) return "inside the pixel data";
        if (offset >= areasEnd_)
            return facts_.footer && offset < facts_.fileSize ? "inside the footer"
                                                             : "past the end of the file";
        return "";
    }

    void checkDamagedSignature() {
        // Besides ruling out files too short for a header and a footer, this keeps the
        // subtractions below from wrapping round zero.
        if (facts_.fileSize < TGA_HEADER_BYTES + TGA_FOOTER_BYTES) return;
        const uint64_t at = facts_.fileSize - TGA_FOOTER_SIGNATURE_BYTES;
        uint8_t signature[TGA_FOOTER_SIGNATURE_BYTES];
        // This runs only when no footer was recognised, so the letters alone are compared. A
        // failed read or other letters mean an ordinary file without a footer, which is no
        // finding.
        if (!file_.ReadAt(static_cast<int32_t>(at), signature, sizeof signature) ||
            std::memcmp(signature, TGA_FOOTER_SIGNATURE, kSignatureLetters) != 0) {
            return;
        }
        // In a file of 1000 bytes the signature starts at 982, the finding points at byte 998,
        // where the closing "." belongs, and the areas then end at 974.
        report_.Add(TgaSeverity::Warning, "footer-signature-damaged",
                    "the footer's signature lacks its closing \".\" and NUL: tgatool and "
                    "other readers take the file as TGA 1.0 and ignore its extension area",
                    at + kSignatureLetters);
        // Its 26 bytes are a footer still, not bytes left over.
        areasEnd_ = facts_.fileSize - TGA_FOOTER_BYTES;
    }

    void checkExtension() {
        const uint32_t offset = facts_.footer->extensionOffset;
        // An offset of 0 is how a footer says that there is no extension area.
        if (offset == 0) return;
        const std::string where = misplacement(offset);
        // An area may have been parsed even from a misplaced offset, so the wording depends on
        // whether one was. The finding points at the offset field in the footer, where the wrong
        // value stands, and the area's contents are not checked further.
        if (!where.empty()) {
            report_.Add(
                TgaSeverity::Warning, "extension-offset-invalid",
                "the footer puts the extension area at byte " + to_string(offset) + ", " + where +
                    (facts_.extension ? ": tgatool reads the bytes there as the area, readers that "
                                        "check the offset ignore it"
                                      : ": tgatool ignores it, readers that follow it read other "
                                        "bytes as the area"),
                facts_.fileSize - TGA_FOOTER_BYTES + TGA_FOOTER_EXTENSION_OFFSET);
            return;
        }
        // The offset itself is well placed here, so a missing area is put down to its size, and
        // the finding points at the area.
        if (!facts_.extension) {
            report_.Add(TgaSeverity::Warning, "extension-size",
                        "the extension area at byte " + to_string(offset) +
                            " gives a size that does not fit before the footer: it is ignored",
                        offset);
            return;
        }
        const TgaExtensionArea& extension = *facts_.extension;
        // Recorded before its tables are looked at, because checkTables compares them with this
        // entry. It uses the size the area gives, not the usual one.
        areas_.push_back({offset, offset + uint64_t{extension.size}, "the extension area"});
        // An odd size is reported but does not end the check: the tables, stamps and ratios are
        // still examined.
        if (extension.size != TGA_EXTENSION_AREA_BYTES) {
            report_.Add(
                TgaSeverity::Warning, "extension-size",
                "the extension area gives its size as " + to_string(extension.size) +
                    " bytes, not 495: tgatool reads the fields it holds, readers that check the "
                    "size ignore the area",
                offset);
        }
        checkTables(extension, offset);
        checkStamps(extension, offset);
        checkRatios(extension, offset);
    }

    // The tables the extension area points at must lie in the file, apart
    // from each other and from every other area.
    void checkTables(const TgaExtensionArea& extension, uint32_t areaOffset) {
        // Only tables with an offset other than 0 are listed, 0 meaning that the table is absent.
        // Lengths come from the format or the header: a picture 480 rows high needs a scan-line
        // table of 480 x 4 = 1920 bytes.
        std::vector<Range> tables;
        if (extension.colorCorrectionOffset != 0) {
            tables.push_back({extension.colorCorrectionOffset,
                              uint64_t{extension.colorCorrectionOffset} + kColourCorrectionBytes,
                              "the colour-correction table"});
        }
        if (extension.postageStampOffset != 0) {
            tables.push_back({extension.postageStampOffset,
                              extension.postageStampOffset + postageStampBytes(extension),
                              "the postage stamp"});
        }
        if (extension.scanLineOffset != 0) {
            tables.push_back(
                {extension.scanLineOffset,
                 extension.scanLineOffset + uint64_t{facts_.header.Height} * kScanLineEntryBytes,
                 "the scan-line table"});
        }
        // Starts at byte 0, so one range covers the header, the image ID, the colour map and the
        // pixel data.
        const Range picture{0, dataEnd_.value_or(dataStart_), "the header and pixel data"};
        const Range footer{areasEnd_, facts_.fileSize, "the footer"};
        // A copy, not a reference: the loop below appends to areas_, which may move its elements
        // and would leave a pointer to the first one dangling.
        const Range extensionArea = areas_.front();
        for (std::size_t i = 0; i < tables.size(); ++i) {
            const Range& table = tables[i];
            // A table running past the end gets this finding alone and is not recorded as an area.
            // It stays in the list, so later tables are still compared with it.
            if (table.end > facts_.fileSize) {
                report_.Add(TgaSeverity::Warning, "extension-table-outside",
                            table.name + " at byte " + to_string(table.start) + " runs to byte " +
                                to_string(table.end) + ", past the end of the file at " +
                                to_string(facts_.fileSize),
                            areaOffset);
                continue;
            }
            std::vector<const Range*> others = {&picture, &extensionArea, &footer};
            // Looking only at earlier tables tests each pair once, and the finding goes to the
            // later of the two. The pointers stay valid because the list no longer grows.
            for (std::size_t j = 0; j < i; ++j) others.push_back(&tables[j]);
            for (const Range* other : others) {
                if (!overlap(table, *other)) continue;
                report_.Add(TgaSeverity::Warning, "extension-tables-overlap",
                            table.name + " at bytes " + to_string(table.start) + " to " +
                                to_string(table.end - 1) + " overlaps " + other->name +
                                ": readers that use it read the other's bytes",
                            table.start);
                // One overlap is enough, so a table draws at most one finding here.
                break;
            }
            // An overlapping table is recorded as well; its bytes are claimed and must not be
            // counted as left over.
            areas_.push_back(table);
        }
    }

    // The stamp's length stands in its own first two bytes, width and height, and its pixels have
    // the depth of the main picture. A stamp of 64 x 48 at 24 bits takes 2 + 64 x 48 x 3 = 9218
    // bytes.
    uint64_t postageStampBytes(const TgaExtensionArea& extension) const {
        uint8_t size[kPostageStampSizeBytes] = {};
        const uint64_t pixelBytes = TgaBytesOfBits(facts_.header.PixelDepth);
        // If the size cannot be read, the two size bytes alone are counted. For a stamp that
        // starts too near the end, that still gives a range beyond the file, which checkTables
        // reports.
        if (extension.postageStampOffset + uint64_t{kPostageStampSizeBytes} > facts_.fileSize ||
            !file_.ReadAt(static_cast<int32_t>(extension.postageStampOffset), size, sizeof size)) {
            return kPostageStampSizeBytes;
        }
        return kPostageStampSizeBytes + uint64_t{size[0]} * size[1] * pixelBytes;
    }

    void checkStamps(const TgaExtensionArea& extension, uint32_t areaOffset) {
        const TgaDateTime& stamp = extension.stamp;
        // A stamp with all six fields 0 counts as not set and draws no finding, though it would
        // fail the date test.
        const bool set =
            stamp.month || stamp.day || stamp.year || stamp.hour || stamp.minute || stamp.second;
        // The month is tested first on purpose: daysIn indexes a table with it, and the && keeps a
        // month of 0 or 13 from getting that far.
        const bool dateValid = stamp.month >= 1 && stamp.month <= 12 && stamp.day >= 1 &&
                               stamp.day <= daysIn(stamp.month, stamp.year) && stamp.hour <= 23 &&
                               stamp.minute <= 59 && stamp.second <= 59;
        if (set && !dateValid) {
            report_.Add(TgaSeverity::Warning, "date-time-out-of-range",
                        "the extension area's date and time read " + to_string(stamp.year) + "-" +
                            to_string(stamp.month) + "-" + to_string(stamp.day) + " " +
                            to_string(stamp.hour) + ":" + to_string(stamp.minute) + ":" +
                            to_string(stamp.second) + ", which is no moment",
                        areaOffset + TGA_EXTENSION_DATE_TIME_OFFSET);
        }
        // Job time is a duration, so its hours have no upper limit here.
        if (extension.jobMinutes > 59 || extension.jobSeconds > 59) {
            report_.Add(TgaSeverity::Warning, "date-time-out-of-range",
                        "the extension area's job time reads " + to_string(extension.jobHours) +
                            ":" + to_string(extension.jobMinutes) + ":" +
                            to_string(extension.jobSeconds) + ", with minutes or seconds above 59",
                        areaOffset + TGA_EXTENSION_JOB_TIME_OFFSET);
        }
    }

    // The month must be from 1 to 12. By the Gregorian rule February has 29 days in 2000 and 2024,
    // but 28 in 1900.
    static uint16_t daysIn(uint16_t month, uint16_t year) {
        static const uint16_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : kDays[month - 1];
    }

    // Gamma and pixel aspect are ratios; 0 over 0 means not set.
    void checkRatios(const TgaExtensionArea& extension, uint32_t areaOffset) {
        const uint16_t gamma = extension.gammaNumerator;
        const uint16_t gammaOver = extension.gammaDenominator;
        // The limit is tested by multiplying, which avoids both a division by 0 and rounding. Thus
        // 100 / 10 passes, as 100 is not above 10 x 10, while 101 / 10 is reported. The product is
        // taken in 32 bits, where 10 x 65535 fits.
        if ((gamma != 0 && gammaOver == 0) ||
            (gammaOver != 0 && gamma > uint32_t{kGreatestGamma} * gammaOver)) {
            report_.Add(TgaSeverity::Warning, "gamma-invalid",
                        "the extension area's gamma is " + to_string(gamma) + " / " +
                            to_string(gammaOver) +
                            ", not a value from 0.0 to 10.0: readers that use it fail or "
                            "take another",
                        areaOffset + TGA_EXTENSION_GAMMA_OFFSET);
        }
        if (extension.aspectNumerator != 0 && extension.aspectDenominator == 0) {
            report_.Add(TgaSeverity::Warning, "pixel-aspect-invalid",
                        "the extension area's pixel aspect is " +
                            to_string(extension.aspectNumerator) +
                            " / 0: readers that use it fail or take square pixels",
                        areaOffset + TGA_EXTENSION_PIXEL_ASPECT_OFFSET);
        }
    }

    void checkDeveloperArea() {
        const uint32_t offset = facts_.footer->developerOffset;
        if (offset == 0) return;
        const std::string where = misplacement(offset);
        uint8_t count[kDeveloperCountBytes];
        // The conditions run from cheap to costly: the file is read only once the offset is well
        // placed and the two count bytes lie before the footer.
        const bool countRead = where.empty() &&
                               offset + uint64_t{kDeveloperCountBytes} <= areasEnd_ &&
                               file_.ReadAt(static_cast<int32_t>(offset), count, sizeof count);
        const uint32_t entries = countRead ? TgaWord16(count) : 0;
        // A directory at byte 1000 with 3 entries ends at 1000 + 2 + 3 x 10 = 1032. Without a
        // readable count, entries is 0 and the test below goes by countRead.
        const uint64_t directoryEnd =
            offset + uint64_t{kDeveloperCountBytes} + uint64_t{entries} * kDeveloperEntryBytes;
        // Both failures share one finding: a misplaced offset is named by its region, and an empty
        // name means that the directory started well but ran into the footer.
        if (!countRead || directoryEnd > areasEnd_) {
            report_.Add(TgaSeverity::Warning, "developer-offset-invalid",
                        "the footer puts the developer directory at byte " + to_string(offset) +
                            ", " +
                            (where.empty() ? "where it does not fit before the footer" : where) +
                            ": readers that follow it read other bytes as the directory",
                        facts_.fileSize - TGA_FOOTER_BYTES + TGA_FOOTER_DEVELOPER_OFFSET);
            return;
        }
        areas_.push_back({offset, directoryEnd, "the developer directory"});
        checkDeveloperEntries(offset, entries);
    }

    // The caller has already made sure that the whole directory lies before the footer. Entries
    // that point elsewhere are counted and reported together, so a broken directory cannot flood
    // the report.
    void checkDeveloperEntries(uint32_t directory, uint32_t entries) {
        uint64_t outside = 0;
        std::optional<uint64_t> firstAt;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint64_t at =
                directory + uint64_t{kDeveloperCountBytes} + uint64_t{i} * kDeveloperEntryBytes;
            uint8_t entry[kDeveloperEntryBytes];
            if (!file_.ReadAt(static_cast<int32_t>(at), entry, sizeof entry)) return;
            // The offset follows the 2-byte tag and the size follows the offset. Holding them in
            // 64 bits keeps the sum from wrapping when both are large.
            const uint64_t start = TgaWord32(entry + 2);
            const uint64_t end = start + TgaWord32(entry + 6);
            if (end == start) continue;  // an empty field points nowhere
            // A field must lie wholly between the pixel data and the footer. If the end of the
            // data is unknown, its start serves as the lower bound.
            if (start < dataEnd_.value_or(dataStart_) || end > areasEnd_) {
                if (outside++ == 0) firstAt = at;
            } else {
                // Accepted fields are recorded so that checkTrailingBytes sees their bytes as
                // claimed; they are not tested for overlaps.
                areas_.push_back({start, end, "a developer field"});
            }
        }
        if (outside == 0) return;
        report_.Add(TgaSeverity::Warning, "developer-entry-outside",
                    to_string(outside) + " of the " + to_string(entries) +
                        " developer directory entries point outside the areas behind the pixel "
                        "data, the first at byte " +
                        to_string(*firstAt),
                    firstAt);
    }

    // Bytes behind the pixel data that no area claims.
    void checkTrailingBytes() {
        // Without a known end of the pixel data there is no point to measure from.
        if (!dataEnd_) return;
        // Looks for the nearest claimed byte at or behind the data, starting from the footer or
        // the end of the file. If the data ends at 5000 and the nearest area starts at 5050, 50
        // bytes are reported. Gaps between later areas are not measured.
        uint64_t next = areasEnd_;
        for (const Range& area : areas_) {
            if (area.start >= *dataEnd_) next = std::min(next, area.start);
        }
        if (next <= *dataEnd_) return;
        report_.Add(TgaSeverity::Note, "trailing-bytes",
                    Counted(next - *dataEnd_, "byte") + " behind the pixel data, from byte " +
                        to_string(*dataEnd_) + ", belong to no area: readers pass over them",
                    *dataEnd_);
    }

    const HostFile file_;
    const TgaFileFacts& facts_;
    const uint64_t dataStart_;
    // Empty when the caller does not know where the pixel data ends; the placement tests then use
    // dataStart_ instead.
    const std::optional<uint64_t> dataEnd_;
    uint64_t areasEnd_;  // where the footer starts, or the end of the file
    TgaCheckReport& report_;
    std::vector<Range> areas_;  // the areas found behind the pixel data
};

}  // namespace

// The checker lives for this one call, so the references it holds stay valid. An empty dataEnd
// loosens the placement tests and skips the search for trailing bytes.
void CheckTgaAreas(const ThreadContext& host, const std::string& path, const TgaFileFacts& facts,
                   std::optional<uint64_t> dataEnd, TgaCheckReport& report) {
    AreaChecker(host, path, facts, dataEnd, report).Run();
}

}  // namespace tgahost
