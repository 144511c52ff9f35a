// One update of the program folder from the server's program folder.
//
// Every server file is copied over the program folder, the file it replaces
// saved first under the same relative path in the backup folder. Each copy
// goes to a temporary name in its target folder, is compared with its source
// (size and SHA-256) and then renamed over the target, so a running program
// never sees a half-written file. VERSION.INI comes last: until every other
// file is in place the program folder keeps its old version. Any failure,
// of a backup copy as of a program copy, stops the run and rolls back:
// created files are removed and every saved file, at any depth, is put back.
//
// The run keeps a journal beside the backup folder ("dovo_BAK.jnl" beside
// "dovo_BAK/"): each file saved, made or copied is recorded before it is.
// A run cut short (binrefresh killed, the power lost) is rolled back from
// the backup folder by the next start before anything else (recoverRun),
// or completed when it had got past its last program copy; a run never
// starts while such a journal is open, so the backup folder is never
// emptied while it holds the only copies of replaced files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kaldor {
class Journal;
}

class CUpdateRun {
public:
    enum class Result { Updated, Failed };
    enum class CopyKind { Backup, Install };

    // Folders end with "/"; the log is appended to when its folder exists.
    CUpdateRun(const QString& programFolder, const QString& serverFolder, const QString& backupFolder,
               const QString& logPath = defaultLogPath());

    Result run(const QString& localVersion, const QString& serverVersion);

    // Rolls back (or completes) a run of the program folder that was cut
    // short, and logs what it did. False when a run's journal is still open
    // afterwards: another binrefresh runs, or a file could not be put back.
    static bool recoverRun(const QString& programFolder, const QString& backupFolder,
                           const QString& logPath = defaultLogPath());
    // The journal of the runs on a backup folder: "<backup folder>.jnl".
    static QString journalPathFor(const QString& backupFolder);

    // Every file below the folder at any depth, full paths, except the
    // updater itself (any name holding "binrefresh.exe" or equal to the
    // running program's file name, case ignored). Symbolic links are not
    // followed; their paths go into links when given.
    static QStringList collectFiles(const QString& folder, QStringList* links = nullptr);
    // Deletes everything below the folder (links as links); the folder stays.
    static void deleteTree(const QString& folder);
    // Adds the owner's write permission to an existing file.
    static void clearReadOnly(const QString& path);

    // One log line: the local time ("yyyy/MM/dd hh:mm:ss ") or 20 blanks,
    // the text, CR LF; Shift-JIS.
    void writeLog(const QString& text, bool withTime) const;
    static QString defaultLogPath();    // C:/KALDOR/LOG/Binrefresh.log

    // Tests: true makes the copy of that file fail.
    using FailureHook = std::function<bool(CopyKind kind, const QString& relativePath)>;
    void setFailureHook(FailureHook hook) { m_failureHook = std::move(hook); }

    // After run(): the files put back by the roll-back (relative paths).
    const QStringList& restored() const { return m_restored; }

private:
    bool copyVerified(const QString& source, const QString& target, CopyKind kind, const QString& rel);
    void fail(const QString& relativePath);
    void rollBack();
    bool makeFolders(const QString& folder);

    QString m_program;
    QString m_server;
    QString m_backup;
    QString m_logPath;
    FailureHook m_failureHook;
    QStringList m_saved;            // relative paths saved into the backup folder
    QStringList m_restored;
    kaldor::Journal* m_journal = nullptr;   // of the run in progress
};
