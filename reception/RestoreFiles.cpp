#include "RestoreFiles.h"

#include "ReceptionFiles.h"

#include "MiscUtil.h"

#include "Codec.h"
#include "Journal.h"
#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QDir::Filters kTree = QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot | QDir::NoSymLinks;

QString chopSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void makeWritable(const QString& path)
{
    QFileInfo info(path);
    if (info.isSymLink() || !info.exists())
        return;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

// Prunes the folders that the removal of file left empty, from its own
// folder upwards, stopping at dataFolder.
void pruneEmptyFolders(const QString& file, const QString& dataFolder)
{
    const QString top = chopSlash(QDir::cleanPath(dataFolder));
    QString folder = QFileInfo(file).path();
    while (kaldor::isInside(top, folder)) {
        QDir dir(folder);
        if (QFileInfo(folder).isSymLink() || !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            break;
        if (!QDir().rmdir(folder))
            break;
        folder = QFileInfo(folder).path();
    }
}

bool treeCopy(const QString& source, const QString& target, QApplication* app, bool sizeOnly, quint64* size,
              bool replace, bool move)
{
    const QString from = absolutePath(source);
    const QString to = absolutePath(target);
    if (!QFileInfo(from).isDir() || QFileInfo(from).isSymLink())
        return false;
    if (!kaldor::driveLetterOf(target).isNull() && !QFileInfo::exists(absolutePath(target.left(3))))
        return false;
    if (!sizeOnly && !QDir().mkpath(to))
        return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(kTree, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        const QString src = chopSlash(from) + QLatin1Char('/') + name;
        const QString dst = chopSlash(to) + QLatin1Char('/') + name;
        if (e.isDir()) {
            if (!sizeOnly) {
                QDir().mkpath(dst);
                QFile::setPermissions(dst, e.permissions() | QFile::WriteOwner | QFile::ExeOwner);
            }
            quint64 sub = 0;
            if (!treeCopy(src, dst, app, sizeOnly, &sub, replace, move))
                return false;
            if (sizeOnly && size)
                *size += sub;
            if (move)
                QDir().rmdir(src);
            continue;
        }
        if (app)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (sizeOnly) {
            if (size)
                *size += quint64(e.size());
            continue;
        }
        if (pathExists(dst)) {
            if (!replace)
                return false;
            makeWritable(dst);
            if (!QFile::remove(dst))
                return false;
        }
        if (!QFile::copy(src, dst))
            return false;
        if (replace)
            makeWritable(dst);
        if (move) {
            makeWritable(src);
            QFile::remove(src);
        }
    }
    return true;
}

} // namespace

QStringList splitText(const QString& separator, const QString& text, bool keepSeparator)
{
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty()) {
        const int pos = int(rest.indexOf(separator));
        if (pos < 0) {
            out << rest;
            break;
        }
        out << rest.left(keepSeparator ? pos + 1 : pos);
        rest.remove(0, pos + 1);
    }
    return out;
}

int reverseChangeList(QTextStream& rollBackLog, const QString& copyLogPath, QString& headerField0,
                      QString& headerField1, const QString& dataFolder, const QString& backupRoot)
{
    QFile file(absolutePath(copyLogPath));
    if (!file.open(QIODevice::ReadOnly))
        return 9;
    auto readLine = [&file]() {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return kaldor::decode8(line);
    };
    readLine();
    const QStringList header = splitText(QStringLiteral(","), readLine(), false);
    headerField0 = header.value(0);
    headerField1 = header.value(1);
    const QString data = absolutePath(dataFolder);
    const QString backups = absolutePath(backupRoot);

    int result = 0;
    while (!file.atEnd()) {
        const QStringList f = splitText(QStringLiteral(","), readLine(), false);
        const QString kind = f.value(0);
        const QString target = f.value(1);
        const QString backup = f.value(2);
        if (kind != QLatin1String("Add") && kind != QLatin1String("Upd") && kind != QLatin1String("Del"))
            continue;
        // Only the data folder and the backup root are ever touched.
        if (!kaldor::isInside(data, target) || (kind != QLatin1String("Add") && !kaldor::isInside(backups, backup))) {
            result = 1;
            break;
        }
        if (kind == QLatin1String("Del")) {
            rollBackLog << "Add," << target << ',' << backup << "\r\n";
            letEventsRun();
            transferFolderTree(backup + QLatin1Char('/'), target + QLatin1Char('/'), false, qApp);
        } else if (kind == QLatin1String("Upd")) {
            rollBackLog << "Upd," << target << ',' << backup << "\r\n";
            letEventsRun();
            const int r = MiscUtil::copyFile(backup, target, 4096);
            if (r > 0) {
                result = 1;
                break;
            }
            result = r;
        } else {
            rollBackLog << "Del," << target << "\r\n";
            letEventsRun();
            if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
                continue;   // a file entry never removes a folder
            QFile::remove(target);
            pruneEmptyFolders(target, data);
        }
        kaldor::Journal::halt("reversing");
    }
    rollBackLog.flush();
    return result;
}

bool copyFolderTree(const QString& source, const QString& target, QApplication* app, bool sizeOnly, quint64* size)
{
    if (sizeOnly && size)
        *size = 0;
    return treeCopy(source, target, app, sizeOnly, size, true, false);
}

bool transferFolderTree(const QString& source, const QString& target, bool move, QApplication* app)
{
    return treeCopy(source, target, app, false, nullptr, false, move);
}

quint64 folderTreeSize(const QString& folder)
{
    quint64 total = 0;
    const QString from = absolutePath(folder);
    for (const QFileInfo& e : QDir(from).entryInfoList(kTree, QDir::Name | QDir::IgnoreCase)) {
        if (e.isDir())
            total += folderTreeSize(chopSlash(from) + QLatin1Char('/') + e.fileName() + QLatin1Char('/'));
        else
            total += quint64(e.size());
    }
    return total;
}

bool forceRemoveFolderTree(const QString& folder)
{
    const QString path = chopSlash(absolutePath(folder));
    QFileInfo info(path);
    if (info.isSymLink()) {
        QFile::remove(path);
        return true;
    }
    if (!info.isDir())
        return true;
    makeWritable(path);
    for (const QFileInfo& e : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString child = path + QLatin1Char('/') + e.fileName();
        if (e.isDir() && !e.isSymLink()) {
            forceRemoveFolderTree(child + QLatin1Char('/'));
        } else {
            letEventsRun();
            makeWritable(child);
            QFile::remove(child);
        }
    }
    makeWritable(path);
    QDir().rmdir(path);
    return true;
}
