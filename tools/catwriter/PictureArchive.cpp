/*
 * Builds the data and index of a picture archive side by side in memory, then writes both files,
 * data first; when the data file fails, the index is not written.
 */
#include "PictureArchive.h"

#include <QFile>

namespace kaldor {
namespace catw {

namespace {

void putLe32(QByteArray& out, qint32 value)
{
    // Shifting an unsigned copy gives the same byte order on any host: 258 goes out as 02 01 00
    // 00.
    const quint32 v = quint32(value);
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace

QByteArray pictureIndexRecord(const QString& key, qint32 position, qint32 length)
{
    QByteArray out = key.toLatin1().left(7);
    out.append(QByteArray(7 - out.size(), ' '));
    putLe32(out, position);
    putLe32(out, length);
    return out;
}

bool writePictureArchive(const QString& stem, const QList<QPair<QString, QByteArray>>& pictures, QString* error,
                         const QString& indexExtension)
{
    QByteArray data, index;
    for (const auto& p : pictures) {
        // Taken before the picture is added, so pictures of 100 and 50 bytes get positions 1 and
        // 101.
        index += pictureIndexRecord(p.first, qint32(data.size() + 1), qint32(p.second.size()));
        data += p.second;
    }
    return writeFile(stem + QStringLiteral(".dat"), data, error)
           && writeFile(stem + indexExtension, index, error);
}

} // namespace catw
} // namespace kaldor
