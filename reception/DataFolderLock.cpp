/*
 * Holds an exclusive flock on a file named after the data folder; whether the descriptor is open
 * decides what tryLock, unlock and the destructor do.
 */
#include "DataFolderLock.h"

#include "Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::DataFolderLock(const QString& dataPath)
{
    QString folder = kaldor::resolvePath(dataPath);
    // Otherwise "data/" would give "data/.lck", a file inside the folder.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_path = folder + QStringLiteral(".lck");
}

DataFolderLock::~DataFolderLock() { unlock(); }

bool DataFolderLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        m_state = State::CannotMake;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close() can overwrite it.
        m_state = errno == EWOULDBLOCK ? State::Busy : State::CannotMake;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_state = State::Held;
    return true;
}

// The file stays on disk: deleting it could let two processes lock different inodes under one
// name.
void DataFolderLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_state = State::Free;
}
