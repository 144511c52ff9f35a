// The picture archive of the picture index and of the illustration
// screens: stem + ".dat" holds the pictures back to back, stem + ".ia0"
// one 15-byte record per picture (7-byte key, 1-based position and length
// as signed 32-bit little-endian numbers).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kaldor {
namespace catw {

// One index record as it lies in the file (the key blank-filled or cut to
// 7 bytes).
QByteArray pictureIndexRecord(const QString& key, qint32 position, qint32 length);

// Writes both files; pictures are (key, bytes) in file order.
bool writePictureArchive(const QString& stem, const QList<QPair<QString, QByteArray>>& pictures,
                         QString* error = nullptr, const QString& indexExtension = QStringLiteral(".ia0"));

} // namespace catw
} // namespace kaldor
