/*
 * Serves file work that needs no screen: reading a file whole or as CSV rows, fixed-width byte
 * fields, display forms of paths, the read-only attribute and drives that are away. The functions
 * keep no state of their own and take the drives from the shared DriveTable. Paths to be read or
 * changed go through kaldor::resolvePath first, while drivePath goes the other way, from a local
 * folder to a drive letter. Failures come back as false or as the name of a drive; telling the
 * user is left to the caller.
 */
#include "SetupFileKit.h"

#include "CSVReader.h"

#include "Codec.h"
#include "FileIo.h"
#include "Journal.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SetupFileKit {

QStringList driveRoots()
{
    QStringList roots;
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives())
        roots << QString(d.letter) + QStringLiteral(":/");
    return roots;
}

namespace {

// The number of leading (or, with fromEnd, trailing) characters of text
// that take at most 25 bytes: 25 when they take exactly 25, otherwise the
// count starts lower by half the excess and goes down until it fits.
int partLength(const QString& text, bool fromEnd)
{
    constexpr int part = 25;
    auto piece = [&](int n) { return fromEnd ? text.right(n) : text.left(n); };
    const int bytes = kaldor::byteWidth(piece(part));
    if (bytes == part)
        return part;
    // Each double-byte character adds one byte to the excess, so dropping half the excess cannot
    // go too far: 25 of them take 50 bytes, n starts at 13 (26 bytes) and the loop ends at 12.
    int n = part - (bytes - part) / 2;
    while (n > 0 && kaldor::byteWidth(piece(n)) > part)
        --n;
    return n;
}

} // namespace

QString shortenedPath(const QString& path)
{
    // Head, dots and tail take at most 25 + 6 + 25 = 56 bytes, so a path that is cut always gets
    // shorter and its two pieces never overlap.
    if (kaldor::byteWidth(path) < 58)
        return path;
    return path.left(partLength(path, false)) + QStringLiteral("......") + path.right(partLength(path, true));
}

QByteArray textField(const QString& text, int width)
{
    if (width < 1)
        return QByteArray();
    return kaldor::encodeFixed(text.left(width), width);
}

QByteArray sourceField(const QByteArray& bytes, int width)
{
    const int nul = int(bytes.indexOf('\0'));
    QByteArray field = (nul < 0 ? bytes : bytes.left(nul)).left(width);
    // "AB", a zero byte and "C" at width 4 give "AB" and two blanks; what follows the zero byte is
    // dropped.
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

bool readWholeFile(const QString& path, QByteArray* out)
{
    out->clear();
    const QString file = kaldor::resolvePath(path);
    if (!QFileInfo(file).isFile())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    // readAll has no failure result of its own, so the error state tells a full read from a broken
    // one.
    return f.error() == QFileDevice::NoError;
}

bool readCsvRows(const QString& path, QList<QStringList>* rows)
{
    rows->clear();
    QByteArray bytes;
    if (!readWholeFile(path, &bytes))
        return false;
    // As the CSV reader takes a file: every non-empty line a row, split at
    // the commas; a column a row lacks is empty.
    bytes.replace("\r\n", "\n");
    for (const QByteArray& raw : bytes.split('\n')) {
        // Trimming comes before the empty test, so a line of blanks alone gives no row; it also
        // takes blanks off the outer ends of the first and last column.
        const QString line = kaldor::decode8(raw).trimmed();
        if (!line.isEmpty())
            rows->append(CCSVReader::splitLine(line, false));
    }
    return true;
}

bool isReadOnly(const QString& path)
{
    const QFileInfo info(kaldor::resolvePath(path));
    // Only the owner's write bit counts. A missing file is not read-only, so clearReadOnly leaves
    // it alone.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool clearReadOnly(const QString& path)
{
    const QString file = kaldor::resolvePath(path);
    if (!isReadOnly(file))
        return true;
    return QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

bool makeFolderOf(const QString& file)
{
    const QString folder = QFileInfo(kaldor::resolvePath(file)).absolutePath();
    return kaldor::io::makePath(folder);
}

QString unreachableDrive(const QString& place)
{
    QString resolved = kaldor::resolvePath(place);
    while (resolved.size() > 1 && resolved.endsWith(QLatin1Char('/')))
        resolved.chop(1);
    if (kaldor::Journal::folderReachable(resolved))
        return QString();
    kaldor::Drive drive;
    // The resolved path is looked up in the drive table first; failing that, the letter written in
    // place is used, and without a letter place itself is returned.
    if (resolved.startsWith(QLatin1Char('/')) && kaldor::driveOfPath(resolved, &drive))
        return QString(drive.letter) + QLatin1Char(':');
    const QChar letter = kaldor::driveLetterOf(place);
    return letter.isNull() ? place : QString(letter) + QLatin1Char(':');
}

} // namespace SetupFileKit

namespace SetupFileKit {

QString drivePath(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString best;
    int bestLength = -1;
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives()) {
        const QString root = QDir::cleanPath(d.folder);
        // The closing slash keeps a root /mnt/e from claiming /mnt/ext. Among nested roots the
        // longest wins, so /mnt/e/x belongs to /mnt/e and not to /mnt.
        const bool inside = path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (inside && root.size() > bestLength) {
            bestLength = int(root.size());
            best = QString(d.letter) + QStringLiteral(":/") + path.mid(root.size()).remove(0, path.mid(root.size()).startsWith(QLatin1Char('/')) ? 1 : 0);
        }
    }
    if (best.endsWith(QLatin1Char('/')) && best.size() > 3)
        best.chop(1);
    return bestLength < 0 ? path : best;
}

} // namespace SetupFileKit
