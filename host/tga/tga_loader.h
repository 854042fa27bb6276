// Reads TGA files through the module into RGBA pictures, the way an imaging
// host does: fltInfo to describe the file, fltLoad to have its rows. Every
// file fltLoad reads is decoded, also where fltInfo refuses it (15-bit pixels,
// rows wider than its limits); the pixel layout then comes from the header.
#ifndef TGAHOST_TGA_LOADER_H
#define TGAHOST_TGA_LOADER_H

#include <cstdint>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/module/filter_module.h"
#include "host/picture/rgba_image.h"
#include "host/tga/tga_description.h"

namespace tgahost {

constexpr int32_t kAllRows = -1;

struct TgaLoadOptions {
    // The band of picture rows to load, counted from the top; kAllRows for
    // the whole picture. Handed to fltLoad as FirstRow and RowCount; the
    // module honours bands for uncompressed files only, so for run-length
    // files the band is cut from the whole picture.
    int32_t firstRow = 0;
    int32_t rowCount = kAllRows;
    uint64_t maxPictureBytes = kMaxRgbaImageBytes;  // the largest RGBA picture taken on
    // How the byte beside the colour is taken (host/tga/tga_alpha.h); a
    // choice that shows opaque what auto would show as alpha warns of it.
    TgaAlphaChoice alpha = TgaAlphaChoice::Auto;
    // The threads an uncompressed file's rows may be loaded on, in bands
    // (host/tga/tga_row_bands.h); run-length files load on one. The host's
    // routines must then serve several threads at once, as files on disk do.
    unsigned threads = 1;
};

struct TgaLoadOutcome {
    HostStatus status;                  // the module's result or the host's, and why
    std::vector<std::string> warnings;  // what the picture is not quite, one line each
    bool bandCutFromWhole = false;      // a band of a run-length file, decoded whole
    uint64_t pictureBytes = 0;          // the RGBA bytes the host allocated
    TgaFileFacts facts;                 // what the file says about itself, once its header was read
};

// The fltLoad request for stored rows firstRow to firstRow + rowCount - 1 of
// path into bitmap, each handed to callback with param, through host's
// routines; uncompressed files are read 64 KiB at a time.
LoadRequest TgaRowsRequest(const std::string& path, BitmapDescriptor& bitmap,
                           RowCallbackRoutine callback, uintptr_t param, ThreadContext& host,
                           int32_t firstRow, int32_t rowCount);

// Describes and loads the file into image; image is empty unless the status
// is a success. The host's own refusals: RESULT_BAD_FORMAT for pixels it
// cannot interpret, RESULT_READ_FAILED for a file too short for the pixel data
// its header declares (refused before anything is allocated),
// RESULT_NO_MEMORY for a picture above the limit and RESULT_BAD_PARAMETER for
// a band outside the picture.
TgaLoadOutcome LoadTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                       RgbaImage& image, const TgaLoadOptions& options = {});

}  // namespace tgahost

#endif  // TGAHOST_TGA_LOADER_H
