// PNG files as RGBA pictures, through libpng on POSIX systems and through
// the Windows Imaging Component (WIC) on Windows.
//
// Reading takes every PNG colour type: grey, grey and alpha, palette (with
// its tRNS transparency), RGB and RGBA, at any bit depth. 16-bit samples
// become 8-bit as v / 257 rounded, with no gamma conversion. Writing uses the
// smallest colour type that holds the picture exactly: grey, grey and alpha,
// RGB or RGBA, 8 bits per sample, each row filtered by the filter that suits
// it and deflated in bands, on as many threads as the options give
// (png_image_data.h).
// WIC's encoder is given RGB or RGBA only, and chooses its own compression.
#ifndef TGAHOST_PNG_FILE_H
#define TGAHOST_PNG_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/files/replacement_file.h"
#include "host/picture/packed_picture.h"
#include "host/picture/rgba_image.h"
#include "host/png/png_notes.h"
#include "host/status/host_status.h"

namespace tgahost {

// The default level: each band deflated by runs of equal bytes, zlib's
// fastest search, a short lazy search or, on patterns, zlib's default one,
// whichever suits a sample of its rows (png_image_data.cpp); several times
// faster than a full search and within a few per cent of its size on
// filtered rows.
constexpr int kRunMatchingLevel = 1;

// What the build's writer does beyond RGB and RGBA at its own level, and
// whether its reader gives packed pictures fewer bytes a pixel than RGBA.
#ifdef _WIN32
constexpr bool kPngWriterHasGrey = false;
constexpr bool kPngWriterTakesLevel = false;
constexpr bool kPngReaderPacks = false;
#else
constexpr bool kPngWriterHasGrey = true;
constexpr bool kPngWriterTakesLevel = true;
constexpr bool kPngReaderPacks = true;
#endif

struct PngWriteOptions {
    int zlibLevel = kRunMatchingLevel;  // 0 (stored), 1 (by band), 2 to 9 (longer searches)
    unsigned threads = 1;               // bands of rows deflated at once
    Durability durability = Durability::Synced;      // of a file replaced on disk
    ExistingFile existing = ExistingFile::Replaced;  // a file there already, replaced or kept
    PngNotes notes;                                  // what the file says of its picture
};

// Each reads a whole PNG into image; on failure image is empty and the
// status says why: RESULT_OPEN_FAILED when the file cannot be opened,
// RESULT_READ_FAILED when it cannot be read or ends early, RESULT_BAD_FORMAT
// for data that is not a PNG picture, RESULT_NO_MEMORY for a picture above
// maxPictureBytes of RGBA (refused before it is allocated) or beyond memory.
// notes, when given, gets what the file says of its picture.
HostStatus ReadPngFile(const std::string& path, RgbaImage& image,
                       uint64_t maxPictureBytes = kMaxRgbaImageBytes, PngNotes* notes = nullptr);
HostStatus ReadPngStream(std::FILE* stream, RgbaImage& image,
                         uint64_t maxPictureBytes = kMaxRgbaImageBytes, PngNotes* notes = nullptr);
HostStatus ReadPngBytes(const uint8_t* bytes, std::size_t size, RgbaImage& image,
                        uint64_t maxPictureBytes = kMaxRgbaImageBytes, PngNotes* notes = nullptr);
// The same into as few bytes a pixel as the file's colours take
// (packed_picture.h): grey without transparency as grey levels, colour
// without transparency as RGB, the rest as RGBA; the limit is still of
// RGBA. WIC's reader gives RGBA always (kPngReaderPacks).
HostStatus ReadPngFile(const std::string& path, PackedPicture& picture,
                       uint64_t maxPictureBytes = kMaxRgbaImageBytes, PngNotes* notes = nullptr);
HostStatus ReadPngStream(std::FILE* stream, PackedPicture& picture,
                         uint64_t maxPictureBytes = kMaxRgbaImageBytes, PngNotes* notes = nullptr);
HostStatus ReadPngBytes(const uint8_t* bytes, std::size_t size, PackedPicture& picture,
                        uint64_t maxPictureBytes = kMaxRgbaImageBytes, PngNotes* notes = nullptr);

// Writes image to path through a temporary file beside it, renamed into
// place once complete: on failure an existing file stays as it was.
// RESULT_BAD_PARAMETER for a picture without pixels, RESULT_CREATE_FAILED
// when there is nowhere to write, RESULT_WRITE_FAILED when a write fails,
// RESULT_NO_MEMORY when memory runs out. leftOut, when given, gets the
// notes of options the build's writer could not write (WIC may lack a
// metadata writer for some; libpng writes them all).
HostStatus WritePngFile(const std::string& path, const RgbaImage& image,
                        const PngWriteOptions& options, PngNotesLeftOut* leftOut = nullptr);
// Writes image to an open stream, which stays open.
HostStatus WritePngStream(std::FILE* stream, const RgbaImage& image, const PngWriteOptions& options,
                          PngNotesLeftOut* leftOut = nullptr);

}  // namespace tgahost

#endif  // TGAHOST_PNG_FILE_H
