/*
 * Lays out everything known of one file as labelled lines for a person to read. InfoText fills a
 * Lines object from top to bottom, so the order of its calls is the order of the output: the file,
 * its header, image ID, extension area and footer, then fltInfo's answer, the alpha and the host's
 * own verdict. Labels indented by two spaces belong to the section line before them. Text taken
 * from the file passes through PrintableText before it is shown.
 */
#include "host/report/info_text.h"

#include <cstdio>
#include <utility>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/module/plain_words.h"
#include "host/module/result_names.h"
#include "host/report/alpha_words.h"
#include "host/report/printable_text.h"
#include "host/report/tga_words.h"

namespace tgahost {

namespace {

// The lines of one file, labels in a column.
class Lines {
public:
    void Add(const std::string& label, const std::string& value) {
        char start[32];
        // Pads the label and its colon with spaces on the right to the column's width. The buffer
        // holds 31 characters, and snprintf would cut a longer label short.
        std::snprintf(start, sizeof start, "%-*s", kLabelWidth, (label + ":").c_str());
        text_ += start + value + "\n";
    }
    // A later line of the value above, under its first.
    void More(const std::string& value) { text_ += std::string(kLabelWidth, ' ') + value + "\n"; }
    const std::string& Text() const { return text_; }

private:
    // The longest label, "  bits per pixel" with its colon, takes 17 characters and so keeps one
    // space before its value. A longer label needs a larger width, which More follows by itself.
    static constexpr int kLabelWidth = 18;
    std::string text_;
};

std::string number(uint64_t value) {
    return std::to_string(value);
}

// digits is a minimum, filled with leading zeros: 0x8 in 2 digits gives 0x08, while a larger value
// still prints in full.
std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
    return text;
}

// A zero denominator is what marks the field as unset; a zero numerator over any other denominator
// is printed as it stands.
std::string ratio(uint16_t numerator, uint16_t denominator) {
    return denominator == 0 ? "not set" : number(numerator) + ":" + number(denominator);
}

std::string dateTime(const TgaDateTime& stamp) {
    // The date alone decides: a stamp with a time but no year, month or day counts as not set.
    if (stamp.year == 0 && stamp.month == 0 && stamp.day == 0) return "not set";
    char text[48];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", stamp.year, stamp.month,
                  stamp.day, stamp.hour, stamp.minute, stamp.second);
    return text;
}

// A field's words without the spaces after them: some paint programs fill
// every text field with spaces, which say no more than an empty field.
std::string unpadded(const std::string& text) {
    // find_last_not_of gives npos both for an empty text and for one of spaces only, so both come
    // back empty. Spaces at the front are kept.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::string textOrUnset(const std::string& text) {
    const std::string words = unpadded(text);
    return words.empty() ? "not set" : PrintableText(words);
}

// The comment's lines that say something, as empty ones are passed over.
std::vector<std::string> commentLines(const std::string& comment) {
    std::vector<std::string> lines;
    for (const std::string& line : TextLines(comment)) {
        if (std::string words = unpadded(line); !words.empty()) lines.push_back(std::move(words));
    }
    return lines;
}

void addHeader(Lines& lines, const TgaHeader& header) {
    lines.Add("image type",
              number(header.ImageType) + " (" + TgaImageTypeName(header.ImageType) + ")");
    lines.Add("colour map", "type " + number(header.ColorMapType) + ", first entry " +
                                number(header.FirstEntryIndex) + ", " +
                                number(header.ColorMapLength) + " entries of " +
                                number(header.ColorMapEntrySize) + " bits");
    lines.Add("origin", "x " + number(header.XOrigin) + ", y " + number(header.YOrigin));
    lines.Add("size", number(header.Width) + " x " + number(header.Height));
    lines.Add("pixel depth", number(header.PixelDepth) + " bits");
    // The low four bits count the attribute bits and others give the origin: 0x28 holds 8
    // attribute bits, with the rest saying the top row comes first.
    lines.Add("descriptor", hex(header.ImageDescriptor, 2) + ": " +
                                number(header.ImageDescriptor & TGA_DESCRIPTOR_ATTRIBUTE_BITS) +
                                " attribute bits, " + OriginOf(header.ImageDescriptor));
}

