// A PNG's notes (png_notes.h) to and from libpng's info structure.
#ifndef TGAHOST_PNG_NOTES_LIBPNG_H
#define TGAHOST_PNG_NOTES_LIBPNG_H

#include <png.h>

#include "host/png/png_notes.h"

namespace tgahost {

// Sets the chunks that hold notes, for png_write_info to write ahead of the
// image data. libpng may end it by its error jump, so it is called within
// the writer's setjmp frame.
void SetPngNotes(png_structp png, png_infop info, const PngNotes& notes);

// The notes of a file read to its end (text may follow the image data).
PngNotes PngNotesOf(png_structp png, png_infop info);

}  // namespace tgahost

#endif  // TGAHOST_PNG_NOTES_LIBPNG_H
