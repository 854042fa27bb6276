// The host's RGBA pictures as QImages and back.
#ifndef TGADESKTOP_RGBA_QIMAGE_H
#define TGADESKTOP_RGBA_QIMAGE_H

#include <QImage>

#include "host/picture/rgba_image.h"

namespace tgadesktop {

// ARGB32, or RGB32 when every pixel is opaque; a null image when memory runs out.
QImage QImageOf(const tgahost::RgbaImage& picture);

// The picture of any QImage; false when memory runs out.
bool RgbaImageOf(const QImage& image, tgahost::RgbaImage& picture);

}  // namespace tgadesktop

#endif  // TGADESKTOP_RGBA_QIMAGE_H
