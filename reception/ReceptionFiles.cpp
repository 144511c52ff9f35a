#include "ReceptionFiles.h"

#include "DataJobs.h"

#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "FileIo.h"
#include "FileWrite.h"
#include "Journal.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QTextStream>

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The entry name as a relative path below the destination, or "" when the
// name is unsafe (absolute, drive letter, "..", empty).
QString safeEntryName(const QString& raw)
{
    const QString name = toSlashPath(raw);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return QString();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return QString();
    for (const QString& segment : name.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".."))
            return QString();
        for (QChar c : segment)
            if (c.unicode() < 0x20)
                return QString();
    }
    return name;
}

bool isLinkEntry(const unz_file_info64& info)
{
    const unsigned host = unsigned(info.version >> 8);
    const unsigned mode = unsigned(info.external_fa >> 16);
    return host == 3 && (mode & 0170000) == 0120000;
}

void appendErrorLine(const QString& file, const char* what, int code)
{
    QFile log(kaldor::resolvePath(file));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write(kaldor::now().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1() + what + QByteArray::number(code)
              + '\n');
}

// Why an entry cannot be taken as it stands: only stored and deflated
// entries without encryption are read; "" when the entry is readable.
QString unreadableEntry(const unz_file_info64& info)
{
    if (info.flag & 1)
        return QStringLiteral("暗号化されています");
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return QStringLiteral("圧縮方式 %1 には対応していません").arg(info.compression_method);
    return QString();
}

