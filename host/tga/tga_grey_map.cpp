/*
 * Decides from the header whether a file's colour map could be a grey ramp, and reads the map only
 * then.
 */
#include "host/tga/tga_grey_map.h"

#include <vector>

#include "host/files/host_files.h"

namespace tgahost {

bool TgaMapIsGreyRamp(const ThreadContext& host, const std::string& path, const TgaHeader& header) {
    const uint32_t entryBytes = TgaBytesOfBits(header.ColorMapEntrySize);
    // These checks come before any allocation or file access, and the loop below relies on them:
    // 256 entries of three or four bytes, with index 0 at the map's start.
    if (!TgaIsColorMappedType(header.ImageType) || !TgaHasColorMap(&header) ||
        header.PixelDepth != 8 || header.FirstEntryIndex != 0 ||
        header.ColorMapLength != PALETTE_CAPACITY || (entryBytes != 3 && entryBytes != 4)) {
        return false;
    }
    std::vector<uint8_t> map(TgaColorMapBytes(&header));
    const HostFile file(host, path);
    const auto start = static_cast<int32_t>(TGA_HEADER_BYTES + header.IdLength);
    if (!file.IsOpen() || !file.ReadAt(start, map.data(), static_cast<uint32_t>(map.size()))) {
        return false;
    }
    for (uint32_t grey = 0; grey < PALETTE_CAPACITY; ++grey) {
        const uint8_t* entry = &map[grey * entryBytes];  // blue, green, red
        // Entry 200 must hold 200 in all three colours. The fourth byte of a 32-bit entry is not
        // looked at.
        if (entry[0] != grey || entry[1] != grey || entry[2] != grey) return false;
    }
    return true;
}

}  // namespace tgahost
