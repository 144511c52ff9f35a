// The delivery application run of the reception: the receiver box, the
// generations of the main and the ZW data, and what a generation changes in
// the catalogue data folder.
//
// The automatic reception screen runs it once; the manual reception screen
// runs the same procedure on the user's request. The screen supplies the
// hooks: the message line, the keys, and the wait between attempts.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CEnvSettings;
class QTextStream;
namespace kaldor {
class Journal;
}

// The receiver box's settings file "../setfil/QZENV.INI", section [ENVSET].
struct QzEnv {
    QString id;
    QString password;     // kept in memory only: never written or logged
    QString minfo;
    int retry = 0;
    int interval = 0;     // minutes
    QString foldername;

    // Reads the file afresh. The file holds the account's password: when
    // others may read it, its permissions are narrowed to its owner (0600).
    static QzEnv read();
    static QString path();
};

class ReceptionRun {
public:
    struct Hooks {
        std::function<void(const QString& msgId)> showMessage;
        // Keys of the screen off (false) while the run waits, on again after.
        std::function<void(bool enabled)> setKeysEnabled;
        // Before each reception-log line (the menus are enabled again).
        std::function<void()> beforeLog;
        // Waits the milliseconds without letting window events run; the
        // default measures them with a running clock.
        std::function<void(qint64 ms)> wait;
        // The box that follows a failure's log line (the manual reception
        // and the disc): message id and its argument.
        std::function<void(const QString& msgId, const QString& arg)> errorBox;
    };

    // Where the generations come from and how the run reports.
    struct Options {
        // The user asked for the run: the data-set section ends in
        // [ENVSET] CDAreaVer, the log is the run log named by the stamp,
        // a failed send list ends the run, no line for a success.
        bool manual = false;
        // Not empty: the generation files lie in the root of this disc
        // ("E:/"); no receiver box, the file is unzipped where it lies, and
        // every delivered date is compared with the date the series began at.
        QString discRoot;
    };

    explicit ReceptionRun(Hooks hooks = Hooks());
    ReceptionRun(Hooks hooks, Options options);
    ~ReceptionRun();
    ReceptionRun(const ReceptionRun&) = delete;
    ReceptionRun& operator=(const ReceptionRun&) = delete;

    // The application's settings, for PkgKBN and SystemENV (DOZIRO.INI of
    // the working folder when none are given).
    void setAppSettings(CEnvSettings* settings) { m_appSettings = settings; }

    // The whole run: interrupted runs recovered, then every newer
    // generation of the main data and of the ZW data applied.
    void receiveData();
    // The share connected and the box's status 0, with the retries of
    // QZENV.INI; false after logging why not.
    bool connectReceiverBox();
    // The copy log of the generation and its send list: 0 applied, 9 not.
    int applyDelivery(const QString& generationName);
    // One line "stamp,generation,message" appended to "../log/QZ-AUTO.log";
    // for a manual run the bare message appended to the run log.
    void writeReceptionLog(const QString& message);
    // Deletes every folder of the work-folder list.
    void removeWorkFolders();

    // Rolls back (or finishes) every job whose journal in "../log/" is
    // still open and belongs to the data folder (a generation of this
    // program, a restore or roll-back of qem_back, a disc recovery), each
    // with its reception-log line; true when nothing is left half done.
    // The caller holds the data folder's lock.
    bool recoverInterrupted(const QString& dataPath);

    // The run's state, for the screens and tests.
    QString stamp() const { return m_stamp; }
    QString generationName() const { return m_generation; }
    QStringList qzFields() const { return m_qz; }
    QString dataPath() const { return m_dataPath; }
    QStringList workFolders() const { return m_workFolders; }
    QStringList dataFiles() const { return m_dataFiles; }

    // True when the run applied at least one generation and ended without
    // a failure (the last generation missing, not newer, or the update
    // count used up).
    bool appliedWithoutFailure() const { return m_applied && !m_failed; }
    bool applied() const { return m_applied; }

    // "QZ-AUTO.log" in "../log/" of the working folder.
    static QString receptionLogPath();
    // The run log of a manual run: "../log/" + the stamp's digits + ".log".
    QString runLogPath() const;
    // The data-set section: "Dataset" + SA/SV/CL + the area suffix.
    static QString datasetSection(int systemEnv, const QString& area);
    // The QZ value split into its fields (empty parts kept except after the
    // last comma).
    static QStringList splitQz(const QString& value);
    // "yyyyMMdd" read field by field; an invalid date when it does not parse.
    static QDate parseDate(const QString& text);

private:
    enum class PassEnd { NextPass, EndRun };
    PassEnd runPass(int pass, const QString& folderName);
    // One generation from its copy to its clean-up; the outcome of the pass.
    enum class Step { Applied, NextPass, EndRun };
    Step applyGeneration(int pass, int previous, const QString& generationFile);
    // The work folder of the generation being applied.
    QString currentWorkFolder() const { return m_currentWork; }
    // The failed generation is rolled back through its journal; false (and
    // logged) when a step of it is left for the next start.
    bool rollBackCurrent();
    QString field(int i) const { return m_qz.value(i); }
    void show(const QString& id);
    // The log line and, for a manual run, its box; the run failed.
    void fail(const QString& text, const QString& boxId, const QString& arg = QString());

    Hooks m_hooks;
    Options m_options;
    bool m_failed = false;
    CEnvSettings* m_appSettings = nullptr;
    std::unique_ptr<CEnvSettings> m_doziro;
    QString m_section;
    QStringList m_qz;
    QString m_dataPath, m_workFolder, m_backupRoot;
    QString m_generation = QStringLiteral("---");
    QString m_currentDateText;
    QString m_stamp;
    QString m_copyLog;   // the copy log of the generation being applied
    QStringList m_workFolders;
    QStringList m_dataFiles;
    QString m_currentWork;
    QString m_infoName;
    QString m_updateCount;
    int m_remaining = 0;
    int m_lines = 0;
    bool m_stop = false;
    bool m_applied = false;
    QDate m_qzDate;
    QDate m_lastApplied;
    QDate m_newDate;
    QString m_newDateText;
    std::unique_ptr<kaldor::Journal> m_journal;
};
