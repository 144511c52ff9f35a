// The one way the programs replace a file: the bytes go to a temporary file
// beside the target; it is closed, checked to hold every byte written,
// flushed to the disk and put in the target's place, and the folder is
// flushed. Any failure, that of the folder's flush included, removes the
// temporary file and leaves the target as it was, so that the target is
// always the whole old file or the whole new one, and success is reported
// only once the new one is on the disk.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/types.h>

namespace kaldor {

class FileReplacement {
public:
    enum class Flush {
        ToDisk,     // files that hold a dealer's data or settings
        NotFlushed  // working files written anew as a session goes on (print jobs, copies of test trees)
    };
    // The file gets the permission bits given; without them, an existing
    // target's, or for a new file those of open() (0666 less the mask). A
    // target that is a folder or another special file is never replaced.
    explicit FileReplacement(const QString& target, Flush flush = Flush::ToDisk, int mode = -1);
    ~FileReplacement();   // cancels what is not committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool write(const char* data, size_t size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), size_t(bytes.size())); }
    // The temporary file, for a copy that writes it itself (sendfile); -1
    // when it could not be made.
    int fd() const { return m_fd; }
    // Counts bytes written through fd() by the caller.
    void wrote(qint64 size) { m_written += size; }
    void fail(int error);
    bool ok() const { return m_fd >= 0 && m_error == 0; }

    // Puts the file in place of the target; false when any step failed,
    // with the target as it was and no temporary file left.
    bool commit();
    void cancel();

    // Puts the files in place of their targets together: all of them, or
    // none. Every file is flushed and checked first; then each changes
    // places with its target, and the folders are flushed; a failure on the
    // way puts the targets already replaced back (a rename, which needs no
    // room on the drive). False when any step failed: every target as it
    // was and no temporary file left (a target that could not even be put
    // back, on a drive that went away, is logged). The replacement whose
    // step failed tells why (errorText); the others tell nothing.
    static bool commitTogether(const QList<FileReplacement*>& files);

    // The hidden temporary file beside target (".<name>.qemcopy"); one
    // left by a killed run is no part of the data.
    static QString temporaryOf(const QString& target);

    const QString& target() const { return m_target; }
    // errno of the step that failed, the step ("target", "create",
    // "write", "flush", "close", "rename", "folder flush", ...), and both in
    // words, for a log.
    int error() const { return m_error; }
    QString step() const { return QLatin1String(m_step); }
    QString errorText() const;

private:
    void failAt(const char* step, int error);
    void removeTemporary();
    // The steps of a commit: the file flushed, checked and closed; put in
    // the target's place; and, after a later failure, taken back.
    bool finishFile();
    bool putInPlace();
    void takeBack();

    QString m_target;
    QByteArray m_native;
    QByteArray m_temp;
    Flush m_flush;
    int m_fd = -1;
    qint64 m_written = 0;
    int m_error = 0;
    const char* m_step = "";
    bool m_done = false;
    bool m_placed = false;    // stands in the target's place, not yet final
    bool m_swapped = false;   // ... and the old file under the temporary name
};

// Replaces the file at path by bytes in one step (above); on false *error,
// when given, tells why.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Replaces the files at the paths by their bytes, all of them or none
// (commitTogether); on false *error, when given, tells why.
bool replaceFiles(const QList<QPair<QString, QByteArray>>& files, QString* error = nullptr);
// Replaces target by a copy of source (bytes and permission bits).
bool replaceFileByCopy(const QString& source, const QString& target, QString* error = nullptr);

} // namespace kaldor