quint64 littleEndian(const unsigned char* p, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The unpacked size of the current entry. An entry of a zip64 archive (as
// Info-ZIP's zip writes them with -fz, or for files of 4 GB and more) holds
// 0xFFFFFFFF in its 32-bit size field and the size in the zip64 field of
// its extra data; minizip 1.1 leaves the 32-bit value in place of the size,
// so the zip64 field is read here. (The zip64 field holds, in this order,
// each of the uncompressed and compressed size, offset and disk that the
// directory entry marks so: the uncompressed size comes first.)
quint64 entrySize(unzFile zip, const unz_file_info64& info)
{
    if (info.uncompressed_size != 0xFFFFFFFFu || info.size_file_extra == 0)
        return info.uncompressed_size;
    QByteArray extra(int(info.size_file_extra), '\0');
    if (unzGetCurrentFileInfo64(zip, nullptr, nullptr, 0, extra.data(), uLong(extra.size()), nullptr, 0) != UNZ_OK)
        return info.uncompressed_size;
    const auto* p = reinterpret_cast<const unsigned char*>(extra.constData());
    for (int at = 0; at + 4 <= extra.size();) {
        const int id = int(littleEndian(p + at, 2));
        const int size = int(littleEndian(p + at + 2, 2));
        if (at + 4 + size > extra.size())
            break;
        if (id == 0x0001 && size >= 8)
            return littleEndian(p + at + 4, 8);
        at += 4 + size;
    }
    return info.uncompressed_size;
}

// Why a file of the extraction could not be written, by the error of the call.
QString writeFailure(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("書き込めません（ディスクの空き容量が足りません）");
    if (error == EROFS)
        return QStringLiteral("書き込めません（読み取り専用のドライブです）");
    if (error == EIO)
        return QStringLiteral("書き込めません（ディスクの入出力エラーです）");
    return QStringLiteral("書き込めません");
}

// One extraction: the open archive and the state of the walk.
struct Extraction {
    unzFile zip = nullptr;
    QString destination;     // absolute, ends with "/"
    bool record = false;
    QStringList* list = nullptr;
    QString member;
    const UnzipGuard* guard = nullptr;
    int* count = nullptr;
    bool wrote = false;      // a matching entry was written
    bool failed = false;
    QString* reason = nullptr;
    // Folders whose entries changed (a file or a folder made in them), to be
    // flushed once the files in them are: those of a guarded extraction.
    QSet<QString> changed;
    int folderError = 0;     // errno of a folder that could not be made

    // Extracts the current entry (with check, only looks at it); false ends
    // the walk with a failure.
    bool entry(bool check = false);
    bool copyEntry(const QString& full, const unz_file_info64& info, QString* why);
    // The file of a guarded extraction: the run's own (recorded as made,
    // whatever stood there moved away), written and flushed to the disk.
    bool writeOwnFile(const QString& full, const unz_file_info64& info, QString* why);
    // Any other file: it replaces what stands there through the safe writer
    // (work copies, not flushed).
    bool replaceFile(const QString& full, const unz_file_info64& info, QString* why);
    // Reads the open entry into write, summing size and CRC; false with *why
    // on a failure (a failed write leaves its error in errno).
    bool readEntry(const unz_file_info64& info, const std::function<bool(const char*, int)>& write, QString* why);
    bool refuse(const QString& raw, const QString& why);
    // The folder made with its missing parents, each one first passed to the
    // guard; false when one cannot be made.
    bool makeFolders(const QString& folder);
    // Flushes the changed folders; false, with the reason, when one fails.
    bool flushFolders();
    // The file's place: its folder resolved once (drive, case, containment,
    // created), its name matched without regard to ASCII case against the
    // folder's entries, read once. "" when the folder leaves the destination
    // or cannot be made.
    QString place(const QString& folderPart, const QString& base);

    struct Folder {
        QString path;                    // absolute, no trailing "/"
        QHash<QString, QString> names;   // ASCII-lower-case name -> name on disk
    };
    QHash<QString, Folder> folders;      // by the entry's folder part
};

QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

QString parentFolder(const QString& path) { return QFileInfo(path).path(); }

bool Extraction::makeFolders(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    QStringList missing;
    for (QString f = folder; !f.isEmpty() && f != QLatin1String("/") && !pathExists(f); f = parentFolder(f))
        missing.prepend(f);
    const bool guarded = guard && *guard;
    for (const QString& f : missing) {
        if (guarded && !(*guard)(f + QLatin1Char('/'))) {
            folderError = errno ? errno : EIO;
            return false;
        }
        if (kaldor::io::mkdir(QFile::encodeName(f).constData(), 0777) != 0 && errno != EEXIST) {
            folderError = errno;
            return false;
        }
        if (guarded)
            changed.insert(parentFolder(f));
    }
    return QFileInfo(folder).isDir();
}

bool Extraction::flushFolders()
{
    QStringList list = QStringList(changed.begin(), changed.end());
    std::sort(list.begin(), list.end());
    for (const QString& f : list) {
        if (!kaldor::io::syncFolder(f)) {
            const QString root = destination.left(destination.size() - 1);
            const QString name = f == root ? QStringLiteral("/") : f.mid(destination.size()) + QLatin1Char('/');
            return refuse(name, writeFailure(errno));
        }
    }
    return true;
}

QString Extraction::place(const QString& folderPart, const QString& base)
{
    auto it = folders.find(folderPart);
    if (it == folders.end()) {
        Folder f;
        f.path = absolutePath(destination + folderPart);
        while (f.path.endsWith(QLatin1Char('/')))
            f.path.chop(1);
        const QString root = destination.left(destination.size() - 1);
        if (f.path != root && !kaldor::isInside(root, f.path))
            return QString();
        if (!makeFolders(f.path))
            return QString();
        const QStringList present =
            QDir(f.path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& n : present)
            f.names.insert(asciiLower(n), n);
        it = folders.insert(folderPart, f);
    }
    if (base.isEmpty())
        return it->path + QLatin1Char('/');
    const QString key = asciiLower(base);
    const QString onDisk = it->names.value(key, base);
    it->names.insert(key, onDisk);
    return it->path + QLatin1Char('/') + onDisk;
}

bool Extraction::refuse(const QString& raw, const QString& why)
{
    qWarning("unzipArchive : %s : %s", qPrintable(raw), qPrintable(why));
    if (reason)
        *reason = raw + QStringLiteral("：") + why;
    return false;
}

bool Extraction::entry(bool check)
{
    char nameBuffer[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    const int len = int(qMin<uLong>(info.size_filename, sizeof nameBuffer - 1));
    const QString raw = (info.flag & 0x800) ? QString::fromUtf8(nameBuffer, len) : kaldor::fromSjis(nameBuffer, len);
    const QString name = safeEntryName(raw);
    if (name.isEmpty() || isLinkEntry(info))
        return refuse(raw, QStringLiteral("展開先の外を指しています"));
    const int lastSep = name.lastIndexOf(QLatin1Char('/'));
    const QString base = name.mid(lastSep + 1);
    if (!member.isEmpty() && base.compare(member, Qt::CaseInsensitive) != 0)
        return true;
    if (!base.isEmpty()) {
        const QString unreadable = unreadableEntry(info);
        if (!unreadable.isEmpty())
            return refuse(raw, unreadable);
    }
    if (check)
        return true;

    const QString folderPart = lastSep > 0 ? name.left(lastSep) : QString();
    const QString full = place(folderPart, base);
    if (full.isEmpty())
        return refuse(raw, folderError ? writeFailure(folderError) : QStringLiteral("展開先の外を指しています"));
    if (base.isEmpty())   // a folder entry: its folder is made
        return true;
    if (lastSep > 0 && record && !member.isEmpty())
        list->append(full.left(full.lastIndexOf(QLatin1Char('/')) + 1));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return refuse(raw, QStringLiteral("読み込めません"));
    wrote = true;
    QString why;
    const bool ok = copyEntry(full, info, &why);
    const int closed = unzCloseCurrentFile(zip);
    if (ok && closed == UNZ_CRCERROR)
        why = QStringLiteral("CRCが合いません");
    else if (ok && closed != UNZ_OK)
        why = QStringLiteral("読み込めません");
    if (!why.isEmpty())
        return refuse(raw, why);
    if (record && member.isEmpty())
        list->append(full);
    return true;
}

bool Extraction::readEntry(const unz_file_info64& info, const std::function<bool(const char*, int)>& write,
                           QString* why)
{
    // The bytes written are counted and summed here: the unpacked size and
    // the CRC of the entry must come out as the sender gave them.
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 size = 0;
    char block[8192];
    for (;;) {
        const int n = unzReadCurrentFile(zip, block, sizeof block);
        if (n < 0) {
            *why = n == UNZ_CRCERROR ? QStringLiteral("CRCが合いません") : QStringLiteral("読み込めません");
            return false;
        }
        if (n == 0)
            break;
        letEventsRun();
        if (!write(block, n)) {
            *why = writeFailure(errno);
            return false;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block), uInt(n));
        size += quint64(n);
    }
    const quint64 expected = entrySize(zip, info);
    if (size != expected) {
        *why = QStringLiteral("サイズが合いません（%1 バイト、書いたのは %2 バイト）").arg(expected).arg(size);
        return false;
    }
    if (crc != info.crc) {
        *why = QStringLiteral("CRCが合いません");
        return false;
    }
    return true;
}

bool Extraction::writeOwnFile(const QString& full, const unz_file_info64& info, QString* why)
{
    // The guard recorded the file as made, and moved whatever stood there
    // (a link too) into the backup; a second entry of the same name finds
    // the first one's file, which this run made.
    const QByteArray native = QFile::encodeName(full);
    const int fd = kaldor::io::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = writeFailure(errno);
        return false;
    }
    ++*count;
    changed.insert(parentFolder(full));
    bool ok = readEntry(info, [fd](const char* data, int n) { return kaldor::io::writeAll(fd, data, size_t(n)); }, why);
    // On the disk before the journal's commit makes it the new state.
    if (ok && kaldor::io::fsync(fd) != 0) {
        *why = writeFailure(errno);
        ok = false;
    }
    if (kaldor::io::close(fd) != 0 && ok) {
        *why = writeFailure(errno);
        ok = false;
    }
    return ok;
}

bool Extraction::replaceFile(const QString& full, const unz_file_info64& info, QString* why)
{
    kaldor::FileReplacement out(full, kaldor::FileReplacement::Flush::NotFlushed);
    if (!out.ok()) {
        *why = writeFailure(out.error());
        return false;
    }
    ++*count;
    if (!readEntry(info, [&out](const char* data, int n) { return out.write(data, size_t(n)); }, why))
        return false;
    if (!out.commit()) {
        *why = writeFailure(out.error());
        return false;
    }
    return true;
}

bool Extraction::copyEntry(const QString& full, const unz_file_info64& info, QString* why)
{
    *why = QStringLiteral("書き込めません");
    if (guard && *guard) {
        if (!(*guard)(full))
            return false;
        if (!writeOwnFile(full, info, why))
            return false;
    } else if (!replaceFile(full, info, why)) {
        return false;
    }
    why->clear();
    return true;
}

} // namespace

