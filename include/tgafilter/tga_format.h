/* Facts of the TGA file format, shared by the module and the hosts that read
 * its files: where the header fields lie, the image types, the descriptor
 * bits, the run-length packet layout, and the TGA 2.0 footer and extension
 * area that may follow the pixel data. Multi-byte fields are little-endian.
 * The header compiles as C and as C++.
 *
 * The format's rules that the module and its hosts both apply are here too,
 * as static inline functions beside the constants they use, so that each is
 * written once: reading the header, the image types, the view of the
 * descriptor bits, which headers the module refuses, the band rule of
 * fltLoad.
 *
 * A file is: header, image ID (IdLength bytes), colour map (when ColorMapType
 * is 1), pixel data, and optionally an extension area, a developer area and a
 * footer. The module reads nothing behind the pixel data; a host may. */
#ifndef TGAFILTER_TGA_FORMAT_H
#define TGAFILTER_TGA_FORMAT_H

#include <stdint.h>

#include <tgafilter/records.h>

/* ---- The 18-byte header: offset of each field. ---- */
#define TGA_HEADER_BYTES 18
#define TGA_ID_LENGTH_OFFSET 0            /* 1 byte */
#define TGA_COLOR_MAP_TYPE_OFFSET 1       /* 1 byte: 1 when a colour map follows the ID */
#define TGA_IMAGE_TYPE_OFFSET 2           /* 1 byte: a TGA_TYPE_ value */
#define TGA_FIRST_ENTRY_INDEX_OFFSET 3    /* 2 bytes: index of the first stored map entry */
#define TGA_COLOR_MAP_LENGTH_OFFSET 5     /* 2 bytes: number of stored map entries */
#define TGA_COLOR_MAP_ENTRY_SIZE_OFFSET 7 /* 1 byte: bits per map entry */
#define TGA_X_ORIGIN_OFFSET 8             /* 2 bytes */
#define TGA_Y_ORIGIN_OFFSET 10            /* 2 bytes */
#define TGA_WIDTH_OFFSET 12               /* 2 bytes */
#define TGA_HEIGHT_OFFSET 14              /* 2 bytes */
#define TGA_PIXEL_DEPTH_OFFSET 16         /* 1 byte: bits per pixel */
#define TGA_IMAGE_DESCRIPTOR_OFFSET 17    /* 1 byte: attribute and origin bits */

/* ---- Image types. ---- */
#define TGA_TYPE_NO_IMAGE 0
#define TGA_TYPE_COLOR_MAPPED 1
#define TGA_TYPE_TRUE_COLOR 2
#define TGA_TYPE_GREY 3
#define TGA_TYPE_COLOR_MAPPED_RLE 9
#define TGA_TYPE_TRUE_COLOR_RLE 10
#define TGA_TYPE_GREY_RLE 11

/* ---- ImageDescriptor bits. ---- */
#define TGA_DESCRIPTOR_ATTRIBUTE_BITS 0x0F /* attribute (alpha) bits per pixel */
#define TGA_DESCRIPTOR_RIGHT_TO_LEFT 0x10  /* pixels of a row stored right to left */
#define TGA_DESCRIPTOR_TOP_FIRST 0x20      /* the first stored row is the top row */

/* ---- Run-length packets: one header byte, then one pixel (run) or count pixels (raw). ---- */
#define TGA_RUN_PACKET 0x80
#define TGA_PACKET_COUNT_MASK 0x7F /* pixels in the packet, less one */
#define TGA_MAX_PACKET_PIXELS 128

/* ---- TGA 2.0 footer: the last 26 bytes of the file. ---- */
#define TGA_FOOTER_BYTES 26
#define TGA_FOOTER_EXTENSION_OFFSET 0 /* 4 bytes: file offset of the extension area, or 0 */
#define TGA_FOOTER_DEVELOPER_OFFSET 4 /* 4 bytes: file offset of the developer area, or 0 */
#define TGA_FOOTER_SIGNATURE_OFFSET 8
#define TGA_FOOTER_SIGNATURE "TRUEVISION-XFILE." /* stored with its terminating NUL */
#define TGA_FOOTER_SIGNATURE_BYTES 18

