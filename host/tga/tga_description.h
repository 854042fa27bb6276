// What the host knows of a TGA file before it loads it: fltInfo's answer, or
// why fltInfo refused, the facts the file states about itself, and the pixel
// layout the host will use, taken from the header where fltInfo refused.
#ifndef TGAHOST_TGA_DESCRIPTION_H
#define TGAHOST_TGA_DESCRIPTION_H

#include <cstdint>
#include <string>

#include <tgafilter/records.h>

#include "host/module/filter_module.h"
#include "host/tga/tga_alpha.h"
#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_row_decoding.h"

namespace tgahost {

struct TgaDescription {
    int32_t infoResult = RESULT_FAILURE;  // what fltInfo returned; RESULT_FAILURE when not called
    FileInfo info{};                      // as fltInfo filled it, when it succeeded
    std::string refusal;                  // why fltInfo refused, in plain words: data about
                                          // the file, not a failure of the call

    TgaFileFacts facts;  // when the header could be read

    // The picture the host makes of the file: fltInfo's width, height, depth
    // and view, or the header's where fltInfo refused.
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    bool runLength = false;
    bool showable = false;    // the host can interpret the pixels
    std::string unshowable;   // otherwise, why not
    TgaPixelLayout layout{};  // its view always, the rest when showable
    // What the caller's choice makes of the byte beside the colour.
    TgaAlpha alpha = TgaAlpha::None;
};

// Describes the file through the host's routines. Success once the file is
// open and its header read, whatever fltInfo said of it; RESULT_OPEN_FAILED
// or RESULT_READ_FAILED otherwise. alpha is the caller's choice for the byte
// beside the colour; description.alpha is what it makes of this file.
HostStatus DescribeTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                       TgaDescription& description, TgaAlphaChoice alpha = TgaAlphaChoice::Auto);

// Where the pixel data starts: behind the header, the image ID and the
// colour map the module skips or reads.
uint64_t TgaPixelDataOffset(const TgaHeader& header);

// What keeps the host from decoding a described file, and the result a load
// gives for it: the module refuses the header, the host cannot interpret the
// pixels, or the file ends before its image ID or pixel data do. Success
// when nothing does.
HostStatus DecodeObstacleOf(const TgaDescription& description);

// The least a file with this header holds when its pixel data is all there:
// exactly for uncompressed files, and for run-length files the size of
// packets of 128 pixels each.
uint64_t LeastTgaFileBytes(const TgaHeader& header);

// Words for an image type: "grey", "run-length true colour", "unknown".
std::string TgaImageTypeName(uint8_t imageType);

}  // namespace tgahost

#endif  // TGAHOST_TGA_DESCRIPTION_H
