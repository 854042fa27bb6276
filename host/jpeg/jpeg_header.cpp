/*
 * Walks a JPEG's segments up to the first scan and gathers the frame's size, precision and
 * component count along with the EXIF orientation. ReadJpegHeader steps from marker to marker by
 * the segment lengths and passes APP1 data to ExifOrientationOf, which searches the first TIFF
 * directory in it. Lengths and offsets come from the file, so they are checked against the bytes
 * left before they are followed.
 */
#include "host/jpeg/jpeg_header.h"

#include <cstring>

namespace tgahost {

namespace {

constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr std::size_t kIfdEntryBytes = 12;

// The frame headers: SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC),
// which share their range.
bool startsFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// TIFF numbers in the byte order its header names.
struct TiffOrder {
    bool littleEndian;
    uint16_t Word16(const uint8_t* p) const {
        return littleEndian ? static_cast<uint16_t>(p[0] | p[1] << 8) : bigEndian16(p);
    }
    uint32_t Word32(const uint8_t* p) const {
        // The bytes 08 00 00 00 give 8 in little-endian order, as 00 00 00 08 do in big-endian.
        return littleEndian ? uint32_t{Word16(p)} | uint32_t{Word16(p + 2)} << 16
                            : uint32_t{Word16(p)} << 16 | Word16(p + 2);
    }
};

// Must hold before a number from the file is cast to ExifOrientation: 0 and 9 are turned away.
bool isOrientation(uint16_t value) {
    return value >= static_cast<uint16_t>(ExifOrientation::AsStored) &&
           value <= static_cast<uint16_t>(ExifOrientation::TurnedAnticlockwise);
}

}  // namespace

ExifOrientation ExifOrientationOf(const uint8_t* app1, std::size_t size) {
    static constexpr char kExif[] = "Exif\0";  // with its own NUL, six bytes
    constexpr std::size_t kExifBytes = sizeof kExif, kTiffHeaderBytes = 8;
    if (size < kExifBytes + kTiffHeaderBytes || std::memcmp(app1, kExif, kExifBytes) != 0) {
        return ExifOrientation::AsStored;
    }
    const uint8_t* tiff = app1 + kExifBytes;
    const std::size_t tiffBytes = size - kExifBytes;
    if (std::memcmp(tiff, "II*\0", 4) != 0 && std::memcmp(tiff, "MM\0*", 4) != 0) {
        return ExifOrientation::AsStored;
    }
    const TiffOrder order{tiff[0] == 'I'};
    // The first directory: a count of entries, then the entries.
    const uint32_t directory = order.Word32(tiff + 4);
    // Offsets count from the TIFF header, not from the segment. The size check above leaves at
    // least 8 bytes here, so the subtraction cannot wrap, and the two-byte count lies inside the
    // data.
    if (directory > tiffBytes - 2) return ExifOrientation::AsStored;
    const uint16_t entries = order.Word16(tiff + directory);
    // The count may promise more entries than the data holds; the walk stops at the last whole
    // one.
    for (std::size_t at = directory + 2, i = 0; i < entries && at + kIfdEntryBytes <= tiffBytes;
         ++i, at += kIfdEntryBytes) {
        const uint8_t* entry = tiff + at;
        if (order.Word16(entry) != kOrientationTag) continue;
        // One SHORT, held in the first bytes of the value field.
        const uint16_t value = order.Word16(entry + 8);
        // An entry is tag, type, count and value at bytes 0, 2, 4 and 8. The first orientation
        // entry decides, even when its value is unusable.
        const bool one = order.Word16(entry + 2) == kShortType && order.Word32(entry + 4) == 1;
        return one && isOrientation(value) ? static_cast<ExifOrientation>(value)
                                           : ExifOrientation::AsStored;
    }
    return ExifOrientation::AsStored;
}

HostStatus ReadJpegHeader(const uint8_t* bytes, std::size_t size, JpegHeader& header) {
    if (size < 2 || bytes[0] != kMarkerStart || bytes[1] != kStartOfImage) {
        return {RESULT_BAD_FORMAT, "not a JPEG file"};
    }
    // Filled apart from header, which stays untouched on failure.
    JpegHeader read;
    bool framed = false, oriented = false;
    // Each segment: FF (any number of them), the marker, a 16-bit length that
    // counts itself, the data.
    for (std::size_t at = 2; at < size;) {
        if (bytes[at] != kMarkerStart) break;
        while (at < size && bytes[at] == kMarkerStart) ++at;
        // The marker and its two length bytes must be there before they are read.
        if (at + 3 > size) break;
        const uint8_t marker = bytes[at];
        if (marker == kStartOfScan || marker == kEndOfImage) break;
        const std::size_t length = bigEndian16(bytes + at + 1);
        const uint8_t* data = bytes + at + 3;
        // A length below 2 could not count itself and would wrap in the subtraction.
        if (length < 2 || length - 2 > size - (at + 3)) break;
        const std::size_t dataBytes = length - 2;
        if (startsFrame(marker) && dataBytes >= 6 && !framed) {
            read.precision = data[0];
            read.height = bigEndian16(data + 1);
            read.width = bigEndian16(data + 3);
            read.components = data[5];
            framed = true;
        } else if (marker == kApp1 && !oriented) {
            read.orientation = ExifOrientationOf(data, dataBytes);
            // APP1 also carries other data, such as XMP, so the search goes on until a segment
            // gives an orientation other than AsStored.
            oriented = read.orientation != ExifOrientation::AsStored;
        }
        // at stands on the marker byte. With a marker at 3 and a length of 16, the next segment
        // starts at 20.
        at += 1 + length;
    }
    // A walk that breaks off after the frame header still succeeds with what it has read.
    if (!framed) return {RESULT_BAD_FORMAT, "a JPEG file whose frame header is missing or cut"};
    header = read;
    return {};
}

}  // namespace tgahost
