// What keeps a file's stored colour map from being read: the rules by which
// the host refuses to decode a picture whose map fltInfo describes, and by
// which check reports the map, so that the two always agree.
#ifndef TGAHOST_TGA_COLOR_MAP_FAULTS_H
#define TGAHOST_TGA_COLOR_MAP_FAULTS_H

#include <cstdint>
#include <string>
#include <vector>

#include <tgafilter/tga_format.h>

namespace tgahost {

struct TgaColorMapFault {
    const char* code;  // check's code for it: "color-map-entry-size"
    std::string words;
    uint32_t offset;  // of the header field at fault
};

// Whether the picture is drawn through its map: colour-mapped, of 8-bit
// pixels. A picture that is not skips the map, whatever it holds.
bool TgaReadsColorMap(const TgaHeader& header);

// The faults of the map the header declares, in the order of its fields:
// entries of a size no map has, entries beyond index 65535 (indices are 16
// bits), more entries or bytes than the module reads. None without a map.
std::vector<TgaColorMapFault> TgaColorMapFaults(const TgaHeader& header);

}  // namespace tgahost

#endif  // TGAHOST_TGA_COLOR_MAP_FAULTS_H
