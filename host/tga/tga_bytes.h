// TGA files held in memory: the bytes a desktop toolkit hands its image
// plug-ins, described, loaded and written through the host's memory files,
// which the module reads and writes as it does files on disk.
#ifndef TGAHOST_TGA_BYTES_H
#define TGAHOST_TGA_BYTES_H

#include <cstdint>
#include <vector>

#include "host/module/filter_module.h"
#include "host/picture/rgba_image.h"
#include "host/tga/tga_description.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_saver.h"

namespace tgahost {

// The most bytes a caller needs to hold of a TGA file whose picture is at
// most maxPictureBytes of RGBA: run-length pixel data takes at most 5/4 of
// the picture (a packet byte beside each pixel of at most 4 bytes), and the
// header, image ID, colour map and the areas behind the pixel data fit in a
// MiB beside it. A longer file is no picture the host takes on.
uint64_t MostTgaFileBytes(uint64_t maxPictureBytes);

// DescribeTga of the bytes; a prefix of a file (its 18-byte header, say)
// describes the picture as far as those bytes tell.
HostStatus DescribeTgaBytes(const FilterModule& module, std::vector<uint8_t> bytes,
                            TgaDescription& description);

// LoadTga of the bytes, with its outcomes and refusals.
TgaLoadOutcome LoadTgaBytes(const FilterModule& module, std::vector<uint8_t> bytes,
                            RgbaImage& image, const TgaLoadOptions& options = {});

// SaveTga into bytes, which hold the whole file on success.
TgaSaveOutcome SaveTgaBytes(const FilterModule& module, const RgbaImage& image,
                            const TgaSaveOptions& options, std::vector<uint8_t>& bytes);

}  // namespace tgahost

#endif  // TGAHOST_TGA_BYTES_H