/* ---- TGA 2.0 extension area: offset of each field from its start. ---- */
#define TGA_EXTENSION_AREA_BYTES 495
#define TGA_EXTENSION_SIZE_OFFSET 0               /* 2 bytes: the area's size, 495 */
#define TGA_EXTENSION_AUTHOR_NAME_OFFSET 2        /* 41 bytes of text */
#define TGA_EXTENSION_AUTHOR_COMMENT_OFFSET 43    /* 4 lines of 81 bytes of text */
#define TGA_EXTENSION_DATE_TIME_OFFSET 367        /* 6 x 2 bytes: month, day, year, h, min, s */
#define TGA_EXTENSION_JOB_NAME_OFFSET 379         /* 41 bytes of text */
#define TGA_EXTENSION_JOB_TIME_OFFSET 420         /* 3 x 2 bytes: hours, minutes, seconds */
#define TGA_EXTENSION_SOFTWARE_ID_OFFSET 426      /* 41 bytes of text */
#define TGA_EXTENSION_SOFTWARE_VERSION_OFFSET 467 /* 2 bytes: version x 100, then 1 letter */
#define TGA_EXTENSION_KEY_COLOR_OFFSET 470        /* 4 bytes */
#define TGA_EXTENSION_PIXEL_ASPECT_OFFSET 474     /* 2 x 2 bytes: numerator, denominator */
#define TGA_EXTENSION_GAMMA_OFFSET 478            /* 2 x 2 bytes: numerator, denominator */
#define TGA_EXTENSION_COLOR_CORRECTION_OFFSET 482 /* 4 bytes: file offset */
#define TGA_EXTENSION_POSTAGE_STAMP_OFFSET 486    /* 4 bytes: file offset */
#define TGA_EXTENSION_SCAN_LINE_OFFSET 490        /* 4 bytes: file offset */
#define TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET 494  /* 1 byte: a TGA_ATTRIBUTES_ value */

#define TGA_EXTENSION_TEXT_BYTES 41
#define TGA_EXTENSION_COMMENT_LINES 4
#define TGA_EXTENSION_COMMENT_LINE_BYTES 81

/* ---- What the attribute bits of a pixel hold, by the extension area. ---- */
#define TGA_ATTRIBUTES_NO_ALPHA 0
#define TGA_ATTRIBUTES_UNDEFINED_IGNORED 1  /* undefined data that may be ignored */
#define TGA_ATTRIBUTES_UNDEFINED_RETAINED 2 /* undefined data that should be kept */
#define TGA_ATTRIBUTES_ALPHA 3
#define TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA 4

/* ---- Little-endian fields. ---- */
static inline uint16_t TgaWord16(const uint8_t* bytes) {
    return (uint16_t)(bytes[0] | (uint16_t)(bytes[1] << 8));
}

static inline uint32_t TgaWord32(const uint8_t* bytes) {
    return (uint32_t)TgaWord16(bytes) | (uint32_t)TgaWord16(bytes + 2) << 16;
}

static inline void TgaPutWord16(uint8_t* bytes, uint16_t value) {
    bytes[0] = (uint8_t)(value & 0xFF);
    bytes[1] = (uint8_t)(value >> 8);
}

/* ---- The header, field by field. ---- */
typedef struct TgaHeader {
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
} TgaHeader;

/* Reads the header from its TGA_HEADER_BYTES file bytes. */
static inline TgaHeader TgaParseHeader(const uint8_t* bytes) {
    TgaHeader header;
    header.IdLength = bytes[TGA_ID_LENGTH_OFFSET];
    header.ColorMapType = bytes[TGA_COLOR_MAP_TYPE_OFFSET];
    header.ImageType = bytes[TGA_IMAGE_TYPE_OFFSET];
    header.FirstEntryIndex = TgaWord16(bytes + TGA_FIRST_ENTRY_INDEX_OFFSET);
    header.ColorMapLength = TgaWord16(bytes + TGA_COLOR_MAP_LENGTH_OFFSET);
    header.ColorMapEntrySize = bytes[TGA_COLOR_MAP_ENTRY_SIZE_OFFSET];
    header.XOrigin = TgaWord16(bytes + TGA_X_ORIGIN_OFFSET);
    header.YOrigin = TgaWord16(bytes + TGA_Y_ORIGIN_OFFSET);
    header.Width = TgaWord16(bytes + TGA_WIDTH_OFFSET);
    header.Height = TgaWord16(bytes + TGA_HEIGHT_OFFSET);
    header.PixelDepth = bytes[TGA_PIXEL_DEPTH_OFFSET];
    header.ImageDescriptor = bytes[TGA_IMAGE_DESCRIPTOR_OFFSET];
    return header;
}

