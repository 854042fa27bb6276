// Writes RGBA pictures as TGA files through the module's fltSave, acting as
// the host that prepares the bitmap and hands out its rows.
#ifndef TGAHOST_TGA_SAVER_H
#define TGAHOST_TGA_SAVER_H

#include <cstdint>
#include <string>

#include "filter/records.h"
#include "host/filter_module.h"
#include "host/indexed_image.h"
#include "host/rgba_image.h"

struct TgaSaveOptions {
    int32_t bitsPerPixel = 24;     // 8, 16, 24 or 32
    bool runLength = false;
    Quantizer quantize = nullptr;  // makes the palette of 8-bit output
};

// fltSave's result. 8-bit output without a quantizer, or one that fails,
// ends the save in PrepareBitmap with RESULT_FAILURE; a picture whose
// prepared rows do not fit in memory with RESULT_NO_MEMORY.
int32_t SaveTga(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                const std::string& path, const TgaSaveOptions& options);

#endif  // TGAHOST_TGA_SAVER_H
