// The texts of a TGA file as Qt's text keys: its image ID, and the author,
// comment, job, software and date of its TGA 2.0 extension area.
#ifndef TGADESKTOP_IMAGE_TEXTS_H
#define TGADESKTOP_IMAGE_TEXTS_H

#include <QMap>
#include <QString>

#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_saver.h"

namespace tgadesktop {

// The keys the file gives texts for, each with its text (Latin-1, as the
// format's ASCII fields are read by other programs too).
QMap<QString, QString> TextsOfFile(const tgahost::TgaFileFacts& facts);

// Qt's Description option: "Key: text" pairs separated by blank lines.
QString DescriptionOf(const QMap<QString, QString>& texts);
QMap<QString, QString> TextsOfDescription(const QString& description);

// Writes the image ID, author, comment and job of texts into a save whose
// extension area is set; the format cuts each to its field.
void PutTexts(const QMap<QString, QString>& texts, tgahost::TgaSaveOptions& options);

}  // namespace tgadesktop

#endif  // TGADESKTOP_IMAGE_TEXTS_H