void addExtension(Lines& lines, const TgaExtensionArea& area) {
    lines.Add("  author", textOrUnset(area.authorName));
    const std::vector<std::string> comment = commentLines(area.authorComment);
    // front() needs a line to exist, hence the test; with no lines or just one, the loop below
    // adds nothing.
    lines.Add("  comment", comment.empty() ? "not set" : PrintableText(comment.front()));
    for (std::size_t i = 1; i < comment.size(); ++i) lines.More(PrintableText(comment[i]));
    lines.Add("  date", dateTime(area.stamp));
    char jobTime[24];
    std::snprintf(jobTime, sizeof jobTime, "%u:%02u:%02u", area.jobHours, area.jobMinutes,
                  area.jobSeconds);
    lines.Add("  job", textOrUnset(area.jobName) + ", " + jobTime);
    char version[32];
    // The version is stored times 100, so 210 prints as 2.10 and 102 with the letter b as 1.02b. A
    // space means no letter: it is written as a null character, which ends the text there and
    // leaves no trailing blank.
    std::snprintf(version, sizeof version, "%u.%02u%c", area.softwareVersion / 100,
                  area.softwareVersion % 100,
                  area.softwareLetter == ' ' ? '\0' : area.softwareLetter);
    lines.Add("  software", textOrUnset(area.softwareId) + ", version " + PrintableText(version));
    lines.Add("  key colour", hex(area.keyColor, 8));
    lines.Add("  pixel aspect", ratio(area.aspectNumerator, area.aspectDenominator));
    lines.Add("  gamma", ratio(area.gammaNumerator, area.gammaDenominator));
    lines.Add("  tables at", "colour correction " + number(area.colorCorrectionOffset) +
                                 ", postage stamp " + number(area.postageStampOffset) +
                                 ", scan lines " + number(area.scanLineOffset));
    // The type is optional because a shorter area ends before it; that is told apart from a type
    // of 0, which is a value of its own.
    lines.Add("  attributes", area.attributesType
                                  ? number(*area.attributesType) + " (" +
                                        AttributesTypeMeaning(*area.attributesType) + ")"
                                  : "not given (the area is shorter)");
}

void addFileInfo(Lines& lines, const FileInfo& info) {
    lines.Add("  format", number(static_cast<uint32_t>(info.Format)) +
                              (info.Format == FORMAT_TGA_RLE ? " (run-length TGA)" : " (TGA)"));
    lines.Add("  size", std::to_string(info.Width) + " x " + std::to_string(info.Height));
    lines.Add("  bits per pixel", std::to_string(info.BitsPerPixel));
    lines.Add("  view",
              std::to_string(info.ViewPerspective) + " (" + ViewName(info.ViewPerspective) + ")");
    lines.Add("  colour order", std::to_string(info.ColorOrder));
    lines.Add("  image size", Counted(info.ImageSize, "byte"));
    lines.Add("  compression",
              info.Compression[0] != '\0' ? PrintableText(info.Compression) : "none");
    lines.Add("  flags", hex(info.Flags, 4));
}

std::string imageIdWords(const TgaFileFacts& facts) {
    // Comes before the empty test, so that a file cut off right after its header is not said to
    // have no ID. With 20 bytes declared and 5 present, the line gives both numbers.
    if (facts.imageId.size() < facts.header.IdLength) {
        return Counted(facts.header.IdLength, "byte") + " declared, the file ends after " +
               number(facts.imageId.size());
    }
    if (facts.imageId.empty()) return "none";
    return Counted(facts.imageId.size(), "byte") + ": \"" + PrintableText(facts.imageId) + "\"";
}

// Whether the host can show the file, apart from what fltInfo says.
std::string hostWords(const TgaDescription& description) {
    // An obstacle to decoding outweighs fltInfo's answer. Without one, a refusal by fltInfo is
    // still mentioned, as the host decodes such a file all the same.
    const HostStatus obstacle = DecodeObstacleOf(description);
    if (!obstacle.Ok()) return "cannot decode it: " + obstacle.message;
    if (description.infoResult == RESULT_SUCCESS) return "decodes it";
    return "decodes it (fltInfo refuses " + description.refusal +
           "; the host reads the header itself)";
}

}  // namespace

std::string InfoText(const std::string& file, const TgaDescription& description) {
    const TgaFileFacts& facts = description.facts;
    Lines lines;
    lines.Add("file", PrintableFileName(file));
    lines.Add("file size", Counted(facts.fileSize, "byte"));
    addHeader(lines, facts.header);
    lines.Add("image ID", imageIdWords(facts));
    if (facts.extension) {
        // The offset comes from the footer, which is read here without a test: this relies on an
        // extension area being present only together with a footer.
        lines.Add("extension area", Counted(facts.extension->size, "byte") + " at offset " +
                                        number(facts.footer->extensionOffset));
        addExtension(lines, *facts.extension);
    } else {
        lines.Add("extension area", "none");
    }
    lines.Add("footer",
              facts.footer ? "TGA 2.0: extension area at " + number(facts.footer->extensionOffset) +
                                 ", developer area at " + number(facts.footer->developerOffset)
                           : "none (a TGA 1.0 file)");
    // info's fields are shown only after success; otherwise the refusal takes their place and the
    // indented lines are left out.
    if (description.infoResult == RESULT_SUCCESS) {
        lines.Add("fltInfo", WithResultCode("described", description.infoResult));
        addFileInfo(lines, description.info);
    } else {
        lines.Add("fltInfo",
                  WithResultCode("refused", description.infoResult) + ": " + description.refusal);
    }
    lines.Add("alpha", TgaAlphaWords(description));
    lines.Add("host", hostWords(description));
    return lines.Text();
}

}  // namespace tgahost
