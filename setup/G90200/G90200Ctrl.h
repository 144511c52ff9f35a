// The data set-up screen G90200: for the area and the destination chosen
// in its two lists it shows the catalogue data sets configured in
// DOZIRO.INI (catalogue, frame-number, and accessory/PLOV or N-KOV data),
// how each is operated, where it is copied from and to, and the date of
// the CD last set up. F10 runs the set-up of the rows selected: each CD
// is asked for in turn, checked, copied to the hard disk when the data
// set is operated from there, and its date recorded (G90200Run.cpp).
// F4 starts the reception program instead.
#pragma once

#include "SetupDatasets.h"
#include "SetupScreenCtrl.h"
#include "SetupStaging.h"

#include <QStringList>

#include <memory>

class CEnvSettings;
class DataFolderLock;
class QListWidget;
class QListWidgetItem;
class QTable;
class Table2;

class G90200Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90200Ctrl(WindowBase* window);
    ~G90200Ctrl() override;

    // Test seam: the space free on a drive in units of 1,000,000 bytes, in
    // place of the file system's answer (null restores it).
    using FreeSpaceHook = qint64 (*)(const QString& drive);
    static void setFreeSpaceHook(FreeSpaceHook hook);

    // a is older than b: both of three blank-separated parts, compared
    // part by part as texts (the stored versions are fixed-width).
    static bool isVersionOlder(const QString& a, const QString& b);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- screen and tables (G90200Ctrl.cpp)
    void ChiikiChange();
    void ShimukeChange();
    void ChgLS001();
    void ChgLS002();
    void leaveScreen();
    void startReception();
    bool confirmRun();
    bool checkBaseData();
    QString areaSummary(QListWidget* list, const QString& prefix) const;
    QString optionSummary(const QString& letter) const;
    void connectLists();
    void setSectionBase();
    void setAreaSection();
    void setFrameSection();
    void fillAreaTable();
    void fillFrameTable();
    void fillOptionTable();
    void fillTableColumns();
    void appendRow(Table2* table, const QString& code, int at = -1);
    void saveSelection(Table2* table, const QString& key);
    void restoreSelection(Table2* table, const QString& key);
    QStringList entriesOf(const QStringList& entries, const QString& key) const;
    QString datasetField(const QString& code, int index, int flag) const;
    int currentArea() const;
    int currentDestination() const;
    void enableRunKeys(bool satellite);
    void showGuidance(const QString& id);
    QString button(const char* text) const;

    // ---- the run (G90200Run.cpp)
    void runSetup();
    bool runKey(const QString& key);
    bool processCode(const QString& key, const QString& code, const QString& areaCode);
    QStringList codesOf(const QStringList& entries);
    int operationKind(const QString& code) const;
    bool requestCD(const QString& code);
    bool confirmOlderCD(const QString& code);
    int checkFamilyDates(const QString& code);
    QString baseCDLabel(const QString& code);
    // The [section] key=value entries that give the component the date.
    QList<CEnvSettings::KeyValue> datasetDateValues(const QString& code, const QString& date);
    bool storeDates(const QList<CEnvSettings::KeyValue>& values);
    bool storeFamilyDates(const QString& code);
    bool createLockFile();
    void removeLockFile();
    QString lockFolder() const;
    void setControlsEnabled(bool on);
    bool evaluateRetry(int answer);
    QString cdProgramVersion() const;
    void resetScreen();
    void letEventsRun();
    bool runAborted() const { return runState == 0 || m_aborted; }
    QString cdLabelPrefix(const QString& code) const;
    int cdArea(const QString& code) const;
    QString areaSectionOf(int area) const;

    // ---- the copy (G90200Run.cpp)
    qint64 diskSpaceMB(const QString& code, int which) const;
    bool copyComponent(const QString& code);
    bool copyAreaData(const QString& code);
    // "" when the master files are in; otherwise the id of the box that
    // says why not.
    QString copyMasterFiles(const QString& code);
    bool prepareTarget(const QString& code, int relation);
    // The drive ("E:") of the first place the component's set-up changes
    // (its target, the local data folder, the targets of its family that it
    // empties) that cannot be reached now; "" when every one can.
    QString unreachableDrive(const QString& code, int relation) const;
    QStringList sourceEntries(const QString& code) const;
    bool holdCopiedEntries(const QString& code);
    QString targetPath(const QString& code) const;
    QString dataRoot(const QString& code) const;
    QString localDataPath(bool create) const;
    QStringList masterFileList(const QString& code) const;

    // ---- state of the screen
    int runState = 0;
    bool cancelled = false;
    QStringList pendingCodes;
    QString areaSection, frameSection, sectionBase;
    std::unique_ptr<CEnvSettings> cdInfo;
    QString callerScreen;
    QString highestFrameCode;
    SetupDatasets::ListPairing pairing;   // the echo guards of the two lists
    bool hasBaseDate = false;
    int lastArea = 0, lastDestination = 0;
    QStringList runKeys;
    QStringList selectionEntries;
    QStringList runEntries;
    bool isClient = false;
    std::unique_ptr<CEnvSettings> serverSettings;
    int cdAreaVer = 1;
    bool serverHasQZ = false;

    // ---- state of a run
    QString cdDate;
    bool versionFlag = false;
    QString installedVersion, cdVersion;
    bool m_inRun = false;        // runSetup is on the stack
    bool m_aborted = false;      // the run was reset while it was on the stack
    bool m_copying = false;      // a copy of CD data is going on
    int m_runKeyIndex = 0;       // the key a paused run goes on with
    std::unique_ptr<DataFolderLock> m_folderLock;
    std::unique_ptr<kaldor::Journal> m_runJournal;   // the marker file of the run
    QString m_lockPath;
    // The component being replaced: its old data set aside, its new data
    // coming in (null between components).
    std::unique_ptr<SetupStaging> m_staging;
    bool m_filling = false;

    QListWidget* ls001 = nullptr;
    QListWidget* ls002 = nullptr;
    Table2* tbl001 = nullptr;
    Table2* tbl002 = nullptr;
    Table2* tbl003 = nullptr;
};
