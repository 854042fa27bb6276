/*
 * Gets a picture in two passes: DescribeTga asks the module for size, depth and view and reads two
 * header bytes itself, then LoadTga sizes the image and starts the load. The module calls
 * deliverRow with single rows, and each is converted straight into its place in the image. A
 * LoadTarget on LoadTga's stack links the two sides, and its bitmap's address is also the key of
 * the stored palette.
 */
#include "host/tga_loader.h"

#include "host/host_files.h"
#include "host/imgkernel/imgkernel_controls.h"

namespace {

// Header fields fltInfo does not report, read by name at their offsets.
constexpr int32_t kHeaderBytes = 18;
constexpr int32_t kImageTypeOffset = 2;
constexpr int32_t kImageDescriptorOffset = 17;
constexpr uint8_t kGreyImage = 3;
constexpr uint8_t kGreyRunLengthImage = 11;
// The low four bits count the attribute bits; the bits above them are cut off. 0x28 gives 8, so
// alpha is declared, while 0x20 gives 0.
constexpr uint8_t kAttributeBitsMask = 0x0F;

// Uncompressed files are read 64 KiB at a time; the module keeps run-length
// reads between 2 and 8 KiB whatever is asked.
constexpr uint32_t kReadBufferBytes = 64 * 1024;

struct LoadTarget {
    BitmapDescriptor bitmap{};
    TgaPixelLayout layout{};
    // Starts zeroed because ImgLastPalette copies just the entries that were stored, and none when
    // it finds no palette. Indices beyond those decode as opaque black.
    PaletteEntry palette[PALETTE_CAPACITY]{};
    RgbaImage* image = nullptr;
};

// The palette and view are set before the first row arrives.
void takeLoadedSettings(LoadTarget& target, BitmapDescriptor& bitmap) {
    target.layout.view = bitmap.ViewPerspective;
    if (target.layout.bitsPerPixel == 8) ImgLastPalette(&bitmap, target.palette);
}

int32_t FLTAPI deliverRow(uintptr_t callbackParam, BitmapDescriptor* bitmap, const uint8_t* row,
                          uint32_t flags, int32_t rowNumber, int32_t rowCount,
                          uintptr_t /*userData*/) {
    LoadTarget& target = *reinterpret_cast<LoadTarget*>(callbackParam);
    RgbaImage& image = *target.image;
    // Checked before anything is written, since rowNumber decides where in the image the row
    // lands.
    if (bitmap != &target.bitmap || rowCount != 1 || rowNumber < 0 || rowNumber >= image.height) {
        return RESULT_FAILURE;
    }
    // Must come before the conversion below, which already needs the palette and the final view
    // for this first row.
    if (flags & ROW_FIRST) takeLoadedSettings(target, *bitmap);
    const int32_t y = PictureRowOf(rowNumber, image.height, target.layout.view);
    FileRowToRgba(row, image.width, target.layout, target.palette, image.Row(y));
    return RESULT_SUCCESS;
}

}  // namespace

int32_t DescribeTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                    TgaDescription& description) {
    const HostFile file(host, path);
    if (!file.IsOpen()) return RESULT_OPEN_FAILED;
    InfoRequest request{};
    request.FileHandle = file.Handle();
    request.Info = &description.info;
    request.HostContext = &host;
    const int32_t result = module.Info(&request);
    if (result != RESULT_SUCCESS) return result;

    uint8_t header[kHeaderBytes];
    if (!file.ReadAt(0, header, sizeof header)) return RESULT_READ_FAILED;
    const uint8_t imageType = header[kImageTypeOffset];
    const uint8_t attributeBits = header[kImageDescriptorOffset] & kAttributeBitsMask;
    // Type 11 with 16 bits and descriptor 0x28 gives a grey layout with alpha. The layout is
    // assigned last, so a failed call leaves it as it was.
    description.layout = TgaPixelLayout{description.info.BitsPerPixel,
                                        imageType == kGreyImage || imageType == kGreyRunLengthImage,
                                        attributeBits != 0, description.info.ViewPerspective};
    return RESULT_SUCCESS;
}

int32_t LoadTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                RgbaImage& image) {
    TgaDescription description;
    const int32_t described = DescribeTga(module, host, path, description);
    if (described != RESULT_SUCCESS) return described;
    const FileInfo& info = description.info;
    // The image needs its full size before the load, because deliverRow checks against its height
    // and writes into its rows.
    if (!ResizeRgbaImage(image, info.Width, info.Height)) return RESULT_NO_MEMORY;

    LoadTarget target;
    target.bitmap.Width = info.Width;
    target.bitmap.Height = info.Height;
    target.bitmap.BitsPerPixel = info.BitsPerPixel;
    target.layout = description.layout;
    target.image = &image;
    // A palette stored for an earlier bitmap at this address must not be taken.
    ImgForgetPalette(&target.bitmap);

    LoadRequest request{};
    request.FileName = path.c_str();
    request.Bitmap = &target.bitmap;
    request.RowCallback = deliverRow;
    request.BufferSize = kReadBufferBytes;
    request.FirstRow = 0;
    request.RowCount = info.Height;
    request.CallbackParam = reinterpret_cast<uintptr_t>(&target);
    request.HostContext = &host;
    const int32_t result = module.Load(&request);
    // Done after failure too: the palette store is keyed by address and would otherwise keep an
    // entry for a bitmap that ends with this call.
    ImgForgetPalette(&target.bitmap);
    // Rows delivered before the failure are dropped, so the caller gets an empty image and not a
    // partly filled one.
    if (result != RESULT_SUCCESS) image = RgbaImage{};
    return result;
}
