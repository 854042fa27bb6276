#include "desktop/qt/rgba_qimage.h"

#include <cstring>

using namespace tgahost;

namespace tgadesktop {

namespace {

// Qt's RGBA8888 keeps the bytes in the host's order, R, G, B, A, whatever
// the machine's byte order.
constexpr QImage::Format kRgbaBytesFormat = QImage::Format_RGBA8888;

}  // namespace

QImage QImageOf(const RgbaImage& picture) {
    const QImage bytes(picture.pixels.data(), picture.width, picture.height,
                       static_cast<int>(picture.RowBytes()), kRgbaBytesFormat);
    return bytes.convertToFormat(HasTransparency(picture) ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
}

bool RgbaImageOf(const QImage& image, RgbaImage& picture) {
    const QImage bytes = image.convertToFormat(kRgbaBytesFormat);
    if (bytes.isNull() || !ResizeRgbaImageUnset(picture, bytes.width(), bytes.height())) {
        return false;
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        std::memcpy(picture.Row(y), bytes.constScanLine(y), picture.RowBytes());
    }
    return true;
}

}  // namespace tgadesktop