bool pathExists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

QString toSlashPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

void leftText(const char* bytes, int n, QString* out)
{
    int len = 0;
    while (len < n && bytes[len] != '\0')
        ++len;
    *out = kaldor::decode8(bytes, len);
}

QString absolutePath(const QString& path) { return kaldor::resolvePath(path); }

bool makeFolderPath(const QString& path)
{
    const QString p = absolutePath(path);
    const int last = p.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return false;
    const QString folder = p.left(last + 1);
    return QFileInfo(folder).isDir() || kaldor::io::makePath(folder);
}

QString receptionDataFolder(bool kaldorFolder, const QString& drive)
{
    return drive + QLatin1Char(':') + (kaldorFolder ? QStringLiteral("/kaldor") : QStringLiteral("/VEDAZUV3"))
           + QStringLiteral("/qemdata/");
}

bool dataFolderReachable(const QString& dataPath)
{
    return kaldor::Journal::folderReachable(absolutePath(dataPath) + QStringLiteral("/info.ini"));
}

QString receptionDataPath(bool kaldorFolder, const QString& drive)
{
    const QString path = receptionDataFolder(kaldorFolder, drive);
    // Nothing is made on a drive that is not there (a folder made in the
    // empty mount point would make it look present), nor while a job on the
    // folder waits to be finished or undone: its recovery gives the folder
    // back, and nothing may stand in its way before.
    if (!dataFolderReachable(path))
        return QString();
    if (QFileInfo(absolutePath(path)).isDir() || datajobs::hasOpenJournal(path))
        return path;
    return makeFolderPath(path) ? path : QString();
}

