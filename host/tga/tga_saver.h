// Writes RGBA pictures as TGA files through the module's fltSave, acting as
// the host that prepares the bitmap and hands out its rows.
#ifndef TGAHOST_TGA_SAVER_H
#define TGAHOST_TGA_SAVER_H

#include <cstdint>
#include <string>

#include <tgafilter/records.h>
#include "host/module/filter_module.h"
#include "host/picture/indexed_image.h"
#include "host/picture/rgba_image.h"

// Where the file's first stored row and pixel lie.
enum class TgaOrigin { BottomLeft, TopLeft, BottomRight, TopRight };

// Picks the depth by the picture: 32 bits when any alpha is below 255, else 24.
constexpr int32_t kDepthByAlpha = 0;

struct TgaSaveOptions {
    int32_t bitsPerPixel = kDepthByAlpha;  // 8, 16, 24, 32 or kDepthByAlpha
    bool runLength = false;
    TgaOrigin origin = TgaOrigin::BottomLeft;
    Quantizer quantize = nullptr;  // makes the palette of 8-bit output
};

struct TgaSaveOutcome {
    int32_t result = RESULT_FAILURE;  // fltSave's result, or the host's
    int32_t bitsPerPixel = 0;         // the depth asked of fltSave
    std::string message;              // on failure, what went wrong in plain words
    std::string warning;              // one line when alpha was dropped, else empty
};

// Saves through the host's routines to name. 8-bit output without a
// quantizer, or with one that fails, ends the save in PrepareBitmap with
// RESULT_FAILURE; a picture whose prepared rows do not fit in memory with
// RESULT_NO_MEMORY.
TgaSaveOutcome SaveTga(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                       const std::string& name, const TgaSaveOptions& options);

// Saves to a real file: writes a temporary file beside path and renames it
// into place on success. On any failure the temporary file is removed and an
// existing file at path is left exactly as it was.
TgaSaveOutcome SaveTgaFile(const FilterModule& module, const RgbaImage& image,
                           const std::string& path, const TgaSaveOptions& options);

#endif  // TGAHOST_TGA_SAVER_H
