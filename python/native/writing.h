// Saving pictures through fltSave as tgatool encode does: to a real file
// through a temporary file beside it, or into memory.
#ifndef TGAFILTER_PYTHON_WRITING_H
#define TGAFILTER_PYTHON_WRITING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/tga/tga_saver.h"

namespace tgapy {

// The options tgatool encode gives the host: 8-bit output quantized, and
// unless tga1 the tool's TGA 2.0 extension area and footer.
tgahost::TgaSaveOptions EncodeOptions(int32_t bitsPerPixel, bool runLength,
                                      tgahost::TgaOrigin origin, bool tga1);

// Saves to path, leaving an existing file as it was on failure; returns the
// warning line ("" when none). Throws TgaFailure with tgatool's message.
std::string SavePictureFile(const tgahost::TgaSavePicture& picture, const std::string& path,
                            const tgahost::TgaSaveOptions& options);

// What the file of the picture may take at most: memory given that much
// holds it whole.
std::size_t MostFileBytes(const tgahost::TgaSavePicture& picture,
                          const tgahost::TgaSaveOptions& options);

// Saves into the capacity bytes at data, setting length to the file's;
// name is what messages call the target.
std::string SavePictureInto(const tgahost::TgaSavePicture& picture, const std::string& name,
                            const tgahost::TgaSaveOptions& options, uint8_t* data,
                            std::size_t capacity, std::size_t& length);

}  // namespace tgapy

#endif  // TGAFILTER_PYTHON_WRITING_H
