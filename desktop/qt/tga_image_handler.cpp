/*
 * Connects Qt's image reading and writing to the host's in-memory TGA functions. Reading gathers
 * the rest of the device into a buffer, decodes it, converts it to a QImage and then adds texts
 * and scaling; writing goes the opposite way and touches the device only once the whole file is
 * built. Options set beforehand are kept in the handler's fields: the scaled size serves read, the
 * others write. The questions Qt asks before reading, canRead and option, leave the device where
 * it was, so that a read can follow them.
 */
#include "desktop/qt/tga_image_handler.h"

#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <optional>
#include <utility>
#include <vector>

#include <tgafilter/tga_format.h>

#include "desktop/common/desktop_module.h"
#include "desktop/common/file_bytes.h"
#include "desktop/qt/image_texts.h"
#include "desktop/qt/rgba_qimage.h"
#include "host/report/file_notes.h"
#include "host/tga/tga_bytes.h"

using namespace tgahost;

namespace tgadesktop {

namespace {

// Qt's handlers have no error text of their own to give QImageReader, which
// says "Unable to read image data": why is logged here, one line a file.
Q_LOGGING_CATEGORY(tgaLog, "tgafilter")

constexpr qint64 kReadChunkBytes = qint64{1} << 20;

// The largest picture read: Qt 6's allocation limit, which its own handlers
// keep to, when the program has one; else the host's.
uint64_t pictureLimit() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const int limitMiB = QImageReader::allocationLimit();
    // A limit of 0 means that Qt has none. The cast comes before the shift, so 4096 MiB becomes
    // 4294967296 bytes instead of overflowing an int.
    if (limitMiB > 0) return uint64_t(limitMiB) << 20;
#endif
    return kMaxRgbaImageBytes;
}

// Runs work, which returns a HostStatus, and logs why it failed; no
// exception may cross back into Qt.
template <typename Work>
bool reported(Work&& work) {
    const HostStatus status = CatchNoMemory(work);
    if (!status.Ok()) qCWarning(tgaLog, "%s", status.message.c_str());
    return status.Ok();
}

// The rest of the device, within what a picture within limit can need.
HostStatus readDevice(QIODevice& device, uint64_t limit, std::vector<uint8_t>& bytes) {
    const qint64 left = device.bytesAvailable();
    // The device's count is only a hint for reserving memory. One above the ceiling reserves
    // nothing and is left for AppendFileBytes to refuse as the bytes come in.
    if (left > 0 && uint64_t(left) <= MostTgaFileBytes(limit)) {
        bytes.reserve(static_cast<std::size_t>(left));
    }
    std::vector<uint8_t> chunk(kReadChunkBytes);
    for (;;) {
        const qint64 count = device.read(reinterpret_cast<char*>(chunk.data()), kReadChunkBytes);
        if (count < 0) return {RESULT_READ_FAILED, device.errorString().toStdString()};
        // No more bytes is the normal end, even with nothing read at all; a file that is too short
        // is left for the decoder to judge.
        if (count == 0) return {};
        const HostStatus appended =
            AppendFileBytes(bytes, chunk.data(), static_cast<std::size_t>(count), limit);
        if (!appended.Ok()) return appended;
    }
}

// What the whole file says about itself (ReadTgaFileFacts), the device left
// where it was.
std::optional<TgaFileFacts> factsOfDevice(QIODevice& device) {
    HostStatus status;
    const FilterModule* module = DesktopModule(status);
    if (module == nullptr) return std::nullopt;
    TgaDescription description;
    // The transaction lets even a sequential device give the same bytes again after the rollback.
    // reported() keeps a failed allocation from skipping that rollback.
    device.startTransaction();
    const bool described = reported([&] {
        std::vector<uint8_t> bytes;
        const HostStatus read = readDevice(device, pictureLimit(), bytes);
        return read.Ok() ? DescribeTgaBytes(*module, std::move(bytes), description) : read;
    });
    device.rollbackTransaction();
    if (!described) return std::nullopt;
    return description.facts;
}

// What the header alone says, the device left where it was.
std::optional<TgaDescription> describeHeader(QIODevice* device) {
    HostStatus status;
    const FilterModule* module = DesktopModule(status);
    // CanRead also deals with a null device and makes sure that the peek below finds a full
    // header.
    if (module == nullptr || !TgaImageHandler::CanRead(device)) return std::nullopt;
    const QByteArray header = device->peek(TGA_HEADER_BYTES);
    TgaDescription description;
    const std::vector<uint8_t> bytes(header.begin(), header.end());
    // Fails without a log line, unlike factsOfDevice, which goes through reported().
    if (!DescribeTgaBytes(*module, bytes, description).Ok()) return std::nullopt;
    return description;
}

}  // namespace

bool TgaImageHandler::CanRead(QIODevice* device) {
    if (device == nullptr) return false;
    // A peek leaves the position alone, so other handlers can still test the same bytes. Fewer
    // than 18 bytes cannot be a header, and parsing them would run past the end.
    const QByteArray start = device->peek(TGA_HEADER_BYTES);
    if (start.size() < TGA_HEADER_BYTES) return false;
    const TgaHeader header = TgaParseHeader(reinterpret_cast<const uint8_t*>(start.constData()));
    return TgaFindHeaderFault(&header) == TGA_HEADER_SOUND;
}

bool TgaImageHandler::canRead() const {
    if (!CanRead(device())) return false;
    // canRead is const; Qt offers a const setFormat for this very use.
    setFormat(kTgaFormat);
    return true;
}

