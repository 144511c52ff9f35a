#include "FileWrite.h"

#include "FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <memory>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldor {

namespace {

QString folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

} // namespace

QString FileReplacement::temporaryOf(const QString& target)
{
    const QFileInfo info(target);
    return folderOf(target) + QStringLiteral("/.") + info.fileName() + QStringLiteral(".qemcopy");
}

FileReplacement::FileReplacement(const QString& target, Flush flush, int mode)
    : m_target(target), m_native(QFile::encodeName(target)), m_flush(flush)
{
    if (target.isEmpty()) {
        failAt("name", ENOENT);
        m_done = true;
        return;
    }
    struct stat st;
    if (io::stat(m_native.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            failAt("target", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            m_done = true;
            return;
        }
        if (mode < 0)
            mode = int(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        failAt("target", errno);
        m_done = true;
        return;
    }
    // A hidden name derived from the target's, so that one left by a run
    // that was killed is taken again (and the data copies leave such
    // names out); under a name of its own when another writer holds that
    // one, or when the target's name is near the length limit.
    const QString fixed = temporaryOf(target);
    if (QFile::encodeName(QFileInfo(fixed).fileName()).size() <= 255) {
        m_temp = QFile::encodeName(fixed);
        m_fd = io::open(m_temp.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            io::close(m_fd);   // another writer's
            m_fd = -1;
        } else if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0) {
            // Ours, but it cannot be emptied: it goes, and a name of its own is taken.
            removeTemporary();
            io::close(m_fd);
            m_fd = -1;
        } else if (m_fd < 0 && errno != EEXIST && errno != ELOOP && errno != EISDIR) {
            failAt("create", errno);
            m_done = true;   // nothing to remove
            return;
        }
    }
    const QByteArray stem = QFile::encodeName(folderOf(target)) + "/.part-";
    static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = stem;
        for (int i = 0; i < 8; ++i)
            m_temp += digits[QRandomGenerator::global()->bounded(int(sizeof digits) - 1)];
        m_fd = io::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        failAt("create", errno);
        m_done = true;   // nothing to remove
        return;
    }
    // An existing target's bits exactly; a new file's less the mask, as open() gives them.
    if (mode >= 0 && ::fchmod(m_fd, mode_t(mode)) != 0)
        failAt("chmod", errno);
}

FileReplacement::~FileReplacement() { cancel(); }

void FileReplacement::failAt(const char* step, int error)
{
    if (m_error != 0)
        return;
    m_error = error ? error : EIO;
    m_step = step;
}

void FileReplacement::fail(int error) { failAt("write", error); }

bool FileReplacement::write(const char* data, size_t size)
{
    if (!ok())
        return false;
    if (!io::writeAll(m_fd, data, size)) {
        failAt("write", errno);
        return false;
    }
    m_written += qint64(size);
    return true;
}

bool FileReplacement::commit() { return commitTogether({this}); }

bool FileReplacement::finishFile()
{
    if (m_done)
        return false;
    if (m_fd >= 0 && m_error == 0) {
        // The disk may refuse the bytes only now (a full disk that the
        // page cache hid, a network file system at the close).
        if (m_flush == Flush::ToDisk && io::fsync(m_fd) != 0)
            failAt("flush", errno);
        struct stat st;
        if (m_error == 0 && (::fstat(m_fd, &st) != 0 || st.st_size != m_written))
            failAt("check", EIO);
    }
    if (m_fd >= 0) {
        const int closed = io::close(m_fd);
        m_fd = -1;
        if (closed != 0)
            failAt("close", errno);
    }
    return m_error == 0;
}

