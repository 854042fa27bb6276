// The palette of 8-bit output on Windows: the Windows Imaging Component's
// palette of the picture, and its conversion to indices without dithering.
// WIC's palette of a picture is a median cut, which moves colours even when
// there are few of them, so a picture of at most 256 colours gets exactly
// those colours as its palette.
#include <unordered_set>
#include <vector>

#include "host/picture/rgba_image.h"
#include "host/png/palette_quantizer.h"
#include "host/png/wic_factory.h"

namespace tgahost {

namespace {

// The picture's colours when there are at most a palette's worth of them.
bool fewColours(const std::vector<BYTE>& rgba, std::vector<WICColor>& colours) {
    std::unordered_set<WICColor> seen;
    for (std::size_t i = 0; i < rgba.size(); i += kRgbaBytes) {
        const WICColor colour = 0xFF000000u | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
        if (seen.insert(colour).second && seen.size() > PALETTE_CAPACITY) return false;
    }
    colours.assign(seen.begin(), seen.end());
    return true;
}

HRESULT makePalette(IWICBitmap* bitmap, const std::vector<BYTE>& rgba, IWICPalette* palette) {
    std::vector<WICColor> colours;
    if (!fewColours(rgba, colours))
        return palette->InitializeFromBitmap(bitmap, PALETTE_CAPACITY, FALSE);
    return palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()));
}

}  // namespace

bool QuantizeToPalette(const ConstPictureRows& rows, IndexedImage& indexed) {
    if (rows.Width() == 0 || rows.Height() == 0) {
        indexed.indices.clear();
        return true;
    }
    const WicFactory factory;
    if (!factory.Status().Ok()) return false;
    // The colour map written has no alpha, so the palette is made for opaque pixels.
    const auto stride = static_cast<UINT>(rows.Width() * kRgbaBytes);
    const UINT size = stride * static_cast<UINT>(rows.Height());
    std::vector<BYTE> opaque = OpaqueRgbaOf(rows);

    ComPtr<IWICBitmap> bitmap;
    ComPtr<IWICPalette> palette;
    ComPtr<IWICFormatConverter> converter;
    HRESULT result =
        factory->CreateBitmapFromMemory(rows.Width(), rows.Height(), GUID_WICPixelFormat32bppRGBA,
                                        stride, size, opaque.data(), &bitmap);
    if (SUCCEEDED(result)) result = factory->CreatePalette(&palette);
    if (SUCCEEDED(result)) result = makePalette(bitmap.Get(), opaque, palette.Get());
    if (SUCCEEDED(result)) result = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(result)) {
        result = converter->Initialize(bitmap.Get(), GUID_WICPixelFormat8bppIndexed,
                                       WICBitmapDitherTypeNone, palette.Get(), 0,
                                       WICBitmapPaletteTypeCustom);
    }
    indexed.indices.assign(opaque.size() / kRgbaBytes, 0);
    if (SUCCEEDED(result)) {
        result = converter->CopyPixels(nullptr, static_cast<UINT>(rows.Width()),
                                       static_cast<UINT>(indexed.indices.size()),
                                       indexed.indices.data());
    }
    WICColor colours[PALETTE_CAPACITY]{};
    UINT count = 0;
    if (SUCCEEDED(result)) result = palette->GetColors(PALETTE_CAPACITY, colours, &count);
    if (FAILED(result)) return false;
    // WIC colours are 0xAARRGGBB.
    for (UINT i = 0; i < count && i < PALETTE_CAPACITY; ++i) {
        indexed.palette[i] =
            PaletteEntry{static_cast<uint8_t>(colours[i]), static_cast<uint8_t>(colours[i] >> 8),
                         static_cast<uint8_t>(colours[i] >> 16), 0};
    }
    return true;
}

}  // namespace tgahost
