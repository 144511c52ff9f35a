// Files that belong together, replaced as one change: a saved look-up with
// its export files, the two order interface files. Each file's new contents
// go to a temporary file beside its target (add); commit() puts them all in
// place together (FileReplacement::commitTogether): all of them, or, after
// a failure at any step, the flush of a folder included, none, with every
// old file back and nothing left beside the targets.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace kaldor {

class FileReplacement;

class FileGroupReplacement {
public:
    FileGroupReplacement();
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
    bool isEmpty() const { return m_files.empty(); }

    // Puts all files in place; false, with every target as it was, when any
    // step failed (an add() among them).
    bool commit();
    // Drops what add() wrote; the targets stay as they were.
    void cancel();

    // The file whose step failed, the step ("target", "create", "write",
    // "flush", "rename", "folder flush", or the caller's), and its errno.
    QString failedTarget() const { return m_failedTarget; }
    QString failedStep() const { return m_step; }
    int error() const { return m_error; }
    QString errorText() const;

private:
    void failAt(const QString& target, const QString& step, int error);

    std::vector<std::unique_ptr<FileReplacement>> m_files;
    QString m_failedTarget;
    QString m_step;
    int m_error = 0;
    bool m_done = false;
};

} // namespace kaldor
