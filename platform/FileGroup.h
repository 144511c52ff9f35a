// Files that belong together, replaced as one change: a saved look-up with
// its export files, the two order interface files. The new contents of
// each file are written whole and flushed to the disk beside its target
// first (add); commit() then puts every one in its target's place, the old
// file kept beside it under a hidden name, flushes the folders, and only
// then lets the old files go. A failure at any step, the flush of a folder
// included, puts every old file back by renames (which need no room on the
// drive) and removes the new ones, so that the targets are all old or all
// new, with nothing left beside them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kaldor {

class FileGroupReplacement {
public:
    FileGroupReplacement() = default;
    ~FileGroupReplacement();   // cancels what is not committed
    FileGroupReplacement(const FileGroupReplacement&) = delete;
    FileGroupReplacement& operator=(const FileGroupReplacement&) = delete;

    // Writes bytes as the new contents of target (an absolute or working
    // folder path). False when they cannot be written; the group has then
    // failed, and every later add() and commit() does nothing.
    bool add(const QString& target, const QByteArray& bytes);
    // A failure of the caller's own on the way to one of the files (an old
    // file it could not read) fails the group in the same way.
    void fail(const QString& target, int error, const char* step);
    bool ok() const { return m_error == 0; }
    bool isEmpty() const { return m_files.isEmpty(); }

    // Puts all files in place; false, with every target as it was, when any
    // step failed (an add() among them).
    bool commit();
    // Removes what add() wrote; the targets stay as they were.
    void cancel();

    // The file whose step failed, the step ("create", "write", "flush",
    // "rename", "folder flush", or the caller's), and its errno.
    QString failedTarget() const { return m_failedTarget; }
    QString failedStep() const { return QLatin1String(m_step); }
    int error() const { return m_error; }
    QString errorText() const;

    // The hidden name beside target that holds its new contents until the
    // commit, and its old file after it until the end.
    static QString stagedOf(const QString& target);

private:
    enum class Placed { No, New, Swapped, Moved };
    struct File {
        QString target;
        QByteArray native;
        QByteArray staged;
        QByteArray kept;   // the old file, where the file system cannot swap two names
        Placed placed = Placed::No;
    };
    void failAt(const QString& target, const char* step, int error);
    bool place(File& f);
    void putBack(File& f);
    void removeStaged();

    QList<File> m_files;
    QString m_failedTarget;
    const char* m_step = "";
    int m_error = 0;
    bool m_done = false;
};

} // namespace kaldor
