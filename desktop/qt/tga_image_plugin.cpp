/*
 * Tells Qt what the plug-in can do with a device or format name, and makes the handler that does
 * it.
 */
#include "desktop/qt/tga_image_plugin.h"

#include "desktop/qt/tga_image_handler.h"

namespace tgadesktop {

QImageIOPlugin::Capabilities TgaImagePlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const {
    if (!format.isEmpty() && format != kTgaFormat) return {};
    // Without a device, only the name can decide.
    if (device == nullptr) return format.isEmpty() ? Capabilities() : CanRead | CanWrite;
    Capabilities capabilities;
    if (device->isReadable() && TgaImageHandler::CanRead(device)) capabilities |= CanRead;
    // Writing needs the format named, since a device's present bytes do not say what to write.
    if (device->isWritable() && !format.isEmpty()) capabilities |= CanWrite;
    return capabilities;
}

QImageIOHandler* TgaImagePlugin::create(QIODevice* device, const QByteArray& format) const {
    // The caller owns the handler and deletes it.
    QImageIOHandler* handler = new TgaImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? kTgaFormat : format);
    return handler;
}

}  // namespace tgadesktop
