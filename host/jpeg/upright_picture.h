// A decoded picture turned to stand as its EXIF orientation says.
#ifndef TGAHOST_UPRIGHT_PICTURE_H
#define TGAHOST_UPRIGHT_PICTURE_H

#include <cstdint>

#include "host/jpeg/jpeg_header.h"
#include "host/picture/rgba_image.h"
#include "host/status/host_status.h"

namespace tgahost {

// Turns or mirrors image as orientation says, into a picture of its own (a
// quarter turn swaps width and height). RESULT_NO_MEMORY, leaving image as
// it was, when the turned copy cannot be had within maxPictureBytes.
HostStatus TurnUpright(RgbaImage& image, ExifOrientation orientation,
                       uint64_t maxPictureBytes = kMaxRgbaImageBytes);

}  // namespace tgahost

#endif  // TGAHOST_UPRIGHT_PICTURE_H
