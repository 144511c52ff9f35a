/*
 * Copies, removes and makes writable whole folder trees. The three public functions bring a path
 * to "/" form, resolve it through the drive table and check the top folder; the recursive helpers
 * then work on resolved paths only. A helper stops at the first failure and leaves in place what
 * it has done so far.
 */
#include "FolderOps.h"

#include <FileIo.h>
#include <FileWrite.h>
#include <Paths.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Hidden and system entries must be listed too: removeResolved() could not remove a folder that
// still holds one. Leaving out "." and ".." keeps the recursion inside the tree.
const QDir::Filters kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QString slashes(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool addOwnerWrite(const QString& path)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    if (::lstat(p.constData(), &st) != 0)
        return false;
    // The mask drops the file type and keeps all permission bits, so 0444 becomes 0644.
    return ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool unlink(const QString& path) { return kaldor::io::unlink(QFile::encodeName(path).constData()) == 0; }

bool mkdir(const QString& path) { return kaldor::io::mkdir(QFile::encodeName(path).constData(), 0777) == 0; }

// Merges into the destination: entries that exist only there stay. Whatever is neither folder nor
// regular file, such as a socket, is passed over without failing.
bool copyResolved(const QString& source, const QString& destination)
{
    const QFileInfoList entries = QDir(source).entryInfoList(kAll, QDir::NoSort);
    for (const QFileInfo& e : entries) {
        const QString target = destination + QLatin1Char('/') + e.fileName();
        // Must come before the other tests, since isDir() and isFile() look at a link's target and
        // would copy what it points to.
        if (e.isSymLink())
            continue;
        if (e.isDir()) {
            if (!QFileInfo(target).isDir() && !mkdir(target))
                return false;
            if (!copyResolved(e.filePath(), target))
                return false;
        } else if (e.isFile()) {
            // The copy keeps the source's permissions, a missing write bit
            // too; it replaces the target whole or leaves it as it was.
            if (!kaldor::replaceFileByCopy(e.filePath(), target))
                return false;
        }
    }
    return true;
}

// Works depth first because rmdir takes only an empty folder. A link to a folder goes to unlink(),
// so its target keeps its contents.
bool removeResolved(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kAll, QDir::NoSort);
    for (const QFileInfo& e : entries) {
        if (e.isDir() && !e.isSymLink()) {
            if (!removeResolved(e.filePath()))
                return false;
        } else if (!unlink(e.filePath())) {
            return false;
        }
    }
    return kaldor::io::rmdir(QFile::encodeName(folder).constData()) == 0;
}

bool writableResolved(const QString& folder, bool installationRoot)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kAll, QDir::NoSort);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink())
            continue;
        // Holds for the top level only: the recursion passes false, so a "qemdata" further down is
        // treated like any other folder.
        if (installationRoot && e.fileName() == QLatin1String("qemdata"))
            continue;
        if (e.isDir()) {
            if (!writableResolved(e.filePath(), false))
                return false;
        } else if (!addOwnerWrite(e.filePath())) {
            return false;
        }
    }
    return addOwnerWrite(folder);
}

} // namespace

bool copyDirectory(const QString& source, const QString& destination)
{
    const QString src = kaldor::resolvePath(slashes(source));
    const QFileInfo srcInfo(src);
    if (!srcInfo.isDir() || srcInfo.isSymLink()) {
        qDebug().noquote() << QStringLiteral("コピー元なし");
        return false;
    }
    const QString dest = slashes(destination);
    // The drive root ("C:/"); a path in Linux form has "/".
    const bool driveForm = !kaldor::driveLetterOf(dest).isNull();
    // "C:/kaldor/dovo" has the root "C:/", three characters; "/opt/x" has "/", one.
    const int rootLength = driveForm ? 3 : 1;
    const QString root = kaldor::resolvePath(dest.left(rootLength));
    if (!QFileInfo(root).isDir()) {
        qDebug().noquote() << QStringLiteral("コピー先ドライブなし");
        return false;
    }
    const QString resolved = kaldor::resolvePath(dest);
    if (!QFileInfo(resolved).isDir()) {
        // Level by level, each announced.
        for (int i = dest.indexOf(QLatin1Char('/'), rootLength); i >= 0; i = dest.indexOf(QLatin1Char('/'), i + 1)) {
            const QString level = kaldor::resolvePath(dest.left(i + 1));
            if (!QFileInfo(level).exists()) {
                qDebug().noquote() << dest.left(i + 1) + QStringLiteral("を作成");
                mkdir(level);
            }
        }
        if (!QFileInfo(resolved).exists()) {
            qDebug().noquote() << dest + QStringLiteral("を作成");
            mkdir(resolved);
        }
    }
    if (!QFileInfo(resolved).isDir())
        return false;
    return copyResolved(src, kaldor::resolvePath(dest));
}

// Given a link, removes just the link. A folder that does not exist gives false, so a caller for
// whom that is no error has to test first.
bool removeDirectory(const QString& folder)
{
    const QString f = kaldor::resolvePath(slashes(folder));
    const QFileInfo info(f);
    if (info.isSymLink())
        return unlink(f);
    if (!info.isDir())
        return false;
    return removeResolved(f);
}

bool makeDirectoryWritable(const QString& folder)
{
    const QString given = slashes(folder);
    const QString f = kaldor::resolvePath(given);
    const QFileInfo info(f);
    if (!info.isDir() || info.isSymLink())
        return false;
    // "C:/kaldor" has one "/" and counts as an installation root; "C:/kaldor/dovo" does not, and
    // neither does "C:/kaldor/" with its closing slash.
    return writableResolved(f, given.count(QLatin1Char('/')) == 1);
}
