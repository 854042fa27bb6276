// The palette of 8-bit output: libimagequant on POSIX systems, the Windows
// Imaging Component on Windows.
#ifndef TGAHOST_PALETTE_QUANTIZER_H
#define TGAHOST_PALETTE_QUANTIZER_H

#include "host/picture/indexed_image.h"

namespace tgahost {

// A Quantizer: up to 256 colours, no dithering, alpha taken as opaque. A
// picture of at most 256 colours keeps every colour exactly. Short of memory
// it throws std::bad_alloc, which the saver turns into RESULT_NO_MEMORY.
bool QuantizeToPalette(const ConstPictureRows& rows, IndexedImage& indexed);

}  // namespace tgahost

#endif  // TGAHOST_PALETTE_QUANTIZER_H