bool setSystemLock(const QString& dataPath, int mode)
{
    const QByteArray lock = QFile::encodeName(absolutePath(dataPath + QStringLiteral("qemsys.loc")));
    if (mode == 0) {
        const int fd = kaldor::io::open(lock.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            kaldor::io::close(fd);
        return true;
    }
    if (mode == 1) {
        kaldor::io::unlink(lock.constData());
        return true;
    }
    return false;
}

bool unzipFiles(const QString& archive, const QString& destination, bool record, QStringList* list, int mode,
                const QString& member, QString* reason)
{
    int count = 0;
    return unzipArchive(&count, archive, destination, record, list, mode, member, UnzipGuard(), reason);
}

bool unzipArchive(int* count, const QString& archive, const QString& destination, bool record, QStringList* list,
                  int mode, const QString& member, const UnzipGuard& guard, QString* reason)
{
    if (reason)
        reason->clear();
    const QString archivePath = absolutePath(archive);
    Extraction x;
    x.zip = unzOpen64(QFile::encodeName(archivePath).constData());
    if (!x.zip)
        return false;
    QStringList ownList;
    x.destination = withSlash(absolutePath(destination));
    x.record = record;
    x.list = list ? list : &ownList;
    x.member = member;
    x.guard = &guard;
    x.count = count;
    x.reason = reason;

    // Every entry is looked at before the first file is written, so that an
    // archive with an entry that cannot be read changes nothing.
    int r = unzGoToFirstFile(x.zip);
    while (r == UNZ_OK && !x.failed) {
        if (!x.entry(true))
            x.failed = true;
        else
            r = unzGoToNextFile(x.zip);
    }
    if (r != UNZ_END_OF_LIST_OF_FILE)
        x.failed = true;
    else
        r = unzGoToFirstFile(x.zip);
    while (r == UNZ_OK && !x.failed) {
        if (!x.entry()) {
            x.failed = true;
            break;
        }
        r = unzGoToNextFile(x.zip);
    }
    if (r != UNZ_OK && r != UNZ_END_OF_LIST_OF_FILE)
        x.failed = true;   // a damaged central directory
    if (x.wrote && !x.failed && !x.flushFolders())
        x.failed = true;
    const bool result = x.wrote && !x.failed;
    if (result && record) {
        std::sort(x.list->begin(), x.list->end());
        x.list->erase(std::unique(x.list->begin(), x.list->end()), x.list->end());
    }
    unzClose(x.zip);
    if (mode == 9)
        kaldor::io::unlink(QFile::encodeName(archivePath).constData());
    return result;
}

bool removeFolderTreeExcept(const QString& folder, const QString& keepName, bool removeFolder)
{
    const QString dir = withSlash(absolutePath(folder));
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        if (e.isDir() && !e.isSymLink()) {
            removeFolderTreeExcept(dir + e.fileName() + QLatin1Char('/'), keepName, removeFolder);
            continue;
        }
        if (!keepName.isEmpty() && e.fileName() == keepName)
            continue;
        letEventsRun();
        const QByteArray native = QFile::encodeName(dir + e.fileName());
        if (kaldor::io::unlink(native.constData()) != 0 && !keepName.isEmpty())
            kaldor::io::unlink(native.constData());
    }
    if (removeFolder)
        kaldor::io::rmdir(QFile::encodeName(dir).constData());
    return true;
}

