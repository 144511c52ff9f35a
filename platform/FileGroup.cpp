#include "FileGroup.h"

#include "FileIo.h"
#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldor {

namespace {

QString folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// A step that puts a file back is tried once more past the fault seam, so
// that one failed call does not leave the new file in place.
void unlinkFile(const QByteArray& path)
{
    if (io::unlink(path.constData()) != 0 && errno != ENOENT)
        ::unlink(path.constData());
}

} // namespace

QString FileGroupReplacement::stagedOf(const QString& target)
{
    return folderOf(target) + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".qemnew");
}

FileGroupReplacement::~FileGroupReplacement() { cancel(); }

void FileGroupReplacement::failAt(const QString& target, const char* step, int error)
{
    if (m_error != 0)
        return;
    m_error = error ? error : EIO;
    m_step = step;
    m_failedTarget = target;
}

void FileGroupReplacement::fail(const QString& target, int error, const char* step) { failAt(target, step, error); }

bool FileGroupReplacement::add(const QString& target, const QByteArray& bytes)
{
    if (m_done || !ok())
        return false;
    File f;
    f.target = target;
    f.native = QFile::encodeName(target);
    f.staged = QFile::encodeName(stagedOf(target));
    struct stat st;
    int mode = -1;
    if (io::lstat(f.native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            failAt(target, "target", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        mode = int(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        failAt(target, "target", errno);
        return false;
    }
    // What a killed run left under the hidden name is no part of the data.
    unlinkFile(f.staged);
    FileReplacement out(QFile::decodeName(f.staged), FileReplacement::Flush::ToDisk, mode);
    if (out.fd() < 0) {
        failAt(target, "create", out.error());
        return false;
    }
    if (!out.write(bytes)) {
        failAt(target, "write", out.error());
        return false;
    }
    if (!out.commit()) {
        failAt(target, "flush", out.error());
        return false;
    }
    m_files.append(f);
    return true;
}

bool FileGroupReplacement::place(File& f)
{
    struct stat st;
    if (::lstat(f.native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        if (io::rename(f.staged.constData(), f.native.constData()) != 0)
            return false;
        f.placed = Placed::New;
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // The old file changes places with the new one in one step and waits
    // under the hidden name.
    if (io::exchange(f.staged.constData(), f.native.constData()) == 0) {
        f.placed = Placed::Swapped;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system that cannot swap names: the old file steps aside first.
    f.kept = f.staged + "old";
    unlinkFile(f.kept);
    if (io::rename(f.native.constData(), f.kept.constData()) != 0)
        return false;
    if (io::rename(f.staged.constData(), f.native.constData()) != 0) {
        const int error = errno;
        if (io::rename(f.kept.constData(), f.native.constData()) != 0)
            ::rename(f.kept.constData(), f.native.constData());
        errno = error;
        return false;
    }
    f.placed = Placed::Moved;
    return true;
}

void FileGroupReplacement::putBack(File& f)
{
    switch (f.placed) {
    case Placed::New:
        unlinkFile(f.native);
        break;
    case Placed::Swapped:
        if (io::exchange(f.staged.constData(), f.native.constData()) != 0)
            ::renameat2(AT_FDCWD, f.staged.constData(), AT_FDCWD, f.native.constData(), RENAME_EXCHANGE);
        break;
    case Placed::Moved:
        if (io::rename(f.kept.constData(), f.native.constData()) != 0)
            ::rename(f.kept.constData(), f.native.constData());
        break;
    case Placed::No:
        break;
    }
    f.placed = Placed::No;
}

void FileGroupReplacement::removeStaged()
{
    for (const File& f : std::as_const(m_files)) {
        unlinkFile(f.staged);
        if (!f.kept.isEmpty())
            unlinkFile(f.kept);
    }
}

bool FileGroupReplacement::commit()
{
    if (m_done)
        return false;
    bool placed = ok();
    for (int i = 0; placed && i < m_files.size(); ++i) {
        if (!place(m_files[i])) {
            failAt(m_files.at(i).target, "rename", errno);
            placed = false;
        }
    }
    QStringList folders;
    for (const File& f : std::as_const(m_files))
        if (!folders.contains(folderOf(f.target)))
            folders << folderOf(f.target);
    for (const QString& folder : std::as_const(folders)) {
        if (placed && !io::syncFolder(folder)) {
            // The new files stand under their names but may not outlive a
            // power cut: the old ones go back, and nothing was written.
            for (const File& f : std::as_const(m_files))
                if (folderOf(f.target) == folder) {
                    failAt(f.target, "folder flush", errno);
                    break;
                }
            placed = false;
        }
    }
    if (!placed) {
        for (int i = int(m_files.size()) - 1; i >= 0; --i)
            putBack(m_files[i]);
        removeStaged();
        m_done = true;
        return false;
    }
    removeStaged();   // the old files
    m_done = true;
    return true;
}

void FileGroupReplacement::cancel()
{
    if (m_done)
        return;
    removeStaged();
    m_done = true;
}

QString FileGroupReplacement::errorText() const
{
    if (m_error == 0)
        return QString();
    return QStringLiteral("%1: %2 failed: %3")
        .arg(m_failedTarget, QLatin1String(m_step), QString::fromLocal8Bit(std::strerror(m_error)));
}

} // namespace kaldor
