/* Facts of the TGA file format, shared by the module and the hosts that read
 * its files: where the header fields lie, the image types, the descriptor
 * bits, the run-length packet layout, and the TGA 2.0 footer and extension
 * area that may follow the pixel data. Multi-byte fields are little-endian.
 * The header compiles as C and as C++.
 *
 * A file is: header, image ID (IdLength bytes), colour map (when ColorMapType
 * is 1), pixel data, and optionally an extension area, a developer area and a
 * footer. The module reads nothing behind the pixel data; a host may. */
#ifndef TGAFILTER_TGA_FORMAT_H
#define TGAFILTER_TGA_FORMAT_H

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
#define TGA_EXTENSION_SIZE_OFFSET 0              /* 2 bytes: the area's size, 495 */
#define TGA_EXTENSION_AUTHOR_NAME_OFFSET 2       /* 41 bytes of text */
#define TGA_EXTENSION_AUTHOR_COMMENT_OFFSET 43   /* 4 lines of 81 bytes of text */
#define TGA_EXTENSION_DATE_TIME_OFFSET 367       /* 6 x 2 bytes: month, day, year, hour, minute, second */
#define TGA_EXTENSION_JOB_NAME_OFFSET 379        /* 41 bytes of text */
#define TGA_EXTENSION_JOB_TIME_OFFSET 420        /* 3 x 2 bytes: hours, minutes, seconds */
#define TGA_EXTENSION_SOFTWARE_ID_OFFSET 426     /* 41 bytes of text */
#define TGA_EXTENSION_SOFTWARE_VERSION_OFFSET 467 /* 2 bytes: version x 100, then 1 letter */
#define TGA_EXTENSION_KEY_COLOR_OFFSET 470       /* 4 bytes */
#define TGA_EXTENSION_PIXEL_ASPECT_OFFSET 474    /* 2 x 2 bytes: numerator, denominator */
#define TGA_EXTENSION_GAMMA_OFFSET 478           /* 2 x 2 bytes: numerator, denominator */
#define TGA_EXTENSION_COLOR_CORRECTION_OFFSET 482 /* 4 bytes: file offset */
#define TGA_EXTENSION_POSTAGE_STAMP_OFFSET 486   /* 4 bytes: file offset */
#define TGA_EXTENSION_SCAN_LINE_OFFSET 490       /* 4 bytes: file offset */
#define TGA_EXTENSION_ATTRIBUTES_TYPE_OFFSET 494 /* 1 byte: a TGA_ATTRIBUTES_ value */

#define TGA_EXTENSION_TEXT_BYTES 41
#define TGA_EXTENSION_COMMENT_LINES 4
#define TGA_EXTENSION_COMMENT_LINE_BYTES 81

/* ---- What the attribute bits of a pixel hold, by the extension area. ---- */
#define TGA_ATTRIBUTES_NO_ALPHA 0
#define TGA_ATTRIBUTES_UNDEFINED_IGNORED 1  /* undefined data that may be ignored */
#define TGA_ATTRIBUTES_UNDEFINED_RETAINED 2 /* undefined data that should be kept */
#define TGA_ATTRIBUTES_ALPHA 3
#define TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA 4

#endif /* TGAFILTER_TGA_FORMAT_H */
