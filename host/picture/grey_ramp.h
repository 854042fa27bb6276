// Grey pictures as 8-bit indices into the 256-entry grey ramp: exact, and
// how the host asks fltSave for a grey file (8-bit output is colour-mapped).
#ifndef TGAHOST_GREY_RAMP_H
#define TGAHOST_GREY_RAMP_H

#include "host/picture/indexed_image.h"
#include "host/picture/picture_rows.h"

namespace tgahost {

// Entry i of the grey ramp is grey i, over all 256 entries.
void FillGreyRamp(PaletteEntry* palette);

// The grey ramp, made once: the palette under which grey levels are indices.
const PaletteEntry* GreyRamp();

// A Quantizer for grey pictures: entry i of the palette is grey i, each
// pixel's index its grey. False when the picture is not grey.
bool QuantizeToGreyRamp(const ConstPictureRows& rows, IndexedImage& indexed);

}  // namespace tgahost

#endif  // TGAHOST_GREY_RAMP_H
