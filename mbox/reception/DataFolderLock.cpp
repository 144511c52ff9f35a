/*
 * Builds the lock file's path once, then takes and gives back the lock through one descriptor,
 * which stays negative until tryLock() succeeds.
 */
#include "DataFolderLock.h"

#include "LockFile.h"
#include "Paths.h"

DataFolderLock::DataFolderLock(const QString& dataPath)
{
    QString folder = kaldor::resolvePath(dataPath);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_path = folder + fileName();
}

DataFolderLock::~DataFolderLock() { unlock(); }

bool DataFolderLock::tryLock()
{
    // A lock already held answers true without a second attempt.
    if (m_fd < 0)
        m_fd = kaldor::lockFileAt(m_path, 0644);
    return m_fd >= 0;
}

void DataFolderLock::unlock() { kaldor::unlockFile(m_fd); }