bool removeFolderTree(const QString& folder)
{
    removeFolderTreeExcept(folder, QString(), true);
    return true;
}

QString sendListTarget(const QString& p)
{
    const QString first7 = p.left(7);
    if (first7 == QLatin1String("/youhin") || first7 == QLatin1String("/YOUHIN"))
        return p.mid(8, 9) == QLatin1String("MODEL.CSV") ? p : QStringLiteral("/YOUHIN") + p;
    if (p.startsWith(QLatin1String("/frame/")) || p.startsWith(QLatin1String("/FRAME/")))
        return QStringLiteral("/FL") + p.mid(6);
    if (p.startsWith(QLatin1String("/image/")) || p.startsWith(QLatin1String("/IMAGE/")))
        return QStringLiteral("/JP") + p;
    const QString first6 = p.left(6);
    if (first6 == QLatin1String("/plov/") || first6 == QLatin1String("/PLOV/"))
        return p.mid(6, 9) == QLatin1String("MODEL.CSV") ? p : QStringLiteral("/PLOV") + p;
    return p;
}

int applySendList(QTextStream* copyLog, const QString& dataPath, const QString& workFolder,
                  const QString& generationName, const MoveGuard& guard)
{
    QString listPath = toSlashPath(workFolder + QStringLiteral("templist.dat"));
    listPath.replace(QLatin1String("/./"), QLatin1String("/"));
    QFile list(absolutePath(listPath));
    if (!list.exists())
        return 9;
    if (!list.open(QIODevice::ReadOnly))
        return 9;   // unreadable counts as missing: nothing may be applied without it

    const QString dataRoot = dataPath.left(dataPath.size() - 1);
    const QString dataFolder = absolutePath(dataRoot);
    const QString backupFolder = absolutePath(dataRoot + QStringLiteral("/backup/") + generationName);
    const QString suffix = generationName + QStringLiteral(".dat");
    int result = 0;
    while (!list.atEnd()) {
        const QByteArray record = list.read(65);
        if (record.isEmpty())
            break;
        QString p;
        leftText(record.constData(), int(qMin<qsizetype>(40, record.size())), &p);
        p = toSlashPath(p.trimmed());
        if (p.isEmpty() || p == QLatin1String("\r") || p == QLatin1String("\n"))
            continue;
        const QString t = sendListTarget(p);
        const QString dataFile = absolutePath(dataRoot + t);
        const QString backupFile = absolutePath(dataRoot + QStringLiteral("/backup/") + generationName + t);
        if (!kaldor::isInside(dataFolder, dataFile) || !kaldor::isInside(backupFolder, backupFile)) {
            qWarning("applySendList : path outside the data folder refused : %s", qPrintable(p));
            return 6;
        }
        if (!pathExists(dataFile)) {
            *copyLog << QStringLiteral("Add,%1,%2,%3\r\n").arg(dataFile, backupFile, suffix);
            continue;
        }
        *copyLog << QStringLiteral("Upd,%1,%2,%3\r\n").arg(dataFile, backupFile, suffix);
        copyLog->flush();
        if (QFileInfo(dataFile).isDir())
            return 6;
        if (!makeFolderPath(backupFile))
            return 8;
        letEventsRun();
        if (guard && !guard(dataFile, backupFile))
            return 6;
        const int r = moveFileLogged(dataFile, backupFile);
        if (r > 1)
            return 6;
        if (r == 1)
            result = 1;
    }
    return result;
}

