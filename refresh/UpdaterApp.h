// The application side of binrefresh: the folders and versions of one
// start, the decision whether an update is due, the message table of
// binrefr_00.ini / binrefr_01.ini, and the start of kmain.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// First line of a text file without its line end; "" when the file cannot
// be opened or holds nothing.
QString readFirstLine(const QString& path);

class CUpdaterApp {
public:
    // What the start decided.
    enum class Start {
        NothingStarted,     // no local version: end without starting anything
        MainStarted,        // not a client, or no update due: kmain started with "-v"
        UpdateDue           // the dialog asks the user
    };

    CUpdaterApp() = default;

    // Steps of the start: folders from the working folder, the recovery of
    // an update that was cut short (CUpdateRun::recoverRun), the keys of
    // DOZIRO.INI, the client check and the version check (kmain is started
    // with "-v" where no update is due). The message table is loaded when
    // an update is due.
    Start start(const QString& workingFolder);

    const QString& localVersion() const { return m_localVersion; }
    const QString& serverVersion() const { return m_serverVersion; }
    const QString& programFolder() const { return m_programFolder; }    // ends with "/"
    const QString& serverFolder() const { return m_serverFolder; }      // ends with "/"
    const QString& backupFolder() const { return m_backupFolder; }      // ends with "/"
    int pkgKbn() const { return m_pkgKbn; }

    // The message file of the package in the program folder's translations/.
    QString messageFilePath() const;
    // Fills the process-wide message table from the file (empty when it is
    // missing). Lines without "=" are skipped; a later key replaces an earlier.
    bool loadMessageTable();
    // The text of a key, "\n" (backslash and n) turned into line breaks; ""
    // for a key the file did not define.
    static QString lookupMessage(const QString& key);
    static void clearMessageTable();

    // True while some process holds kmain's lock.
    static bool isMainProgramRunning();
    // Starts kmain of the program folder with the given parameters ("-v" or
    // none); does not wait.
    void launchMainProgram(const QStringList& parameters) const;

    // Tests: receives every start of kmain instead of the program runner.
    using Launcher = std::function<void(const QString& program, const QStringList& arguments)>;
    static void setLauncher(Launcher launcher);

    // The server's program folder of a drive letter and package kind.
    static QString serverFolderFor(const QString& serverDrive, int pkgKbn);

private:
    QString m_localVersion;
    QString m_serverVersion;
    QString m_programFolder;
    QString m_serverFolder;
    QString m_backupFolder;
    int m_pkgKbn = 0;
};
