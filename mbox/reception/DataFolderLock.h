// The lock that qem_mbox and qem_back share while they change a catalogue
// data folder: the file "qemsys.lck" in the folder, held with flock(2).
//
// The visible marker "qemsys.loc" (setSystemLock) tells other programs that
// the folder is being changed; it stays behind when a program is killed.
// This lock cannot: the system drops it with the process. Whoever holds it
// may therefore trust that no other run is applying or restoring data in
// the folder, and only the holder recovers an interrupted run.
#pragma once

#include <QString>

class DataFolderLock {
public:
    // dataPath: the data folder, with or without its trailing "/", in any
    // form the path resolver takes.
    explicit DataFolderLock(const QString& dataPath);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting; false when another process (or
    // another object of this process) holds it, or the file cannot be made.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString filePath() const { return m_path; }

    static QString fileName() { return QStringLiteral("qemsys.lck"); }

private:
    QString m_path;
    int m_fd = -1;
};