bool TgaImageHandler::read(QImage* image) {
    // The caller's image is assigned only as the last step of readPicture, so a failed read leaves
    // it as it was.
    return reported([&] { return readPicture(*image); });
}

bool TgaImageHandler::write(const QImage& image) {
    return reported([&] { return writePicture(image); });
}

HostStatus TgaImageHandler::readPicture(QImage& image) {
    HostStatus status;
    const FilterModule* module = DesktopModule(status);
    if (module == nullptr) return status;
    TgaLoadOptions options;
    // The same limit bounds both the bytes gathered and the picture decoded from them.
    options.maxPictureBytes = pictureLimit();
    std::vector<uint8_t> bytes;
    status = readDevice(*device(), options.maxPictureBytes, bytes);
    if (!status.Ok()) return status;

    RgbaImage picture;
    const TgaLoadOutcome outcome = LoadTgaBytes(*module, std::move(bytes), picture, options);
    if (!outcome.status.Ok()) return outcome.status;
    QImage result = QImageOf(picture);
    // The QImage has its own converted pixels by now, so the RGBA copy is released before scaling
    // needs more memory.
    picture = RgbaImage{};
    if (result.isNull()) return {RESULT_NO_MEMORY, kNoMemoryWords};
    const QMap<QString, QString> texts = TextsOfFile(outcome.facts);
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        result.setText(text.key(), text.value());
    }
    // An unset size is empty and means no scaling. Otherwise the result has exactly the size asked
    // for: 200x100 scaled to 50x50 loses its proportions.
    if (!scaledSize_.isEmpty() && scaledSize_ != result.size()) {
        result = result.scaled(scaledSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (result.isNull()) return {RESULT_NO_MEMORY, kNoMemoryWords};
    }
    image = std::move(result);
    return {};
}

HostStatus TgaImageHandler::writePicture(const QImage& image) {
    HostStatus status;
    const FilterModule* module = DesktopModule(status);
    if (module == nullptr) return status;
    // Refused first, so that the failed conversion of a null image is not reported as a lack of
    // memory.
    if (image.isNull()) return {RESULT_BAD_PARAMETER, "a null image has no pixels"};
    RgbaImage picture;
    if (!RgbaImageOf(image, picture)) return {RESULT_NO_MEMORY, kNoMemoryWords};

    TgaSaveOptions options;
    options.bitsPerPixel = HasTransparency(picture) ? 32 : 24;
    options.runLength = compressionRatio_ > 0 || subType_ == kRunLengthSubType;
    // Must be set before PutTexts, which writes into the area without testing for it.
    options.extension = ToolExtensionArea();
    QMap<QString, QString> texts = writerTexts_;
    for (const QString& key : image.textKeys()) {
        // Texts from the Description option win: with Author "Ann" there and "Bob" in the image,
        // "Ann" is written.
        if (!texts.contains(key)) texts.insert(key, image.text(key));
    }
    PutTexts(texts, options);
    std::vector<uint8_t> bytes;
    // The file is built in memory first, so a save that fails here has written nothing to the
    // device.
    const TgaSaveOutcome saved = SaveTgaBytes(*module, picture, options, bytes);
    if (!saved.status.Ok()) return saved.status;
    const qint64 length = static_cast<qint64>(bytes.size());
    // A short write counts as a failure too, not just the -1 of an error.
    if (device()->write(reinterpret_cast<const char*>(bytes.data()), length) != length) {
        return {RESULT_WRITE_FAILED, device()->errorString().toStdString()};
    }
    return {};
}

QVariant TgaImageHandler::option(ImageOption option) const {
    switch (option) {
        case Size:
        case ImageFormat: {
            // Size and format need only the header, so a caller can ask for them without the cost
            // of decoding.
            const std::optional<TgaDescription> description = describeHeader(device());
            if (!description) return {};
            if (option == Size) return QSize(description->width, description->height);
            // Judged by the header's description, since no pixel is looked at here; read() goes by
            // the pixels themselves.
            return description->alpha == TgaAlpha::None ? QImage::Format_RGB32
                                                        : QImage::Format_ARGB32;
        }
        case Description: {
            // This option reads the whole device, so anything without a sound header is turned
            // away first.
            if (!CanRead(device())) return {};
            const std::optional<TgaFileFacts> facts = factsOfDevice(*device());
            return facts ? DescriptionOf(TextsOfFile(*facts)) : QVariant();
        }
        case ScaledSize: return scaledSize_;
        case CompressionRatio: return compressionRatio_;
        case SubType: return subType_;
        case SupportedSubTypes:
            return QVariant::fromValue(QList<QByteArray>{"raw", kRunLengthSubType});
        default: return {};
    }
}

void TgaImageHandler::setOption(ImageOption option, const QVariant& value) {
    switch (option) {
        case ScaledSize: scaledSize_ = value.toSize(); break;
        case CompressionRatio: compressionRatio_ = value.toInt(); break;
        case SubType: subType_ = value.toByteArray(); break;
        // Replaces the texts of an earlier call rather than adding to them.
        case Description: writerTexts_ = TextsOfDescription(value.toString()); break;
        default: break;
    }
}

bool TgaImageHandler::supportsOption(ImageOption option) const {
    switch (option) {
        case Size:
        case ImageFormat:
        case ScaledSize:
        case Description:
        case CompressionRatio:
        case SubType:
        case SupportedSubTypes: return true;
        default: return false;
    }
}

}  // namespace tgadesktop
