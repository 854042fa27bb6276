/*
 * Turns a picture into palette indices and colours through libimagequant. The pixels are copied
 * with opaque alpha, a palette is computed for them, each pixel is mapped to an index, and the
 * palette is copied out last. The library's objects sit in owning pointers, so every early return
 * frees them.
 */
#include "host/png/palette_quantizer.h"

#include <libimagequant.h>

#include <memory>

#include "host/picture/rgba_image.h"

namespace tgahost {

namespace {

template <typename T, void (*Destroy)(T*)>
struct Destroyer {
    void operator()(T* object) const { Destroy(object); }
};
template <typename T, void (*Destroy)(T*)>
using Owned = std::unique_ptr<T, Destroyer<T, Destroy>>;

using Attributes = Owned<liq_attr, liq_attr_destroy>;
using Image = Owned<liq_image, liq_image_destroy>;
using Result = Owned<liq_result, liq_result_destroy>;

// sRGB, as libimagequant expects when it is given 0.
constexpr double kDefaultGamma = 0.0;

}  // namespace

bool QuantizeToPalette(const ConstPictureRows& rows, IndexedImage& indexed) {
    if (rows.Width() == 0 || rows.Height() == 0) {
        // An empty picture succeeds with no indices; its palette stays untouched.
        indexed.indices.clear();
        return true;
    }
    // The colour map written has no alpha, so the palette is made for opaque pixels.
    std::vector<uint8_t> opaque = OpaqueRgbaOf(rows);

    const Attributes attributes(liq_attr_create());
    if (!attributes || liq_set_max_colors(attributes.get(), PALETTE_CAPACITY) != LIQ_OK)
        return false;
    // The library reads these pixels in place, so opaque must outlive input.
    const Image input(liq_image_create_rgba(attributes.get(), opaque.data(), rows.Width(),
                                            rows.Height(), kDefaultGamma));
    if (!input) return false;
    liq_result* quantized = nullptr;
    if (liq_image_quantize(input.get(), attributes.get(), &quantized) != LIQ_OK) return false;
    const Result result(quantized);
    liq_set_dithering_level(result.get(), 0.0f);

    // One index a pixel: 16 RGBA bytes give 4 indices.
    indexed.indices.assign(opaque.size() / kRgbaBytes, 0);
    if (liq_write_remapped_image(result.get(), input.get(), indexed.indices.data(),
                                 indexed.indices.size()) != LIQ_OK) {
        return false;
    }
    // Remapping may still refine the palette, so it is fetched afterwards; result owns it.
    const liq_palette* palette = liq_get_palette(result.get());
    // Entries from count on keep their earlier values.
    for (unsigned int i = 0; i < palette->count && i < PALETTE_CAPACITY; ++i) {
        indexed.palette[i] =
            PaletteEntry{palette->entries[i].b, palette->entries[i].g, palette->entries[i].r, 0};
    }
    return true;
}

}  // namespace tgahost
