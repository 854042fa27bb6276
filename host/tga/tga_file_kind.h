// What a TGA to TGA conversion keeps of its source, so that it changes
// nothing it need not: the file's depth, its kind (colour-mapped, grey or
// true colour), its compression and its origin.
#ifndef TGAHOST_TGA_FILE_KIND_H
#define TGAHOST_TGA_FILE_KIND_H

#include <tgafilter/records.h>

#include "host/tga/tga_saver.h"

namespace tgahost {

// Sets save's depth, grey, runLength and origin to write a picture read from
// a file with source as its header as a file of the same kind: 15-bit
// pixels at 16 (the depth fltSave writes), 8-bit colour-mapped ones
// colour-mapped, grey ones grey. A header the host cannot show leaves the
// depth to the picture.
void SaveAsKindOf(const TgaHeader& source, TgaSaveOptions& save);

}  // namespace tgahost

#endif  // TGAHOST_TGA_FILE_KIND_H
