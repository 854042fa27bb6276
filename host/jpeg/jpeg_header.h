// What a JPEG's markers say before its image data: the size, sample
// precision and number of components of its frame, and its EXIF orientation. Read by the
// host on every platform, so that both decoders refuse the same files in the
// same words and turn pictures upright alike.
#ifndef TGAHOST_JPEG_HEADER_H
#define TGAHOST_JPEG_HEADER_H

#include <cstddef>
#include <cstdint>

#include "host/status/host_status.h"

namespace tgahost {

// How the stored picture is turned to stand upright: EXIF's orientation
// values, 1 (as stored) to 8.
enum class ExifOrientation : uint8_t {
    AsStored = 1,
    MirroredLeftRight = 2,
    Turned180 = 3,
    MirroredTopBottom = 4,
    Transposed = 5,  // mirrored left to right, then turned a quarter anticlockwise
    TurnedClockwise = 6,
    Transversed = 7,  // mirrored left to right, then turned a quarter clockwise
    TurnedAnticlockwise = 8,
};

struct JpegHeader {
    uint16_t width = 0;
    uint16_t height = 0;  // 0 when a later marker gives it
    int precision = 0;    // bits per sample
    int components = 0;   // 1 grey, 3 colour, 4 CMYK
    ExifOrientation orientation = ExifOrientation::AsStored;
};

// Reads the markers from the start of image up to its first scan.
// RESULT_BAD_FORMAT when bytes do not start as a JPEG or its markers end
// before a frame header. An EXIF block that is cut or makes no sense leaves
// the orientation as stored, as viewers take it.
HostStatus ReadJpegHeader(const uint8_t* bytes, std::size_t size, JpegHeader& header);

// The orientation in an APP1 segment's data ("Exif\0\0", then a TIFF
// structure), or AsStored when it has none.
ExifOrientation ExifOrientationOf(const uint8_t* app1, std::size_t size);

}  // namespace tgahost

#endif  // TGAHOST_JPEG_HEADER_H
