// Feeds arbitrary bytes to the Qt plugin's handler as QImageReader would:
// the header test, the options read from the header and the file, then the
// read. A read gives an image exactly when the header test passed and the
// host read the file, and gives back every kernel block.
#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>

#include <tgafilter/imgkernel_controls.h>

#include "desktop/qt/tga_image_handler.h"
#include "fuzz/fuzz_module.h"

namespace {

bool readBytes(const QByteArray& bytes, QImage& image) {
    QByteArray contents = bytes;
    QBuffer buffer(&contents);
    buffer.open(QIODevice::ReadOnly);
    tgadesktop::TgaImageHandler handler;
    handler.setDevice(&buffer);
    const bool readable = handler.canRead();
    const QSize size = handler.option(QImageIOHandler::Size).toSize();
    handler.option(QImageIOHandler::ImageFormat);
    handler.option(QImageIOHandler::Description);
    const bool read = handler.read(&image);
    Require(readable || !read);
    Require(!read || image.size() == size);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused file is logged; thousands a second would only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("tgafilter.warning=false"));
    // A 1 x 1 picture of 24 bits, so that the thread's module context is
    // made once, before the first input.
    static const char dot[] = "\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\30\0\1\2\3";
    QImage warmUp;
    Require(readBytes(QByteArray(dot, sizeof dot - 1), warmUp));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t blocksBefore = ImgBlocksOutstanding();
    QImage image;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (readBytes(bytes, image)) {
        Require(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32);
    }
    Require(ImgBlocksOutstanding() == blocksBefore);
    return 0;
}
