#include "host/png/png_notes_libpng.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/status/host_status.h"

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

// The text a chunk's keyword names among the notes, or none.
std::string* noteNamed(const char* keyword, std::size_t length, PngNotes& notes) {
    const std::string name(keyword, length);
    if (name == kAuthor) return &notes.author;
    if (name == kComment) return &notes.comment;
    if (name == kSoftware) return &notes.software;
    return nullptr;
}

// Inflates a compressed text, keeping at most kMostNoteTextBytes of it.
std::string inflated(const png_byte* bytes, std::size_t size) {
    std::string text(kMostNoteTextBytes, '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "";
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(&text[0]);
    stream.avail_out = static_cast<uInt>(text.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool read = result == Z_STREAM_END || result == Z_BUF_ERROR || result == Z_OK;
    text.resize(read ? stream.total_out : 0);
    inflateEnd(&stream);
    return text;
}

// A text chunk's keyword, then NUL, then its text: as it stands (tEXt, or
// iTXt without compression, UTF-8), or compressed (zTXt, or iTXt with its
// flag set). iTXt holds a compression flag and method, a language tag and a
// translated keyword between the two.
void takeText(const png_unknown_chunk& chunk, PngNotes& notes) {
    const png_byte* data = chunk.data;
    const std::size_t size = chunk.size;
    const void* nul = size > 0 ? std::memchr(data, '\0', size) : nullptr;
    if (nul == nullptr) return;
    const auto keywordBytes = static_cast<std::size_t>(static_cast<const png_byte*>(nul) - data);
    std::string* note = noteNamed(reinterpret_cast<const char*>(data), keywordBytes, notes);
    if (note == nullptr || !note->empty()) return;  // the first of a keyword counts
    std::size_t at = keywordBytes + 1;
    bool compressed = false;
    const std::string type(reinterpret_cast<const char*>(chunk.name), 4);
    if (type == "zTXt") {
        compressed = true;
        at += 1;  // the method: deflate, the only one
    } else if (type == "iTXt") {
        if (at + 2 > size) return;
        compressed = data[at] != 0;
        at += 2;
        for (int skipped = 0; skipped < 2; ++skipped) {  // language tag, translated keyword
            const void* end = at < size ? std::memchr(data + at, '\0', size - at) : nullptr;
            if (end == nullptr) return;
            at = static_cast<std::size_t>(static_cast<const png_byte*>(end) - data) + 1;
        }
    }
    if (at > size) return;
    *note = compressed ? inflated(data + at, size - at)
                       : std::string(reinterpret_cast<const char*>(data + at),
                                     std::min(size - at, kMostNoteTextBytes));
}

// libpng's hook for the chunks it hands over: text is taken, every other
// one passed over; none is kept. No exception may cross libpng's frames: a
// note there is no memory for is left out.
int takeChunk(png_structp png, png_unknown_chunkp chunk) {
    const std::string type(reinterpret_cast<const char*>(chunk->name), 4);
    if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
        CatchNoMemory(
            [&] { takeText(*chunk, *static_cast<PngNotes*>(png_get_user_chunk_ptr(png))); });
    }
    return 1;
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

void ReadPngTextNotes(png_structp png, PngNotes* texts) {
    png_set_read_user_chunk_fn(png, texts, takeChunk);
}

PngNotes PngNotesOf(png_structp png, png_infop info, const PngNotes& texts) {
    PngNotes notes = texts;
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
