/*
 * Gives processes named locks: a name maps to a file in one lock folder, and whoever has an
 * exclusive flock on that file holds the lock. NamedMutex keeps the open descriptor as its whole
 * state, built on lockFileAt() and unlockFile(), which also serve bare paths. Lock files are never
 * deleted here, so a file's presence says nothing; the kernel drops the flock once its last
 * descriptor closes, even after a crash.
 */
#include "LockFile.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldor {

namespace {

QMutex& folderMutex()
{
    // Never destroyed: still there for a call from an exit handler.
    static QMutex& m = *new QMutex;
    return m;
}

QString& folderOverride()
{
    // Never destroyed: still there for a call from an exit handler.
    static QString& f = *new QString;
    return f;
}

QString lockFileOf(const QString& name)
{
    QString safe;
    // Names differing only in replaced characters share a lock: "a/b" and "a_b" both give
    // a_b.lock.
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
                        || u == '-' || u == '_' || u == '.';
        safe += ok ? c : QLatin1Char('_');
    }
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe.prepend(QLatin1Char('_'));
    const QString folder = NamedMutex::lockFolder();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder + QLatin1Char('/') + safe + QStringLiteral(".lock");
}

int openLockFile(const QString& path, int mode = 0600)
{
    // Without O_CLOEXEC a program started by this one would inherit the descriptor and keep the
    // lock alive.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
}

} // namespace

int lockFileAt(const QString& path, int mode)
{
    const int fd = openLockFile(path, mode);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void unlockFile(int& fd)
{
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

NamedMutex::NamedMutex(const QString& name) : m_name(name) {}

NamedMutex::~NamedMutex()
{
    unlock();
}

bool NamedMutex::tryLock()
{
    // Not counted: a repeated call while held just returns true, and one unlock() releases.
    if (m_fd < 0)
        m_fd = lockFileAt(filePath());
    return m_fd >= 0;
}

void NamedMutex::unlock() { unlockFile(m_fd); }

bool NamedMutex::isLocked() const
{
    return m_fd >= 0;
}

QString NamedMutex::name() const
{
    return m_name;
}

QString NamedMutex::filePath() const
{
    return lockFileOf(m_name);
}

bool NamedMutex::isHeldElsewhere(const QString& name)
{
    const int fd = openLockFile(lockFileOf(name));
    if (fd < 0)
        return false;
    // The fresh open has its own flock state, so a lock held by this very process counts as held
    // too.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

QString NamedMutex::lockFolder()
{
    {
        QMutexLocker lock(&folderMutex());
        if (!folderOverride().isEmpty())
            return folderOverride();
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QFile::decodeName(runtime)).exists())
        return QFile::decodeName(runtime) + QStringLiteral("/kaldor");
    return QDir::tempPath() + QStringLiteral("/kaldor-%1").arg(::getuid());
}

void NamedMutex::setLockFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    // An empty folder restores the default choice; locks already held stay on their old files.
    folderOverride() = folder;
}

} // namespace kaldor