int moveFileLogged(const QString& source, const QString& target)
{
    const QString src = absolutePath(source);
    const QString dst = absolutePath(target);
    if (!pathExists(src))
        return 4;
    if (!MiscUtil::hasEnoughDiskSpace(src, dst)) {
        appendErrorLine(QStringLiteral("c:/kaldor/log/qem_qzboxErr.csv"), ",filemove,IsSpaceCheck", ENOSPC);
        return 1;
    }
    // A file in the way is replaced by the rename itself, never removed
    // first: the target is the old file or the new one.
    if (pathExists(dst) && !QFileInfo(dst).isFile() && kaldor::io::unlink(QFile::encodeName(dst).constData()) != 0)
        return 3;
    // A rename only, as the journal notes the move: it is put back by a
    // rename, so it never crosses file systems.
    if (kaldor::io::rename(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) == 0)
        return 0;
    appendErrorLine(QStringLiteral("c:/qem_qzboxErr.csv"), ",filemove,MoveFileA", errno);
    return 1;
}

qint64 sendListTotalSize(const QString& folder, int* lines)
{
    *lines = 0;
    QFile f(absolutePath(folder + QStringLiteral("/templist.dat")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // 2^63: the first double that no 64-bit size reaches.
    const double limit = std::ldexp(1.0, 63);
    qint64 total = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine(1025);
        if (line.isEmpty())
            break;
        bool ok = false;
        const double size = QString::fromLatin1(line.mid(30, 19)).trimmed().toDouble(&ok);
        ++*lines;
        if (!ok)
            continue;
        if (!std::isfinite(size) || size < 0 || size >= limit)
            return -1;
        const qint64 n = qint64(size);
        if (total > std::numeric_limits<qint64>::max() - n)
            return -1;
        total += n;
    }
    return total;
}

QString sizeText(qint64 n)
{
    if (n < 1024)
        return QStringLiteral("1 KB");
    const qint64 kb = n / 1024;
    if (kb < 1024)
        return QStringLiteral("%1.%2 KB").arg(kb).arg((n % 1024) / 10 + 1);
    const qint64 mb = kb / 1024;
    if (mb < 1024)
        return QStringLiteral("%1.%2 MB").arg(mb).arg((kb % 1024) / 10 + 1);
    const qint64 gb = mb / 1024;
    if (gb < 1024)
        return QStringLiteral("%1.%2 GB").arg(gb).arg((mb % 1024) / 100 + 1);
    return QStringLiteral("%1.%2 TB").arg(gb / 1024).arg((gb % 1024) / 100 + 1);
}

qint64 archiveUnpackedSize(const QString& archive)
{
    unzFile zip = unzOpen64(QFile::encodeName(absolutePath(archive)).constData());
    if (!zip)
        return -1;
    qint64 total = 0;
    int r = unzGoToFirstFile(zip);
    while (r == UNZ_OK) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            total = -1;
            break;
        }
        total += qint64(entrySize(zip, info));
        r = unzGoToNextFile(zip);
    }
    if (r != UNZ_OK && r != UNZ_END_OF_LIST_OF_FILE)
        total = -1;
    unzClose(zip);
    return total;
}

QString stampDigits(QString stamp)
{
    stamp.remove(QLatin1Char('/'));
    stamp.remove(QLatin1Char(' '));
    stamp.remove(QLatin1Char(':'));
    return stamp;
}
