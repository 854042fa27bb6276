// What the files tgatool writes say about themselves. A TGA file: a TGA 2.0
// extension area naming the tool, its version and the time of writing, and,
// from a TGA input, its image ID and the notes of its extension area, from a
// PNG input the notes of its chunks. A PNG file: the notes of the TGA file
// it was made from, in the chunks PNG readers know.
#ifndef TGAHOST_FILE_NOTES_H
#define TGAHOST_FILE_NOTES_H

#include <string>

#include "host/png/png_notes.h"
#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_saver.h"

namespace tgahost {

// The extension area of a file the tool writes now: software ID "tgatool"
// and its version, the date and time.
TgaExtensionArea ToolExtensionArea();

// Carries source's image ID into save, and, when save has an extension
// area, the author, comment, job, software (when it names one), key colour,
// pixel aspect and gamma of source's. The postage stamp, scan-line and colour-correction
// tables are not carried (they would no longer match the picture): when
// source has any, the words that say so, else "".
std::string CarrySourceNotes(const TgaFileFacts& source, TgaSaveOptions& save);

// The notes of a PNG made from a TGA file with extension area area: its
// author and comment as the texts Author and Comment, its software and
// version as Software ("GIMP 2.10"), its gamma as gAMA, its pixel aspect as
// pHYs with the unit unknown, its date and time (local time) as tIME (UTC).
// Fields the area leaves 0 or empty give no chunk.
PngNotes PngNotesOfTgaArea(const TgaExtensionArea& area);

// The other way, into save's extension area when it has one: what notes
// holds replaces the area's fields. A gamma or pixel aspect beyond the
// area's 16-bit fields is kept as nearly as they hold it.
void CarryPngNotes(const PngNotes& notes, TgaSaveOptions& save);

}  // namespace tgahost

#endif  // TGAHOST_FILE_NOTES_H
