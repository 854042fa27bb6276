// gdk-pixbuf's incremental loading over the reference host: the bytes are
// gathered as they come and the picture decoded once they are all there.
#ifndef TGADESKTOP_PIXBUF_LOAD_H
#define TGADESKTOP_PIXBUF_LOAD_H

#include <gdk-pixbuf/gdk-pixbuf-io.h>

namespace tgadesktop {

// The loader's entries, as its vtable holds them. Once the header is in,
// the size function hears the picture's size: a caller that sets it to 0
// wants no pixels, and the load stops there. The picture comes as an RGBA
// pixbuf, or RGB when every pixel is opaque, through the prepared and
// updated functions when the load stops; errors are GErrors in
// GDK_PIXBUF_ERROR with the host's one line.
gpointer BeginPixbufLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                         GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError** error);
gboolean LoadPixbufIncrement(gpointer context, const guchar* bytes, guint count, GError** error);
gboolean StopPixbufLoad(gpointer context, GError** error);

}  // namespace tgadesktop

#endif  // TGADESKTOP_PIXBUF_LOAD_H
