// The entries gdk-pixbuf looks up in a loader module: what the format is
// and how to load it.
#include <gdk-pixbuf/gdk-pixbuf-io.h>

#include "desktop/gdk-pixbuf/pixbuf_load.h"

namespace {

// The three bytes a TGA header starts with: any image ID length, then the
// colour-map type and the image type the host reads. A ' ' in the mask takes
// any byte, 'x' the byte given, 'z' a zero. Every pattern weighs 100, as the
// built-in loader's best do: where two loaders match alike, gdk-pixbuf takes
// the one it lists first, which is this one (see docs/desktop.md).
GdkPixbufModulePattern signature[] = {
    {const_cast<char*>("  \x02"), const_cast<char*>(" zx"), 100},
    {const_cast<char*>("  \x03"), const_cast<char*>(" zx"), 100},
    {const_cast<char*>("  \x0a"), const_cast<char*>(" zx"), 100},
    {const_cast<char*>("  \x0b"), const_cast<char*>(" zx"), 100},
    {const_cast<char*>(" \x01\x01"), const_cast<char*>(" xx"), 100},
    {const_cast<char*>(" \x01\x02"), const_cast<char*>(" xx"), 100},
    {const_cast<char*>(" \x01\x03"), const_cast<char*>(" xx"), 100},
    {const_cast<char*>(" \x01\x09"), const_cast<char*>(" xx"), 100},
    {const_cast<char*>(" \x01\x0a"), const_cast<char*>(" xx"), 100},
    {const_cast<char*>(" \x01\x0b"), const_cast<char*>(" xx"), 100},
    {nullptr, nullptr, 0}};

const gchar* mimeTypes[] = {"image/x-tga", nullptr};
const gchar* extensions[] = {"tga", "icb", "vda", "vst", nullptr};

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module) {
    module->begin_load = tgadesktop::BeginPixbufLoad;
    module->load_increment = tgadesktop::LoadPixbufIncrement;
    module->stop_load = tgadesktop::StopPixbufLoad;
}

G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info) {
    info->name = const_cast<gchar*>("tgafilter");
    info->signature = signature;
    info->description = const_cast<gchar*>("Truevision TGA, read by tgafilter");
    info->mime_types = const_cast<gchar**>(mimeTypes);
    info->extensions = const_cast<gchar**>(extensions);
    info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
    info->license = const_cast<gchar*>("MIT");
}

}  // extern "C"
