// A PNG's notes (png_notes.h) to and from libpng's info structure.
#ifndef TGAHOST_PNG_NOTES_LIBPNG_H
#define TGAHOST_PNG_NOTES_LIBPNG_H

#include <png.h>

#include <cstddef>

#include "host/png/png_notes.h"

namespace tgahost {

// Sets the chunks that hold notes, for png_write_info to write ahead of the
// image data. libpng may end it by its error jump, so it is called within
// the writer's setjmp frame.
void SetPngNotes(png_structp png, png_infop info, const PngNotes& notes);

// Has libpng hand every text chunk (tEXt, zTXt, iTXt) it meets to the host,
// which keeps the texts of the notes' keywords in texts, each at most
// kMostNoteTextBytes, inflated no further than that. libpng reads no chunk
// larger than its chunk limit for it, and keeps none.
void ReadPngTextNotes(png_structp png, PngNotes* texts);
constexpr std::size_t kMostNoteTextBytes = 4096;

// The notes of a file read to its end (text may follow the image data):
// texts, which ReadPngTextNotes filled, and the chunks libpng read.
PngNotes PngNotesOf(png_structp png, png_infop info, const PngNotes& texts);

}  // namespace tgahost

#endif  // TGAHOST_PNG_NOTES_LIBPNG_H