/* Lays the header out as its TGA_HEADER_BYTES file bytes. */
static inline void TgaSerializeHeader(const TgaHeader* header, uint8_t* bytes) {
    bytes[TGA_ID_LENGTH_OFFSET] = header->IdLength;
    bytes[TGA_COLOR_MAP_TYPE_OFFSET] = header->ColorMapType;
    bytes[TGA_IMAGE_TYPE_OFFSET] = header->ImageType;
    TgaPutWord16(bytes + TGA_FIRST_ENTRY_INDEX_OFFSET, header->FirstEntryIndex);
    TgaPutWord16(bytes + TGA_COLOR_MAP_LENGTH_OFFSET, header->ColorMapLength);
    bytes[TGA_COLOR_MAP_ENTRY_SIZE_OFFSET] = header->ColorMapEntrySize;
    TgaPutWord16(bytes + TGA_X_ORIGIN_OFFSET, header->XOrigin);
    TgaPutWord16(bytes + TGA_Y_ORIGIN_OFFSET, header->YOrigin);
    TgaPutWord16(bytes + TGA_WIDTH_OFFSET, header->Width);
    TgaPutWord16(bytes + TGA_HEIGHT_OFFSET, header->Height);
    bytes[TGA_PIXEL_DEPTH_OFFSET] = header->PixelDepth;
    bytes[TGA_IMAGE_DESCRIPTOR_OFFSET] = header->ImageDescriptor;
}

/* ---- Image types and pixel sizes. ---- */
static inline int TgaIsColorMappedType(uint8_t imageType) {
    return imageType == TGA_TYPE_COLOR_MAPPED || imageType == TGA_TYPE_COLOR_MAPPED_RLE;
}

static inline int TgaIsTrueColorType(uint8_t imageType) {
    return imageType == TGA_TYPE_TRUE_COLOR || imageType == TGA_TYPE_TRUE_COLOR_RLE;
}

static inline int TgaIsGreyType(uint8_t imageType) {
    return imageType == TGA_TYPE_GREY || imageType == TGA_TYPE_GREY_RLE;
}

/* The six image types the module reads. */
static inline int TgaIsReadImageType(uint8_t imageType) {
    return TgaIsColorMappedType(imageType) || TgaIsTrueColorType(imageType) ||
           TgaIsGreyType(imageType);
}

/* Of the six image types the module reads, the three from 9 up are run-length encoded. */
static inline int TgaIsRunLengthType(uint8_t imageType) {
    return imageType >= TGA_TYPE_COLOR_MAPPED_RLE;
}

/* Bytes a pixel or a colour-map entry of this many bits takes: 1 to 8 bits
 * give 1, 15 and 16 give 2, and so on. */
static inline uint32_t TgaBytesOfBits(uint32_t bits) {
    return (bits + 7) / 8;
}

/* ---- The colour map. ---- */

/* A colour-mapped image whose ColorMapType is 0 but whose ColorMapLength is
 * not carries its map all the same: writers that leave ColorMapType unset
 * still store the map in front of the pixels. */
static inline int TgaHasColorMap(const TgaHeader* header) {
    return header->ColorMapType == 1 ||
           (TgaIsColorMappedType(header->ImageType) && header->ColorMapLength != 0);
}

/* The bits of each channel of a stored map entry: a third of the entry's
 * bits, at most 8. Entries of 15 and 16 bits have 5, which the module hands
 * on as c x 8 (31 becomes 248). */
static inline uint32_t TgaColorMapChannelBits(uint32_t entryBits) {
    return entryBits / 3 < 8 ? entryBits / 3 : 8;
}

/* The colour-map bytes between the image ID and the pixel data: at most 32
 * bytes times 65535 entries. */
static inline uint32_t TgaColorMapBytes(const TgaHeader* header) {
    return TgaHasColorMap(header)
               ? (uint32_t)header->ColorMapLength * TgaBytesOfBits(header->ColorMapEntrySize)
               : 0;
}

/* A stored map the module reads must fit a palette: at most PALETTE_CAPACITY
 * entries in at most the bytes of PALETTE_CAPACITY palette entries. A larger
 * map in a file of 8 bits or fewer is RESULT_BAD_FORMAT. */
#define TGA_MOST_READ_MAP_BYTES (PALETTE_CAPACITY * 4)
static inline int TgaColorMapFitsPalette(const TgaHeader* header) {
    return header->ColorMapLength <= PALETTE_CAPACITY &&
           TgaColorMapBytes(header) <= TGA_MOST_READ_MAP_BYTES;
}

/* ---- Headers the module refuses. ---- */

/* What makes fltInfo and fltLoad refuse a header with RESULT_BAD_FORMAT, in
 * the order they look; TGA_HEADER_SOUND when nothing does. */
