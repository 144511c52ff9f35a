// The recursive folder copies of the settings program (MiscUtil.h).
#include "MiscUtil.h"

#include <FileIo.h>
#include <FileWrite.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

MiscUtil::FolderCopyHook g_copyHook = nullptr;
bool g_stopRequested = false;

constexpr int kEventSliceMs = 100;
constexpr qint64 kBlock = 1 << 20;

// Folders and files of a folder, hidden entries and links left out, by
// name without regard to case.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                  QDir::Name | QDir::IgnoreCase);
}

QString withoutTrailingSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The drive root of a Windows-form target ("D:/") must exist; a local
// path needs its top folder.
bool targetDriveExists(const QString& target)
{
    if (!kaldor::driveLetterOf(target).isNull())
        return QFileInfo(kaldor::resolvePath(target.left(2) + QLatin1Char('/'))).isDir();
    return true;
}

// One file; an existing target fails the copy unless replace is set. The
// new contents go to a temporary file beside the target, reach the disk,
// and then take the target's place in one rename: at every moment the
// target is the old file (or none) or the complete new one, never a part,
// and an old file is never deleted before its successor is whole.
bool copyOneFile(const QString& from, const QString& to, bool replace)
{
    const QFileInfo existing(to);
    if (existing.exists() || existing.isSymLink()) {
        if (!replace || existing.isDir())
            return false;
    }
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The copy stays writable for its owner, so that a later set-up can
    // replace or remove it; a read-only target is replaced all the same.
    struct stat st;
    if (::fstat(in.handle(), &st) != 0)
        return false;
    kaldor::FileReplacement out(to, kaldor::FileReplacement::Flush::ToDisk, int((st.st_mode & 07777) | S_IRUSR | S_IWUSR));
    bool ok = out.ok() && (!g_copyHook || g_copyHook(to));
    QByteArray buffer(int(kBlock), Qt::Uninitialized);
    while (ok) {
        const qint64 got = in.read(buffer.data(), kBlock);
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        ok = out.write(buffer.constData(), size_t(got));
    }
    return ok && out.commit();
}

// The walk shared by both variants; replace: existing target files are
// replaced. Paths are resolved already.
bool copyEntries(const QString& sourceIn, const QString& targetIn, int mode, QCoreApplication* app, bool replace)
{
    const QString source = withoutTrailingSlash(sourceIn);
    const QString target = withoutTrailingSlash(targetIn);
    if (!kaldor::io::makePath(target))
        return false;
    QStringList names = entriesOf(source);
    while (!names.isEmpty()) {
        const QString name = names.takeFirst();
        const QString from = source + QLatin1Char('/') + name;
        const QString to = target + QLatin1Char('/') + name;
        const QFileInfo info(from);
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!QFileInfo(to).isDir() && kaldor::io::mkdir(QFile::encodeName(to).constData(), 0777) != 0)
                return false;
            // The folder's permissions go with it; its owner keeps the
            // right to fill it.
            QFile::setPermissions(to, QFile::permissions(from) | QFile::ReadOwner | QFile::WriteOwner
                                          | QFile::ExeOwner);
            const bool ok = replace ? MiscUtil::copyFolderTree(from, to, mode, app)
                                    : MiscUtil::copyFolder(from, to, mode, app);
            if (!ok)
                return false;
            if (mode == 1)
                kaldor::io::rmdir(QFile::encodeName(from).constData());
        } else if (info.isFile()) {
            if (app)
                QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
            if (g_stopRequested)
                return false;
            if (!copyOneFile(from, to, replace))
                return false;
            if (mode == 1) {
                QFile::setPermissions(from, QFile::permissions(from) | QFile::WriteOwner);
                kaldor::io::unlink(QFile::encodeName(from).constData());
            }
        }
    }
    return true;
}

bool isFolder(const QString& resolved)
{
    const QFileInfo info(resolved);
    return info.isDir() && !info.isSymLink();
}

} // namespace

bool MiscUtil::copyFolder(QString source, QString target, int mode, QCoreApplication* app)
{
    const QString from = kaldor::resolvePath(source);
    if (!isFolder(from) || !targetDriveExists(target))
        return false;
    return copyEntries(from, kaldor::resolvePath(target), mode, app, false);
}

bool MiscUtil::copyFolderTree(QString source, QString target, int mode, QCoreApplication* app)
{
    if (!isFolder(kaldor::resolvePath(source)))
        return false;
    return copyFolderEntries(source, target, mode, app);
}

bool MiscUtil::copyFolderEntries(QString source, QString target, int mode, QCoreApplication* app)
{
    if (!targetDriveExists(target))
        return false;
    return copyEntries(kaldor::resolvePath(source), kaldor::resolvePath(target), mode, app, true);
}

bool MiscUtil::copyFolderFile(QString source, QString target, bool replace)
{
    const QString from = kaldor::resolvePath(source);
    if (!QFileInfo(from).isFile() || QFileInfo(from).isSymLink())
        return false;
    return copyOneFile(from, kaldor::resolvePath(target), replace);
}

void MiscUtil::requestFolderCopyStop(bool stop) { g_stopRequested = stop; }

bool MiscUtil::folderCopyStopRequested() { return g_stopRequested; }

void MiscUtil::setFolderCopyHook(FolderCopyHook hook) { g_copyHook = hook; }

MiscUtil::FolderCopyHook MiscUtil::folderCopyHook() { return g_copyHook; }
