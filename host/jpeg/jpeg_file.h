// JPEG files as RGBA pictures, through libjpeg-turbo on POSIX systems and
// through the Windows Imaging Component (WIC) on Windows.
//
// Grey and colour (YCbCr or RGB) JPEGs of 8-bit samples are read, baseline
// or progressive, and turned upright as their EXIF orientation says, as
// viewers show them. CMYK JPEGs and those of 12-bit samples are refused.
#ifndef TGAHOST_JPEG_FILE_H
#define TGAHOST_JPEG_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/picture/rgba_image.h"
#include "host/status/host_status.h"

namespace tgahost {

// Each reads a whole JPEG into image, opaque; on failure image is empty and
// the status says why: RESULT_OPEN_FAILED when the file cannot be opened,
// RESULT_READ_FAILED when it cannot be read or its data ends early,
// RESULT_BAD_FORMAT for data that is not a JPEG picture the host reads,
// RESULT_NO_MEMORY for a picture above maxPictureBytes of RGBA (refused
// before it is decoded) or beyond memory.
HostStatus ReadJpegFile(const std::string& path, RgbaImage& image,
                        uint64_t maxPictureBytes = kMaxRgbaImageBytes);
HostStatus ReadJpegBytes(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                         uint64_t maxPictureBytes = kMaxRgbaImageBytes);

}  // namespace tgahost

#endif  // TGAHOST_JPEG_FILE_H