bool FileReplacement::putInPlace()
{
    // A file flushed to the disk changes places with the old one in one
    // step, so that the old one is still at hand (under the temporary name)
    // until the folder is flushed too: a failure even then leaves the old
    // file, as every other failure does. A new file, or a file system that
    // cannot swap names, takes the plain rename.
    m_swapped = false;
    struct stat target;
    if (m_flush == Flush::ToDisk && ::lstat(m_native.constData(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            failAt("rename", EISDIR);   // never swapped with a folder that took the file's place
        else if (S_ISREG(target.st_mode) && io::exchange(m_temp.constData(), m_native.constData()) == 0)
            m_swapped = true;
        else if (S_ISREG(target.st_mode) && errno != ENOENT && errno != EINVAL && errno != ENOSYS
                 && errno != EOPNOTSUPP)
            failAt("rename", errno);
    }
    if (m_error == 0 && !m_swapped && io::rename(m_temp.constData(), m_native.constData()) != 0)
        failAt("rename", errno);
    m_placed = m_error == 0;
    return m_placed;
}

void FileReplacement::takeBack()
{
    if (!m_placed)
        return;
    m_placed = false;
    m_done = true;
    if (!m_swapped) {
        // A new file goes again.
        if (io::unlink(m_native.constData()) != 0 && ::unlink(m_native.constData()) != 0)
            qWarning("%s: the new file could not be removed again", m_native.constData());
        return;
    }
    if (io::exchange(m_temp.constData(), m_native.constData()) != 0) {
        // (Where even that fails, the drive has gone: the new file stays,
        // as after a plain rename.)
        qWarning("%s: the old file could not be put back", m_native.constData());
    }
    removeTemporary();
}

bool FileReplacement::commitTogether(const QList<FileReplacement*>& files)
{
    bool ok = true;
    for (FileReplacement* f : files)
        ok = f->finishFile() && ok;   // each one closed, whatever the others did
    for (FileReplacement* f : files)
        if (ok && !f->putInPlace())
            ok = false;
    // The new files stand under their names, but may not outlive a power
    // cut until their folders are flushed: when one cannot be, the old
    // files go back (new ones go again), and the job is told that nothing
    // was written.
    QStringList flushed;
    for (FileReplacement* f : files) {
        const QString folder = folderOf(f->m_target);
        if (!ok || f->m_flush != Flush::ToDisk || flushed.contains(folder))
            continue;
        flushed << folder;
        if (!io::syncFolder(folder)) {
            f->failAt("folder flush", errno);
            ok = false;
        }
    }
    if (!ok) {
        for (auto it = files.crbegin(); it != files.crend(); ++it)
            (*it)->takeBack();
        for (FileReplacement* f : files)
            f->cancel();
        return false;
    }
    for (FileReplacement* f : files) {
        f->m_placed = false;
        f->m_done = true;
        if (f->m_swapped)
            f->removeTemporary();   // the old file
    }
    return true;
}

void FileReplacement::removeTemporary()
{
    if (io::unlink(m_temp.constData()) != 0)
        ::unlink(m_temp.constData());   // not left behind because a remove failed once
}

void FileReplacement::cancel()
{
    if (m_fd >= 0) {
        io::close(m_fd);
        m_fd = -1;
    }
    if (!m_done) {
        removeTemporary();
        m_done = true;
    }
}

QString FileReplacement::errorText() const
{
    if (m_error == 0)
        return QString();
    return QStringLiteral("%1: %2 failed: %3").arg(m_target, QLatin1String(m_step), QString::fromLocal8Bit(std::strerror(m_error)));
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileReplacement out(path);
    out.write(bytes);
    const bool ok = out.commit();
    if (!ok && error)
        *error = out.errorText();
    return ok;
}

bool replaceFiles(const QList<QPair<QString, QByteArray>>& files, QString* error)
{
    std::vector<std::unique_ptr<FileReplacement>> out;
    QList<FileReplacement*> all;
    for (const auto& file : files) {
        out.push_back(std::make_unique<FileReplacement>(file.first));
        out.back()->write(file.second);
        all << out.back().get();
    }
    if (FileReplacement::commitTogether(all))
        return true;
    if (error)
        for (const FileReplacement* f : all)
            if (f->error() != 0) {
                *error = f->errorText();
                break;
            }
    return false;
}

bool replaceFileByCopy(const QString& source, const QString& target, QString* error)
{
    const int in = io::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW);
    struct stat st;
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = in < 0 ? errno : EINVAL;
        if (in >= 0)
            io::close(in);
        if (error)
            *error = QStringLiteral("%1: %2").arg(source, QString::fromLocal8Bit(std::strerror(e)));
        return false;
    }
    FileReplacement out(target, FileReplacement::Flush::ToDisk, int(st.st_mode & 07777));
    char buffer[65536];
    while (out.ok()) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            out.fail(errno);
        if (n <= 0)
            break;
        out.write(buffer, size_t(n));
    }
    io::close(in);
    const bool ok = out.commit();
    if (!ok && error)
        *error = out.errorText();
    return ok;
}

} // namespace kaldor
