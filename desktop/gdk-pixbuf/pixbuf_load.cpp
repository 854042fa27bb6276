/*
 * Carries one picture from gdk-pixbuf's increments to a finished pixbuf. BeginPixbufLoad makes the
 * PixbufLoad that comes back as the context of the other two entries; LoadPixbufIncrement fills
 * its buffer and reports the size early; StopPixbufLoad decodes the buffer and frees the context.
 * Inside, failures travel as HostStatus, and the entries turn them into a GError through failed().
 */
#include "desktop/gdk-pixbuf/pixbuf_load.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <tgafilter/tga_format.h>

#include "desktop/common/desktop_module.h"
#include "desktop/common/file_bytes.h"
#include "host/tga/tga_bytes.h"

using namespace tgahost;

namespace tgadesktop {

namespace {

// The state of one load, from begin to stop. BeginPixbufLoad fills it by position, so the first
// five fields must keep their order.
struct PixbufLoad {
    GdkPixbufModuleSizeFunc sizeFunc;
    GdkPixbufModulePreparedFunc preparedFunc;
    GdkPixbufModuleUpdatedFunc updatedFunc;
    gpointer userData;
    std::vector<uint8_t> bytes;
    // Keeps the size function to one call per load; still false at the end, it means the header
    // never came in whole.
    bool sizeTold = false;
    bool failed = false;  // an increment failed: the load ends without a picture
};

// Only running out of memory has a code of its own; every other result, a missing module included,
// is reported as a corrupt image.
GdkPixbufError errorCodeOf(int32_t result) {
    return result == RESULT_NO_MEMORY ? GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY
                                      : GDK_PIXBUF_ERROR_CORRUPT_IMAGE;
}

// Returns FALSE so that an entry can set the error and return in one statement. The literal form
// keeps a '%' in the message from being read as a format, and GLib accepts a null error.
gboolean failed(const HostStatus& status, GError** error) {
    g_set_error_literal(error, GDK_PIXBUF_ERROR, errorCodeOf(status.result),
                        status.message.c_str());
    return FALSE;
}

// Tells the size function the picture's size once the header is in; false
// when the caller wants no pixels.
HostStatus tellSize(const FilterModule& module, PixbufLoad& load) {
    // Needs at least TGA_HEADER_BYTES in the buffer, which LoadPixbufIncrement checks before
    // calling.
    const std::vector<uint8_t> header(load.bytes.begin(), load.bytes.begin() + TGA_HEADER_BYTES);
    TgaDescription description;
    const HostStatus described = DescribeTgaBytes(module, header, description);
    if (!described.Ok()) return described;
    load.sizeTold = true;
    gint width = description.width;
    gint height = description.height;
    // The function may change both numbers, but only a 0 has an effect here: the picture is still
    // delivered at its own size.
    if (load.sizeFunc) load.sizeFunc(&width, &height, load.userData);
    if (width == 0 || height == 0) return {RESULT_FAILURE, "no pixels were asked for"};
    return {};
}

// The host's picture as a pixbuf: RGBA, or RGB when every pixel is opaque.
GdkPixbuf* pixbufOf(const RgbaImage& picture) {
    const bool alpha = HasTransparency(picture);
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, picture.width, picture.height);
    if (pixbuf == nullptr) return nullptr;
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    // The pixbuf's rows may be padded, so each row is found by the stride: an RGB row 5 pixels
    // wide holds 15 bytes but may take up 16.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int32_t y = 0; y < picture.height; ++y) {
        guchar* row = pixels + static_cast<std::size_t>(y) * stride;
        const uint8_t* from = picture.Row(y);
        if (alpha) {
            std::memcpy(row, from, picture.RowBytes());
            continue;
        }
        // The source moves 4 bytes a pixel and the target 3, so pixel 2 is copied from byte 8 to
        // byte 6 and its alpha is dropped.
        for (int32_t x = 0; x < picture.width; ++x, from += kRgbaBytes) {
            std::memcpy(row + 3 * x, from, 3);
        }
    }
    return pixbuf;
}

HostStatus decode(const FilterModule& module, PixbufLoad& load) {
    RgbaImage picture;
    // Gives the gathered bytes away, so a load can be decoded only once.
    const TgaLoadOutcome outcome = LoadTgaBytes(module, std::move(load.bytes), picture);
    if (!outcome.status.Ok()) return outcome.status;
    GdkPixbuf* pixbuf = pixbufOf(picture);
    if (pixbuf == nullptr) return {RESULT_NO_MEMORY, kNoMemoryWords};
    // Prepared must come before updated, as gdk-pixbuf expects; the null says that the picture is
    // no animation.
    if (load.preparedFunc) load.preparedFunc(pixbuf, nullptr, load.userData);
    if (load.updatedFunc)
        load.updatedFunc(pixbuf, 0, 0, picture.width, picture.height, load.userData);
    // Drops the reference made in pixbufOf; a caller that keeps the pixbuf holds its own.
    g_object_unref(pixbuf);
    return {};
}

}  // namespace

gpointer BeginPixbufLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                         GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData,
                         GError** error) {
    HostStatus status;
    // Checked before any bytes arrive, so that a missing module ends the load at its start.
    if (DesktopModule(status) == nullptr) {
        failed(status, error);
        return nullptr;
    }
    return new (std::nothrow) PixbufLoad{sizeFunc, preparedFunc, updatedFunc, userData, {}};
}

gboolean LoadPixbufIncrement(gpointer context, const guchar* bytes, guint count, GError** error) {
    PixbufLoad& load = *static_cast<PixbufLoad*>(context);
    HostStatus status;
    const FilterModule* module = DesktopModule(status);
    if (module == nullptr) return failed(status, error);
    status = CatchNoMemory([&] {
        const HostStatus appended = AppendFileBytes(load.bytes, bytes, count, kMaxRgbaImageBytes);
        const bool headerIn = load.bytes.size() >= TGA_HEADER_BYTES;
        // With increments of 10 and 10 bytes, the first leaves the 18-byte header short and just
        // returns appended; the second makes 20 and calls tellSize.
        return !appended.Ok() || load.sizeTold || !headerIn ? appended : tellSize(*module, load);
    });
    load.failed = !status.Ok();
    return status.Ok() ? TRUE : failed(status, error);
}

gboolean StopPixbufLoad(gpointer context, GError** error) {
    // Takes ownership of the context, so it is freed on every return below and must not be used
    // after this call.
    const std::unique_ptr<PixbufLoad> load(static_cast<PixbufLoad*>(context));
    if (load->failed) return FALSE;  // said so when the increment failed
    HostStatus status;
    const FilterModule* module = DesktopModule(status);
    if (module == nullptr) return failed(status, error);
    status = CatchNoMemory([&]() -> HostStatus {
        if (!load->sizeTold) {
            return {RESULT_READ_FAILED, "the file ends inside its 18-byte header"};
        }
        return decode(*module, *load);
    });
    return status.Ok() ? TRUE : failed(status, error);
}

}  // namespace tgadesktop
