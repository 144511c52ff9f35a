// The worker thread that installs the program tree from the medium: the
// folders of [DIR], the files of [COPYFILE] and of the list of the chosen
// system kind, the server's program copy, and the environment keys of the
// new installation's DOZIRO.INI. Every step goes into the installer log.
//
// An overwrite installation runs under a journal (drive + "/kbk_install.jnl"):
// every file it replaces is kept in drive + "/kbk_install" and noted before
// it is replaced, every file it adds is noted before it is made. A failure
// puts them all back and removes what was added; an installation cut short
// (killed, power lost) is finished or undone the same way by the next start
// of the installer, before it changes anything. The server's program copy
// is built in a staging folder that replaces the old one only when
// everything was copied. The backup folder goes only when every original
// is back in place or the installation went through.
#pragma once

#include <QString>
#include <QThread>

#include <memory>

namespace kaldor {
class Journal;
}

class CCopySystemFile : public QThread {
public:
    enum Event {
        Done = 12380,
        BackupFailed = 20000,
        DeleteFailed = 30000,
        MkdirFailed = 30010,
        CopyBackFailed = 30020,
        SourceMissing = 30030,
        CopyFailed = 30040,
        EnvFileMissing = 32010
    };

    // progressBar and fileLabel (may be null) receive the progress through
    // queued calls of setMaximum/setValue and setText on their own thread.
    CCopySystemFile(QObject* wizard, QObject* progressBar = nullptr, QObject* fileLabel = nullptr);
    ~CCopySystemFile() override;

    // Finishes or undoes an overwrite installation on drive ("C:") that was
    // cut short; true when none is left (or there was none), false when its
    // journal is held by a running installer or cannot be read or undone
    // (its backup folder then stays as it is).
    static bool settleCutShort(const QString& drive);
    static QString journalPath(const QString& drive);

    // Copies one file into the server program folder (creating its folders);
    // true on failure, after the event has been posted.
    bool copyToServerFolder(const QString& source, const QString& destination);

protected:
    void run() override;

private:
    bool runSteps();
    // One list line (COPYFILE or a system-kind list); false after an event.
    enum class List { CopyFile, Hanbai, Kyohan };
    bool copyLine(const QString& line, List list);
    void progress();
    void fail(int type);
    void failText(int type, const QString& text);
    void rollBack();

    QObject* m_wizard;
    QObject* m_bar;
    QObject* m_label;
    int m_step = 0;
    bool m_overwrite = false;
    bool m_server = false;
    QString m_drive;
    QString m_staging;                          // resolved staging folder of the server copy
    QString m_backupFolder;                     // resolved backup folder of replaced files
    int m_kept = 0;                             // copies in the backup folder
    std::unique_ptr<kaldor::Journal> m_journal; // of an overwrite installation
};
