// Files that are plainly not TGA: other picture and document formats recognised by
// their first bytes. None of these starts is a TGA header a reader accepts
// (each gives a colour-map type above 1), so a TGA file is never taken for one.
#ifndef TGAHOST_FOREIGN_FORMATS_H
#define TGAHOST_FOREIGN_FORMATS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <tgafilter/records.h>

#include "host/status/host_status.h"

namespace tgahost {

// "PNG", "JPEG", "GIF", "BMP", "ZIP" or "PDF" for bytes that start so; ""
// for any other start.
std::string ForeignFormatOf(const uint8_t* start, std::size_t count);

// The same for the first bytes of the file name, read through the context's
// routines; "" when it cannot be read.
std::string ForeignFormatOfFile(const ThreadContext& context, const std::string& name);

// RESULT_BAD_FORMAT, "a PNG file, not TGA", for such a file where only TGA
// files are read; nothing for ForeignFormatOf's "".
std::optional<HostStatus> NotTgaFailure(const std::string& format);
// The same where PNG, JPEG and TGA files are read: "a GIF file, not PNG, JPEG
// or TGA"; nothing for "PNG" and "JPEG" either.
std::optional<HostStatus> NotPngJpegOrTgaFailure(const std::string& format);

}  // namespace tgahost

#endif  // TGAHOST_FOREIGN_FORMATS_H
