// info's one line for a file, as identify gives one:
// "x.tga: 512x512, 32-bit true colour, run-length, top-left, alpha, TGA 2.0, 348,144 bytes".
#ifndef TGAHOST_INFO_LINE_H
#define TGAHOST_INFO_LINE_H

#include <string>

#include "host/tga/tga_description.h"

namespace tgahost {

// The line for a file that could be described, ending in '\n': its size,
// its pixels as stored (depth, image type, compression, origin), the alpha
// the host makes of them, its version and its size on disk.
std::string InfoLine(const std::string& file, const TgaDescription& description);

}  // namespace tgahost

#endif  // TGAHOST_INFO_LINE_H
