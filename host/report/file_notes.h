// What the TGA files tgatool writes say about themselves: a TGA 2.0
// extension area naming the tool, its version and the time of writing, and,
// from a TGA input, its image ID and the notes of its extension area.
#ifndef TGAHOST_FILE_NOTES_H
#define TGAHOST_FILE_NOTES_H

#include <string>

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

}  // namespace tgahost

#endif  // TGAHOST_FILE_NOTES_H
