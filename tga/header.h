// The TGA file header as the module works with it: the image types it reads
// and writes, the origin bits and the run-length packet layout, in the module's
// names for the file facts it shares with hosts.
#ifndef TGAFILTER_TGA_HEADER_H
#define TGAFILTER_TGA_HEADER_H

#include <stdint.h>

#include <tgafilter/records.h>
#include <tgafilter/tga_format.h>

constexpr uint32_t kTgaHeaderBytes = TGA_HEADER_BYTES;

enum TgaImageType : uint8_t {
    kTgaColorMapped = TGA_TYPE_COLOR_MAPPED,
    kTgaTrueColor = TGA_TYPE_TRUE_COLOR,
    kTgaGrey = TGA_TYPE_GREY,
    kTgaColorMappedRle = TGA_TYPE_COLOR_MAPPED_RLE,
    kTgaTrueColorRle = TGA_TYPE_TRUE_COLOR_RLE,
    kTgaGreyRle = TGA_TYPE_GREY_RLE,
};

// Among the accepted types, exactly those above this one are run-length encoded.
constexpr uint8_t kTgaLastUncompressedType = 8;
static_assert(kTgaColorMapped <= kTgaLastUncompressedType && kTgaGrey <= kTgaLastUncompressedType &&
                  kTgaColorMappedRle > kTgaLastUncompressedType,
              "run-length types are the ones above");

// ImageDescriptor bits 4 and 5. Bits 0-3 (attribute bits) and 6-7 are ignored.
constexpr uint8_t kTgaRightToLeft = TGA_DESCRIPTOR_RIGHT_TO_LEFT;
constexpr uint8_t kTgaTopFirst = TGA_DESCRIPTOR_TOP_FIRST;

// Run-length packets: one header byte, then one pixel (run) or count pixels (raw).
constexpr uint8_t kTgaRunPacket = TGA_RUN_PACKET;
constexpr uint8_t kTgaPacketCountMask = TGA_PACKET_COUNT_MASK;
constexpr uint32_t kTgaMaxPacketPixels = TGA_MAX_PACKET_PIXELS;

// The largest Width and Height a header can hold.
constexpr int32_t kTgaMaxDimension = 65535;

// The widest pixel a header can describe (PixelDepth 255) in bytes.
constexpr uint32_t kTgaMaxPixelBytes = 32;

struct TgaHeader {
    uint8_t IdLength;
    uint8_t ColorMapType;
    uint8_t ImageType;
    uint16_t FirstEntryIndex;
    uint16_t ColorMapLength;
    uint8_t ColorMapEntrySize;
    uint16_t XOrigin;
    uint16_t YOrigin;
    uint16_t Width;
    uint16_t Height;
    uint8_t PixelDepth;
    uint8_t ImageDescriptor;
};

// A file is: header, image ID (IdLength bytes), colour map (when ColorMapType
// is 1), pixel data. Nothing behind the pixel data is ever read.
// Reads the header field by field, little-endian, from the 18 file bytes.
TgaHeader ParseTgaHeader(const uint8_t (&bytes)[kTgaHeaderBytes]);

// Lays the header out as its 18 file bytes.
void SerializeTgaHeader(const TgaHeader& header, uint8_t (&bytes)[kTgaHeaderBytes]);

// RESULT_SUCCESS or RESULT_BAD_FORMAT. A colour-mapped image with ColorMapType
// 0 but a non-zero ColorMapLength is taken as carrying its map: the one change
// made to the caller's copy, and always followed by acceptance.
int32_t ValidateTgaHeader(TgaHeader& header);

inline bool IsRunLengthImage(const TgaHeader& header) {
    return header.ImageType > kTgaLastUncompressedType;
}

// Bytes per pixel on reading: depths 1 to 8 give 1, 15 and 16 give 2, and so on.
inline uint32_t TgaBytesPerPixel(uint32_t pixelDepth) { return (pixelDepth + 7) / 8; }

// The VIEW_ value of the origin bits of ImageDescriptor.
int32_t TgaViewPerspective(uint8_t imageDescriptor);

// COLOR_ORDER_MAPPED for an image of at most 8 bits whose colour map has
// entries, else COLOR_ORDER_UNMAPPED.
int32_t TgaColorOrder(const TgaHeader& header);

#endif  // TGAFILTER_TGA_HEADER_H
