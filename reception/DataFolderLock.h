// The lock that qem_mbox and qem_back share while they change a catalogue
// data folder: the file beside the folder ("D:/kaldor/qemdata.lck" for the
// folder "D:/kaldor/qemdata/"), held with flock(2). It lies beside the
// folder, not in it, so that it stays with the folder's name while the
// folder itself is renamed away and back, and can be taken while the
// folder is missing (a recovery that gives it back).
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
    enum class State { Free, Held, Busy, CannotMake };

    // dataPath: the data folder, with or without its trailing "/", in any
    // form the path resolver takes.
    explicit DataFolderLock(const QString& dataPath);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting; false when another process (or
    // another object of this process) holds it (state Busy), or the lock
    // file cannot be made, say on a drive that cannot be written (state
    // CannotMake).
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    State state() const { return m_state; }
    QString filePath() const { return m_path; }

    // The name of the lock file that versions before this one kept inside
    // the data folder (a copied tree may still hold one).
    static QString fileName() { return QStringLiteral("qemsys.lck"); }

private:
    QString m_path;
    int m_fd = -1;
    State m_state = State::Free;
};
