// The TGA 2.0 extension area and footer as the host writes them behind a
// saved file's pixel data: the same fields, at the same offsets, that the
// host reads back (ReadTgaFileFacts).
#ifndef TGAHOST_TGA_EXTENSION_WRITER_H
#define TGAHOST_TGA_EXTENSION_WRITER_H

#include <cstdint>
#include <ctime>
#include <vector>

#include "host/tga/tga_file_facts.h"

namespace tgahost {

// The 495 bytes of area. Texts longer than their field are cut to it (40
// bytes, comment lines 80), the comment takes its first four lines, and an
// attributes type that area does not give is written as 0.
std::vector<uint8_t> TgaExtensionAreaBytes(const TgaExtensionArea& area);

// The 26 bytes of the footer, ending in the signature.
std::vector<uint8_t> TgaFooterBytes(const TgaFooter& footer);

// A time as the extension area stores it: the local calendar date and time.
TgaDateTime TgaDateTimeOf(std::time_t time);

}  // namespace tgahost

#endif  // TGAHOST_TGA_EXTENSION_WRITER_H