typedef enum TgaHeaderFault {
    TGA_HEADER_SOUND = 0,
    TGA_FAULT_COLOR_MAP_TYPE, /* ColorMapType above 1 */
    TGA_FAULT_IMAGE_TYPE,     /* not one of the six image types read */
    TGA_FAULT_MAPPED_DEPTH,   /* colour-mapped pixels of other than 8 bits */
    TGA_FAULT_NO_COLOR_MAP    /* a colour-mapped image without a colour map */
} TgaHeaderFault;

static inline TgaHeaderFault TgaFindHeaderFault(const TgaHeader* header) {
    const uint8_t type = header->ImageType;
    if (header->ColorMapType > 1) return TGA_FAULT_COLOR_MAP_TYPE;
    if (!TgaIsReadImageType(type)) return TGA_FAULT_IMAGE_TYPE;
    if (!TgaIsColorMappedType(type)) return TGA_HEADER_SOUND;
    if (header->PixelDepth != 8) return TGA_FAULT_MAPPED_DEPTH;
    return TgaHasColorMap(header) ? TGA_HEADER_SOUND : TGA_FAULT_NO_COLOR_MAP;
}

/* The widest row fltInfo describes at each depth it describes, at most
 * 64000 bytes; 0 for every other depth. fltInfo refuses other depths and
 * wider rows with RESULT_FAILURE, though fltLoad reads them. */
static inline uint32_t TgaInfoWidestRow(uint32_t pixelDepth) {
    switch (pixelDepth) {
        case 8: return 64000;
        case 16: return 32000;
        case 24: return 20000;
        case 32: return 16000;
        default: return 0;
    }
}

static inline int TgaInfoDescribes(const TgaHeader* header) {
    const uint32_t widest = TgaInfoWidestRow(header->PixelDepth);
    return widest != 0 && header->Width <= widest;
}

/* ---- Views: where the stored rows and pixels lie in the picture. ---- */

/* The VIEW_ value of the origin bits of ImageDescriptor; its other bits are ignored. */
static inline int32_t TgaViewOfDescriptor(uint8_t imageDescriptor) {
    const int topFirst = (imageDescriptor & TGA_DESCRIPTOR_TOP_FIRST) != 0;
    const int rightToLeft = (imageDescriptor & TGA_DESCRIPTOR_RIGHT_TO_LEFT) != 0;
    if (topFirst) return rightToLeft ? VIEW_TOP_RIGHT : VIEW_TOP_LEFT;
    return rightToLeft ? VIEW_BOTTOM_RIGHT : VIEW_BOTTOM_LEFT;
}

/* The first stored row is the picture's top row. */
static inline int TgaViewIsTopFirst(int32_t view) {
    return view == VIEW_TOP_LEFT || view == VIEW_TOP_RIGHT;
}

/* Each row stores its pixels from the right edge of the picture. */
static inline int TgaViewIsRightToLeft(int32_t view) {
    return view == VIEW_TOP_RIGHT || view == VIEW_BOTTOM_RIGHT;
}

/* The picture row, counted from the top, that stored row storedRow of
 * height rows shows. */
static inline int32_t TgaPictureRowOf(int32_t storedRow, int32_t height, int32_t view) {
    return TgaViewIsTopFirst(view) ? storedRow : height - 1 - storedRow;
}

/* ---- Bands: the rows fltLoad delivers of an uncompressed file. ---- */

/* The stored row that a band of rowCount rows at FirstRow starts at: a
 * bottom-left file counts its bands from the end of its stored rows, which
 * is from the top of the picture, every other file from its first stored
 * row. The rule is its own inverse: given the band's first stored row it
 * gives the FirstRow. In 64 bits, so that no FirstRow or RowCount wraps. */
static inline int64_t TgaBandStoredStart(int32_t view, int32_t height, int64_t firstRow,
                                         int64_t rowCount) {
    return view == VIEW_BOTTOM_LEFT ? height - rowCount - firstRow : firstRow;
}

/* The first stored row of picture rows top to top + count - 1, counted from the top. */
static inline int64_t TgaStoredStartOfPictureRows(int32_t view, int32_t height, int32_t top,
                                                  int32_t count) {
    return TgaViewIsTopFirst(view) ? top : (int64_t)height - top - count;
}

/* The FirstRow that has fltLoad deliver picture rows top to top + count - 1. */
static inline int32_t TgaBandFirstRowOf(int32_t view, int32_t height, int32_t top, int32_t count) {
    return (int32_t)TgaBandStoredStart(
        view, height, TgaStoredStartOfPictureRows(view, height, top, count), count);
}

#endif /* TGAFILTER_TGA_FORMAT_H */
