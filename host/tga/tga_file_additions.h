// What the host adds to a file that fltSave wrote, through the same I/O
// routines: header bits the module leaves 0, the image ID the module writes
// none of, and the TGA 2.0 extension area and footer behind the pixel data.
#ifndef TGAHOST_TGA_FILE_ADDITIONS_H
#define TGAHOST_TGA_FILE_ADDITIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/tga/tga_file_facts.h"

namespace tgahost {

struct TgaFileAdditions {
    uint8_t descriptorBits = 0;    // ORed into the image descriptor
    bool grey = false;             // the image type becomes grey (3, or 11 for run-length)
    std::vector<uint8_t> imageId;  // at most 255 bytes, inserted behind the header
    std::optional<TgaExtensionArea> extension;  // written behind the pixel data, then the footer
};

// Cuts the colour map out of a file that fltSave wrote (header, colour map,
// pixel data) and clears the header's colour-map fields.
void CutColorMap(std::vector<uint8_t>& file);

// True when there is nothing to add.
bool NothingToAdd(const TgaFileAdditions& additions);

// Adds them to the file name, which holds what fltSave wrote: an 18-byte
// header with no image ID, then the colour map and pixel data.
// RESULT_BAD_PARAMETER for an image ID above 255 bytes, RESULT_WRITE_FAILED
// when the file cannot be read or written.
HostStatus AddToSavedTga(const ThreadContext& host, const std::string& name,
                         const TgaFileAdditions& additions);

}  // namespace tgahost

#endif  // TGAHOST_TGA_FILE_ADDITIONS_H
