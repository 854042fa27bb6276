// The platform's JPEG decoder, behind jpeg_file.h: libjpeg-turbo on POSIX
// systems, WIC on Windows. It is handed only JPEGs whose header the host has
// read and accepted (8-bit samples, grey or colour).
#ifndef TGAHOST_JPEG_DECODER_H
#define TGAHOST_JPEG_DECODER_H

#include <cstddef>
#include <cstdint>

#include "host/picture/rgba_image.h"
#include "host/status/host_status.h"

namespace tgahost {

// Decodes the pixels as stored (no orientation applied) into image, opaque
// RGBA, with the failures ReadJpegBytes describes.
HostStatus DecodeJpeg(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                      uint64_t maxPictureBytes);

}  // namespace tgahost

#endif  // TGAHOST_JPEG_DECODER_H
