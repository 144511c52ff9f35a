// The worker thread that installs the program tree from the medium: the
// folders of [DIR], the files of [COPYFILE] and of the list of the chosen
// system kind, the server's program copy, and the environment keys of the
// new installation's DOZIRO.INI. Every step goes into the installer log.
//
// An overwrite installation backs up every file it replaces and puts them
// all back (and removes what it added) when the installation fails; the
// server's program copy is built in a staging folder that replaces the old
// one only when everything was copied.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>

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
    void dropBackups();

    QObject* m_wizard;
    QObject* m_bar;
    QObject* m_label;
    int m_step = 0;
    bool m_overwrite = false;
    bool m_server = false;
    QString m_drive;
    QString m_staging;                          // resolved staging folder of the server copy
    QString m_backupFolder;                     // resolved backup folder of replaced files
    QList<QPair<QString, QString>> m_backups;   // destination, backup copy
    QStringList m_added;                        // files the overwrite installation created
};
