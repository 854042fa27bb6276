// A PNG's notes (png_notes.h) through WIC's metadata query writers and
// readers of the PNG codec's frames (Windows only).
#ifndef TGAHOST_PNG_NOTES_WIC_H
#define TGAHOST_PNG_NOTES_WIC_H

#include <wincodec.h>

#include "host/png/png_notes.h"

namespace tgahost {

// Sets each note on frame, initialized and not yet committed; the names of
// those the codec would not take ("gamma", "time", ...): all of them where
// it has no metadata writer.
PngNotesLeftOut SetWicPngNotes(IWICBitmapFrameEncode* frame, const PngNotes& notes);

// What frame's metadata reader finds of the notes; none where it has none.
PngNotes WicPngNotesOf(IWICBitmapFrameDecode* frame);

}  // namespace tgahost

#endif  // TGAHOST_PNG_NOTES_WIC_H
