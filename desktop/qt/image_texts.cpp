/*
 * Translates between the text fields of a TGA file and Qt's key and text pairs. For reading,
 * TextsOfFile collects the fields that are set, and DescriptionOf joins them into one string. For
 * writing, TextsOfDescription splits such a string again, and PutTexts stores the keys it knows in
 * the save options. Both directions share the key constants, so a changed key changes what is read
 * as well as what is written.
 */
#include "desktop/qt/image_texts.h"

#include <QStringList>

using namespace tgahost;

namespace tgadesktop {

namespace {

const QString kImageId = QStringLiteral("ImageID");
const QString kAuthor = QStringLiteral("Author");
const QString kComment = QStringLiteral("Comment");
const QString kJob = QStringLiteral("Job");
const QString kSoftware = QStringLiteral("Software");
const QString kCreationDate = QStringLiteral("CreationDate");

// The format's texts end at their first NUL and hold at most 255 bytes.
constexpr int kLongestImageId = 255;

QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

std::string latin1Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// Leaves empty fields out, so a key in the map always has a text.
void putIfSet(QMap<QString, QString>& texts, const QString& key, const QString& text) {
    if (!text.isEmpty()) texts.insert(key, text);
}

// "TGAEdit 1.30b": the name, the version (stored times 100) and its letter.
QString softwareOf(const TgaExtensionArea& area) {
    if (area.softwareId.empty()) return {};
    QString words = latin1(area.softwareId);
    if (area.softwareVersion != 0) {
        // The two-digit remainder keeps its zero: 205 gives " 2.05", not " 2.5".
        words +=
            QString::asprintf(" %u.%02u", area.softwareVersion / 100u, area.softwareVersion % 100u);
        if (area.softwareLetter != ' ') words += QLatin1Char(area.softwareLetter);
    }
    return words;
}

// "1990-02-23T10:00:00"; empty when the area gives no date.
QString creationTimeOf(const TgaDateTime& stamp) {
    // Only a date of all zeros counts as absent.
    if (stamp.year == 0 && stamp.month == 0 && stamp.day == 0) return {};
    return QString::asprintf("%04u-%02u-%02uT%02u:%02u:%02u", stamp.year, stamp.month, stamp.day,
                             stamp.hour, stamp.minute, stamp.second);
}

}  // namespace

QMap<QString, QString> TextsOfFile(const TgaFileFacts& facts) {
    QMap<QString, QString> texts;
    const std::string imageId(facts.imageId.begin(), facts.imageId.end());
    // Without a NUL, find gives npos and substr keeps the whole ID.
    putIfSet(texts, kImageId, latin1(imageId.substr(0, imageId.find('\0'))));
    if (!facts.extension) return texts;
    const TgaExtensionArea& area = *facts.extension;
    putIfSet(texts, kAuthor, latin1(area.authorName));
    putIfSet(texts, kComment, latin1(area.authorComment));
    putIfSet(texts, kJob, latin1(area.jobName));
    putIfSet(texts, kSoftware, softwareOf(area));
    putIfSet(texts, kCreationDate, creationTimeOf(area.stamp));
    return texts;
}

QString DescriptionOf(const QMap<QString, QString>& texts) {
    QStringList pairs;
    // QMap runs in key order, so Author comes before Comment whatever the order of insertion.
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        pairs << text.key() + QStringLiteral(": ") + text.value();
    }
    return pairs.join(QStringLiteral("\n\n"));
}

QMap<QString, QString> TextsOfDescription(const QString& description) {
    QMap<QString, QString> texts;
    for (const QString& pair : description.split(QStringLiteral("\n\n"))) {
        // Only the first colon divides, so "Comment: a:b" keeps "a:b" as its text. A piece with no
        // colon or an empty key is skipped, and a repeated key keeps its last text.
        const int colon = pair.indexOf(QLatin1Char(':'));
        if (colon <= 0) continue;
        texts.insert(pair.left(colon).trimmed(), pair.mid(colon + 1).trimmed());
    }
    return texts;
}

void PutTexts(const QMap<QString, QString>& texts, TgaSaveOptions& options) {
    // Latin-1 takes at most one byte per QChar, so cutting to 255 characters also keeps the bytes
    // within 255.
    const std::string imageId = latin1Bytes(texts.value(kImageId).left(kLongestImageId));
    options.imageId.assign(imageId.begin(), imageId.end());
    // Software and CreationDate are not taken from texts, so the area keeps the caller's values
    // for them. A key that is absent empties its field.
    TgaExtensionArea& area = *options.extension;
    area.authorName = latin1Bytes(texts.value(kAuthor));
    area.authorComment = latin1Bytes(texts.value(kComment));
    area.jobName = latin1Bytes(texts.value(kJob));
}

}  // namespace tgadesktop
