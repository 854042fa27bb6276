// What a PNG says of its picture beside the pixels, as far as the host
// carries it to and from TGA files: three texts, the gamma, the pixel
// aspect and the time of the last change. The PNG writers and readers take
// them through the functions here, one implementation per PNG library.
#ifndef TGAHOST_PNG_NOTES_H
#define TGAHOST_PNG_NOTES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tgahost {

// tIME: the time in UTC.
struct PngTime {
    uint16_t year = 0;
    uint8_t month = 0;  // 1 to 12
    uint8_t day = 0;    // 1 to 31
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

// pHYs: pixels per unit across and down; only their ratio, the pixel's
// shape, when the unit is unknown.
struct PngPixelDensity {
    uint32_t perUnitX = 0;
    uint32_t perUnitY = 0;
    bool perMetre = false;
};

struct PngNotes {
    // tEXt chunks (zTXt and iTXt too when read) by keyword: "Author",
    // "Comment", "Software"; empty when absent.
    std::string author;
    std::string comment;
    std::string software;
    std::optional<uint32_t> gamma;  // gAMA: the file's gamma times 100000 (45455 for 1 / 2.2)
    std::optional<PngPixelDensity> pixels;
    std::optional<PngTime> time;

    bool Empty() const {
        return author.empty() && comment.empty() && software.empty() && !gamma && !pixels && !time;
    }
};

// The names of the notes a writer could not write, as a person reads them.
using PngNotesLeftOut = std::vector<std::string>;
constexpr const char* kAuthorNote = "author";
constexpr const char* kCommentNote = "comment";
constexpr const char* kSoftwareNote = "software";
constexpr const char* kGammaNote = "gamma";
constexpr const char* kPixelAspectNote = "pixel aspect";
constexpr const char* kTimeNote = "time";

}  // namespace tgahost

#endif  // TGAHOST_PNG_NOTES_H
