// Reads TGA files through the module into RGBA pictures, the way an imaging
// host does: fltInfo to describe the file, fltLoad to have its rows.
#ifndef TGAHOST_TGA_LOADER_H
#define TGAHOST_TGA_LOADER_H

#include <cstdint>
#include <string>

#include "filter/records.h"
#include "host/filter_module.h"
#include "host/rgba_image.h"
#include "host/tga_row_decoding.h"

struct TgaDescription {
    FileInfo info{};         // as fltInfo filled it
    TgaPixelLayout layout{}; // what the rows will hold
};

// Has fltInfo describe the file, then reads from the header what the module
// does not report. The module's result, or RESULT_OPEN_FAILED when the host
// cannot open the file and RESULT_READ_FAILED when it cannot read the header.
int32_t DescribeTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                    TgaDescription& description);

// Describes and loads the file into image. RESULT_SUCCESS, the module's
// result, or RESULT_NO_MEMORY when the picture does not fit in memory.
int32_t LoadTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                RgbaImage& image);

#endif  // TGAHOST_TGA_LOADER_H
