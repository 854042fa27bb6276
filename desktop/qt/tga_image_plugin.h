// The Qt image-format plugin: the key "tga", handled through the module.
#ifndef TGADESKTOP_TGA_IMAGE_PLUGIN_H
#define TGADESKTOP_TGA_IMAGE_PLUGIN_H

#include <QImageIOPlugin>

namespace tgadesktop {

class TgaImagePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "tga_image_plugin.json")

public:
    // Reading is offered for the bytes a device holds, not for a file name:
    // a file called .tga that is no TGA file is left to the other handlers.
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

}  // namespace tgadesktop

#endif  // TGADESKTOP_TGA_IMAGE_PLUGIN_H
