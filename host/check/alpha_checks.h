// Findings about alpha, where readers part ways most: the byte beside the
// colour against the attribute bits and the extension area, an alpha that is
// 0 everywhere, premultiplied colour above its alpha, the bit of 5-5-5 pixels.
#ifndef TGAHOST_ALPHA_CHECKS_H
#define TGAHOST_ALPHA_CHECKS_H

#include "host/check/pixel_census.h"
#include "host/check/tga_findings.h"
#include "host/tga/tga_description.h"

namespace tgahost {

void CheckTgaAlpha(const TgaDescription& description, const PixelCensus& census,
                   TgaCheckReport& report);

}  // namespace tgahost

#endif  // TGAHOST_ALPHA_CHECKS_H
