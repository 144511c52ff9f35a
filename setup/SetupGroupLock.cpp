/*
 * Guards a shared folder with a file that names its owner. acquire creates the file exclusively;
 * when it already exists, isStale reads the owner back and decides whether it may be replaced. The
 * path then stays in the one Holder of the process until release or the end of the process removes
 * the file. isStale parses what ownerText writes, so the two must change together.
 */
#include "SetupGroupLock.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Removes the held mark when the process ends through main's return or
// exit(), whatever ended the run.
struct Holder {
    QString path;
    ~Holder()
    {
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
};

Holder& holder()
{
    // There is room for one path, so a caller releases one mark before it acquires another.
    static Holder h;
    return h;
}

bool processRuns(long pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only checks; EPERM means the process exists but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool createExclusive(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    const QByteArray text = GroupSetupLock::ownerText();
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    // A mark without its full owner text could not be recognised as stale later, so it is removed
    // at once.
    if (!written) {
        ::unlink(name.constData());
        return false;
    }
    return true;
}

} // namespace

namespace GroupSetupLock {

QByteArray ownerText()
{
    return QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(qint64(::getpid())) + '\n';
}

bool isStale(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.read(512).trimmed().split(' ');
    if (fields.size() != 2 || fields.at(0) != QSysInfo::machineHostName().toUtf8())
        return false;
    bool ok = false;
    const long pid = fields.at(1).toLong(&ok);
    return ok && pid != long(::getpid()) && !processRuns(pid);
}

bool acquire(const QString& path)
{
    if (createExclusive(path)) {
        holder().path = path;
        return true;
    }
    if (errno != EEXIST || !isStale(path))
        return false;
    ::unlink(QFile::encodeName(path).constData());
    // Still exclusive: if another process creates the mark after the unlink, this call gives
    // false.
    if (!createExclusive(path))
        return false;
    holder().path = path;
    return true;
}

void release()
{
    if (holder().path.isEmpty())
        return;
    ::unlink(QFile::encodeName(holder().path).constData());
    holder().path.clear();
}

QString heldPath() { return holder().path; }

} // namespace GroupSetupLock
