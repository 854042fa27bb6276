// Whether a colour-mapped file is a grey picture: 8-bit indices into a map
// of 256 24- or 32-bit entries that is the grey ramp, entry i grey i. This
// is how a grey picture is written as 8-bit TGA, which the module writes
// colour-mapped; readers that keep grey as grey can show it so.
#ifndef TGAHOST_TGA_GREY_MAP_H
#define TGAHOST_TGA_GREY_MAP_H

#include <string>

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

namespace tgahost {

// Reads the file's colour map through the host's routines; false when it
// is no such map, or cannot be read.
bool TgaMapIsGreyRamp(const ThreadContext& host, const std::string& path, const TgaHeader& header);

}  // namespace tgahost

#endif  // TGAHOST_TGA_GREY_MAP_H
