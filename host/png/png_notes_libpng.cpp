#include "host/png/png_notes_libpng.h"

#include <cstring>
#include <vector>

namespace tgahost {

namespace {

constexpr const char* kAuthor = "Author";
constexpr const char* kComment = "Comment";
constexpr const char* kSoftware = "Software";

void addText(std::vector<png_text>& texts, const char* keyword, const std::string& text) {
    if (text.empty()) return;
    png_text chunk{};
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = const_cast<png_charp>(keyword);
    chunk.text = const_cast<png_charp>(text.c_str());
    chunk.text_length = text.size();
    texts.push_back(chunk);
}

}  // namespace

void SetPngNotes(png_structp png, png_infop info, const PngNotes& notes) {
    std::vector<png_text> texts;
    addText(texts, kAuthor, notes.author);
    addText(texts, kComment, notes.comment);
    addText(texts, kSoftware, notes.software);
    // libpng copies the texts it is given.
    if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    if (notes.gamma) png_set_gAMA_fixed(png, info, static_cast<png_fixed_point>(*notes.gamma));
    if (notes.pixels) {
        png_set_pHYs(png, info, notes.pixels->perUnitX, notes.pixels->perUnitY,
                     notes.pixels->perMetre ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
    }
    if (notes.time) {
        png_time time{notes.time->year, notes.time->month,  notes.time->day,
                      notes.time->hour, notes.time->minute, notes.time->second};
        png_set_tIME(png, info, &time);
    }
}

PngNotes PngNotesOf(png_structp png, png_infop info) {
    PngNotes notes;
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    // The first text of each keyword counts.
    for (int i = count - 1; i >= 0; --i) {
        const std::string text(texts[i].text, texts[i].compression >= PNG_ITXT_COMPRESSION_NONE
                                                  ? texts[i].itxt_length
                                                  : texts[i].text_length);
        if (std::strcmp(texts[i].key, kAuthor) == 0) notes.author = text;
        if (std::strcmp(texts[i].key, kComment) == 0) notes.comment = text;
        if (std::strcmp(texts[i].key, kSoftware) == 0) notes.software = text;
    }
    png_fixed_point gamma = 0;
    if (png_get_gAMA_fixed(png, info, &gamma) != 0 && gamma > 0) {
        notes.gamma = static_cast<uint32_t>(gamma);
    }
    png_uint_32 x = 0, y = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(png, info, &x, &y, &unit) != 0 && x != 0 && y != 0) {
        notes.pixels = PngPixelDensity{x, y, unit == PNG_RESOLUTION_METER};
    }
    png_timep time = nullptr;
    if (png_get_tIME(png, info, &time) != 0 && time != nullptr) {
        notes.time =
            PngTime{time->year, time->month, time->day, time->hour, time->minute, time->second};
    }
    return notes;
}

}  // namespace tgahost
