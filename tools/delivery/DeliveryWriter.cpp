/*
 * Packs the delivered files into an inner zip, which goes as one member into an outer zip beside
 * the info text and the send list. writeGeneration drives this and writeZip writes both levels
 * through minizip. Odd methods and encryption flags are patched into the finished archive
 * afterwards, so the archive must be closed first. Failure comes back as false, and a partly
 * written file may then remain at the path.
 */
#include "DeliveryWriter.h"

#include "ReceptionFiles.h"

#include "Codec.h"

#include <QFile>
#include <QTemporaryFile>

#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>

namespace kaldor::delivery {

namespace {

quint16 le16(const QByteArray& b, qsizetype at)
{
    // The quint8 casts keep a byte from 0x80 up from being sign-extended where char is signed. The
    // bytes 34 12 give 0x1234.
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    return quint32(le16(b, at)) | (quint32(le16(b, at + 2)) << 16);
}

void put16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

// Sets the method field and the encryption flag of the named entries, in
// the central directory and in each entry's local header.
bool patchEntries(const QString& path, const QList<ZipEntry>& entries)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray b = f.readAll();
    // Searched from the back, since a stored member that is itself a zip holds the same signature
    // earlier in the file.
    const qsizetype end = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > b.size())
        return false;
    qsizetype at = qsizetype(le32(b, end + 16));
    const int count = le16(b, end + 10);
    for (int i = 0; i < count && at + 46 <= b.size(); ++i) {
        const int nameLen = le16(b, at + 28);
        const QByteArray name = b.mid(at + 46, nameLen);
        const qsizetype local = qsizetype(le32(b, at + 42));
        for (const ZipEntry& e : entries) {
            // The name is the only key, so entries stored under the same name are all changed.
            if (e.name != name || (e.method < 0 && !e.encrypted))
                continue;
            if (e.method >= 0) {
                put16(b, at + 10, quint16(e.method));
                put16(b, local + 8, quint16(e.method));
            }
            if (e.encrypted) {
                // Only bit 0 is added; a UTF-8 name flag stays, so 0x800 becomes 0x801.
                put16(b, at + 8, le16(b, at + 8) | 1);
                put16(b, local + 6, le16(b, local + 6) | 1);
            }
        }
        // Name, extra field and comment follow the 46 fixed bytes: a 12-byte name with neither of
        // the others moves on by 58.
        at += 46 + nameLen + le16(b, at + 30) + le16(b, at + 32);
    }
    // The patches keep the length, so writing over the old bytes leaves no stale tail.
    return f.seek(0) && f.write(b) == b.size();
}

} // namespace

bool writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QFile::remove(path);
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo zi;
        std::memset(&zi, 0, sizeof zi);
        zi.tmz_date.tm_year = 2026;
        zi.tmz_date.tm_mon = 0;
        zi.tmz_date.tm_mday = 1;
        uLong madeBy = 20;
        if (e.symlink) {
            // Host 3 (Unix) in the high byte makes readers take the upper half of external_fa as a
            // Unix mode.
            madeBy = (3u << 8) | 20u;
            zi.external_fa = uLong(0120777) << 16;
        } else if (e.directory) {
            madeBy = (3u << 8) | 20u;
            zi.external_fa = (uLong(040755) << 16) | 0x10;
        }
        const uLong flags = e.utf8 ? 0x800 : 0;
        const bool raw = e.badCrc;
        // Everything but plain deflated entries is stored, so that data reaches the archive byte
        // for byte.
        const int method = (e.level == 0 || raw || e.method >= 0 || e.encrypted || e.symlink || e.directory) ? 0 : Z_DEFLATED;
        if (zipOpenNewFileInZip4_64(zf, e.name.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, method,
                                    method ? e.level : 0, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, flags, 1)
            != ZIP_OK) {
            ok = false;
            break;
        }
        if (!e.data.isEmpty() && zipWriteInFileInZip(zf, e.data.constData(), unsigned(e.data.size())) != ZIP_OK)
            ok = false;
        if (raw) {
            // In raw mode minizip takes size and CRC from the caller. XOR with a nonzero constant
            // always gives a value other than the true CRC.
            const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size()));
            zipCloseFileInZipRaw64(zf, ZPOS64_T(e.data.size()), crc ^ 0x5a5a5a5aUL);
        } else {
            zipCloseFileInZip(zf);
        }
        if (!ok)
            break;
    }
    // zipClose stands first so that the handle is released even after a failed entry.
    if (zipClose(zf, nullptr) != ZIP_OK || !ok)
        return false;
    // One call patches all entries, so the first that needs it ends the loop.
    for (const ZipEntry& e : entries)
        if (e.method >= 0 || e.encrypted)
            return patchEntries(path, entries);
    return true;
}

QByteArray sendListRecord(const QString& path, qint64 size)
{
    QByteArray r(63, ' ');
    const QByteArray p = kaldor::toSjis(path).left(40);
    std::memcpy(r.data(), p.constData(), size_t(p.size()));
    // The size is left out once the path passes byte 30. Otherwise 1234 lands in bytes 45-48.
    if (p.size() <= 30) {
        const QByteArray n = QByteArray::number(size).rightJustified(19, ' ');
        std::memcpy(r.data() + 30, n.constData(), 19);
    }
    return r + "\r\n";
}

QString dataEntryName(const QString& sendPath)
{
    QString t = sendListTarget(toSlashPath(sendPath));
    while (t.startsWith(QLatin1Char('/')))
        t.remove(0, 1);
    return t;
}

QByteArray infoFile(const Generation& g)
{
    return QStringLiteral("[Information]\r\nNumber=%1\r\nSedaiMax=%2\r\nDate=%3\r\nUpdateCount=%4\r\n")
        .arg(g.number)
        .arg(g.sedaiMax)
        .arg(g.date, g.updateCount)
        .toLatin1();
}

bool writeGeneration(const QString& path, const Generation& g)
{
    QList<ZipEntry> data;
    QByteArray list;
    for (const DeliveredFile& f : g.files) {
        ZipEntry e;
        e.name = kaldor::toSjis(dataEntryName(f.sendPath));
        e.data = f.content;
        data << e;
        list += sendListRecord(f.sendPath, f.content.size());
    }
    data += g.extraDataEntries;
    for (const QByteArray& r : g.extraRecords)
        list += r;

    QTemporaryFile dataZip(path + QStringLiteral(".data-XXXXXX"));
    if (!dataZip.open())
        return false;
    // Only the unique name is needed: writeZip removes this file and creates its own there, which
    // dataZip deletes when it goes out of scope.
    dataZip.close();
    if (g.withDataZip && !writeZip(dataZip.fileName(), data))
        return false;
    QByteArray dataBytes;
    if (g.withDataZip) {
        QFile in(dataZip.fileName());
        if (!in.open(QIODevice::ReadOnly))
            return false;
        dataBytes = in.readAll();
    }

    const QByteArray prefix = g.folder.isEmpty() ? QByteArray() : g.folder.toLatin1() + '/';
    QList<ZipEntry> members;
    ZipEntry info;
    info.name = prefix + g.infoName.toLatin1();
    info.data = infoFile(g);
    members << info;
    if (g.withSendList) {
        ZipEntry sendList;
        sendList.name = prefix + "templist.dat";
        sendList.data = list;
        members << sendList;
    }
    if (g.withDataZip) {
        ZipEntry zip;
        zip.name = prefix + "data.zip";
        zip.data = dataBytes;
        // The inner zip is already packed, so it is stored as it is.
        zip.level = 0;
        members << zip;
    }
    return writeZip(path, members);
}

} // namespace kaldor::delivery
