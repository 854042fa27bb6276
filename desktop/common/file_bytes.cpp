/*
 * Grows a file's buffer piece by piece under a ceiling worked out from the picture limit.
 */
#include "desktop/common/file_bytes.h"

#include <string>

#include "host/tga/tga_bytes.h"

using namespace tgahost;

namespace tgadesktop {

HostStatus AppendFileBytes(std::vector<uint8_t>& bytes, const uint8_t* data, std::size_t count,
                           uint64_t maxPictureBytes) {
    const uint64_t most = MostTgaFileBytes(maxPictureBytes);
    // Subtracting avoids an overflowing sum, but needs bytes no longer than most: with most 100
    // and 90 held, 11 more are refused.
    if (count > most - bytes.size()) {
        return {RESULT_NO_MEMORY, "the file is longer than " + std::to_string(most) +
                                      " bytes, more than a TGA picture within the limit of " +
                                      std::to_string(maxPictureBytes) + " bytes can need"};
    }
    return CatchNoMemory([&] { bytes.insert(bytes.end(), data, data + count); });
}

}  // namespace tgadesktop
