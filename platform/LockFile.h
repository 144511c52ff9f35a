// Named mutexes as lock files held with flock(2).
//
// The lock file lives in the lock folder ($XDG_RUNTIME_DIR/kaldor, else
// <temp>/kaldor-<uid>); the lock is held while the object lives (or until
// unlock()) and ends with the process at the latest.
#pragma once

#include <QString>

namespace kaldor {

class NamedMutex {
public:
    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Takes the lock without waiting; false when another holder has it
    // (another process or another NamedMutex object of the same name).
    bool tryLock();
    void unlock();
    bool isLocked() const;          // held by this object

    QString name() const;
    QString filePath() const;

    // True when some holder has the named lock at this moment.
    static bool isHeldElsewhere(const QString& name);
    static QString lockFolder();
    static void setLockFolder(const QString& folder);   // tests

private:
    QString m_name;
    int m_fd = -1;
};

// Takes the flock of the file at path (created with the mode when missing,
// never through a symbolic link) without waiting: the open descriptor, or
// -1 when another holder has it or the file cannot be opened.
int lockFileAt(const QString& path, int mode = 0600);
// Drops a lock taken with lockFileAt and sets fd to -1.
void unlockFile(int& fd);

} // namespace kaldor
