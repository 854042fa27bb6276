// Reads and writes TGA files for Qt through the reference host: the same
// pictures tgatool decodes, the same files it writes.
#ifndef TGADESKTOP_TGA_IMAGE_HANDLER_H
#define TGADESKTOP_TGA_IMAGE_HANDLER_H

#include <QImageIOHandler>
#include <QMap>
#include <QSize>
#include <QString>

#include "host/status/host_status.h"

namespace tgadesktop {

// The key of the format and its sub-type for run-length files.
inline constexpr char kTgaFormat[] = "tga";
inline constexpr char kRunLengthSubType[] = "rle";

class TgaImageHandler : public QImageIOHandler {
public:
    bool canRead() const override;
    // The picture as ARGB32, or RGB32 when every pixel is opaque; false on a
    // file the host refuses, with the host's words in the "tgafilter" log.
    bool read(QImage* image) override;
    // 32 bits when some pixel is not opaque, else 24, run-length for a
    // compression ratio above 0 or the "rle" sub-type, with tgatool's TGA 2.0
    // extension area and footer.
    bool write(const QImage& image) override;

    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // Whether the device's next bytes are a header the host reads, by the
    // header test the module and the host share; nothing is consumed.
    static bool CanRead(QIODevice* device);

private:
    tgahost::HostStatus readPicture(QImage& image);
    tgahost::HostStatus writePicture(const QImage& image);

    QSize scaledSize_;
    int compressionRatio_ = 0;
    QByteArray subType_;
    QMap<QString, QString> writerTexts_;  // set through the Description option
};

}  // namespace tgadesktop

#endif  // TGADESKTOP_TGA_IMAGE_HANDLER_H
