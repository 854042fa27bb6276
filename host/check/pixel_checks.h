// Findings in the pixel data, from the pass over it: data missing, packets
// across row ends, indices outside the colour map.
#ifndef TGAHOST_PIXEL_CHECKS_H
#define TGAHOST_PIXEL_CHECKS_H

#include "host/check/pixel_pass.h"
#include "host/check/tga_findings.h"
#include "host/tga/tga_description.h"

namespace tgahost {

// Whether the pixel data starts inside the file: when it does not, the pass
// has nothing to read and this is the finding.
bool CheckTgaPixelDataStart(const TgaFileFacts& facts, TgaCheckReport& report);

void CheckTgaPixelData(const TgaDescription& description, const PixelPass& pass,
                       TgaCheckReport& report);

}  // namespace tgahost

#endif  // TGAHOST_PIXEL_CHECKS_H
