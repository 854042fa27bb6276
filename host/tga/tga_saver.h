// Writes pictures as TGA files through the module's fltSave, acting as the
// host that prepares the bitmap and hands out its rows: RGBA or RGB rows, or
// indices into a palette of the caller's, wherever the rows lie.
#ifndef TGAHOST_TGA_SAVER_H
#define TGAHOST_TGA_SAVER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "host/files/replacement_file.h"
#include "host/module/filter_module.h"
#include "host/picture/grey_ramp.h"
#include "host/picture/indexed_image.h"
#include "host/picture/packed_picture.h"
#include "host/picture/picture_rows.h"
#include "host/picture/rgba_image.h"
#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_origin.h"

namespace tgahost {

// Picks the depth by the picture: 32 bits when any alpha is below 255, else
// 8 (the grey ramp) when every pixel is grey, else 24; 8 for indices.
constexpr int32_t kDepthByAlpha = 0;

struct TgaSaveOptions {
    int32_t bitsPerPixel = kDepthByAlpha;  // 8, 16, 24, 32 or kDepthByAlpha
    // A grey file (image type 3 or 11) of a grey picture: 8 bits its grey,
    // 16 bits its grey and alpha; by alpha, 16 when any is below 255, else 8.
    bool grey = false;
    bool runLength = false;
    TgaOrigin origin = TgaOrigin::BottomLeft;
    // Makes the palette of 8-bit output of a picture that is not grey; grey
    // pictures take the grey ramp.
    Quantizer quantize = nullptr;
    std::vector<uint8_t> imageId;  // at most 255 bytes, written behind the header
    // When set, written behind the pixel data as a TGA 2.0 extension area,
    // then the footer; the saver sets its attributes type (3 for a picture
    // with alpha saved at 32 bits or as 16-bit grey, else 0).
    std::optional<TgaExtensionArea> extension;
    Durability durability = Durability::Synced;      // of a file replaced on disk
    ExistingFile existing = ExistingFile::Replaced;  // a file there already, replaced or kept
};

// A picture to save: rows of 4 bytes (RGBA), 3 (RGB) or 1 (indices into
// palette, 256 entries, which 8-bit output takes as its colour map as it is).
struct TgaSavePicture {
    ConstPictureRows rows;
    const PaletteEntry* palette = nullptr;
};

inline TgaSavePicture TgaSavePictureOf(const RgbaImage& image) {
    return TgaSavePicture{RowsOf(image)};
}
// Grey levels are indices into the grey ramp: a grey picture's 8-bit file
// is the same either way.
inline TgaSavePicture TgaSavePictureOf(const PackedPicture& picture) {
    return TgaSavePicture{RowsOf(picture), picture.pixelBytes == kGreyBytes ? GreyRamp() : nullptr};
}

struct TgaSaveOutcome {
    HostStatus status;         // fltSave's result or the host's, and why
    int32_t bitsPerPixel = 0;  // the depth asked of fltSave
    std::string warning;       // one line when alpha was dropped, else empty
};

// Saves through the host's routines to name. 32-bit and 16-bit grey files
// declare 8 attribute bits, which the module leaves 0, so that readers that
// follow them keep the alpha. A grey file of a picture that is not grey, or
// at a depth other than 8 or 16, is refused with RESULT_BAD_PARAMETER
// before anything is written. 8-bit output of a colour picture without a
// quantizer, or with one that fails, ends the save in PrepareBitmap with
// RESULT_FAILURE; a picture whose prepared rows or palette do not fit in
// memory with RESULT_NO_MEMORY.
TgaSaveOutcome SaveTga(const FilterModule& module, ThreadContext& host,
                       const TgaSavePicture& picture, const std::string& name,
                       const TgaSaveOptions& options);
TgaSaveOutcome SaveTga(const FilterModule& module, ThreadContext& host, const RgbaImage& image,
                       const std::string& name, const TgaSaveOptions& options);

// Saves to a real file: writes a temporary file beside path and renames it
// into place on success. On any failure the temporary file is removed and an
// existing file at path is left exactly as it was.
TgaSaveOutcome SaveTgaFile(const FilterModule& module, const TgaSavePicture& picture,
                           const std::string& path, const TgaSaveOptions& options);
TgaSaveOutcome SaveTgaFile(const FilterModule& module, const RgbaImage& image,
                           const std::string& path, const TgaSaveOptions& options);

}  // namespace tgahost

#endif  // TGAHOST_TGA_SAVER_H
