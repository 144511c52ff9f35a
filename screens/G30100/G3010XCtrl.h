// The vehicle information input: G30100Ctrl on the domestic form G30100
// and G30101Ctrl on the overseas form G30101. Both are this one body; it
// reaches the form's widgets by their object names, which the two forms
// share, and decides what differs between the packages by the package kind
// taken at construction (domestic), never by the screen id.
//
// The clerk identifies the vehicle by frame number (IN001, IN002),
// designation or VIN (IN003), car name or catalogue code (IN004), vehicle
// model code (IN006) or PLOV model code (IN010); a search that settles a
// value locks its input (read-only, grey). F10 commits what is fixed into
// the common data and hands the vehicle to the search route G30200. F11
// and F12 call and save a vehicle file under "../SAVE/".
//
// The class's members stand in files by concern: G3010XCtrl.cpp the life
// cycle and the keys, menus and buttons; G3010XInputs.cpp the inputs, their
// locking and the focus; G3010XCandidates.cpp the candidate lists, feature
// symbols and the catalogue shown; G3010XHandOver.cpp F10's commit and
// hand-over and the dealer-link data; G3010XFiles.cpp the vehicle files;
// G3010XSearch.cpp the searches; G3010XVin.cpp the designation number and
// VIN; G3010XLines.cpp the other catalogue lines; G3010XRestore.cpp the
// return from a side screen.
#pragma once

#include "WindowBaseController.h"

#include "VehicleRecords.h"

#include <QString>
#include <QStringList>

class QDateTime;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class RegistrationBox;

class G3010XCtrl : public WindowBaseController {
    Q_OBJECT
public:
    // className: "G30100Ctrl" or "G30101Ctrl", for the debug lines.
    G3010XCtrl(WindowBase* window, const char* className);
    ~G3010XCtrl() override;

    // ---- Menu item ids.
    enum MenuId { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, KeyboardMenu = 10, HelpMenu = 11 };
    enum ItemId {
        ItemClear = 14, ItemCatalog = 15, ItemFeatures = 16, ItemModel = 17, ItemAccessory = 18, ItemPlov = 19,
        ItemCampaign = 20, ItemRecall = 21, ItemComplete = 22, ItemFileCall = 23, ItemFileSave = 24,
        ItemPrevious = 34, ItemBusinessMenu = 35, ItemHardCopy = 55, ItemSoftKeyboard = 74, ItemHelp = 94
    };

    // ---- inputState values of this screen's own actions.
    enum InputState {
        StateModelCode = 1, StateFrameNo = 4, StateRecall = 9, StateFileCall = 10, StateFileSave = 11,
        StateComplete = 13
    };

    // True when the trimmed text is not empty and the edit is read-only or
    // disabled.
    static bool isFixedInput(const QLineEdit* edit);
    // The TXT vehicle-file line of the vehicle data (225 characters).
    QString formatListLine();
    // The CSV vehicle-file line of the vehicle data (33 quoted values;
    // quotes inside a value are doubled).
    QString formatCsvLine() const;
    // The 33 values of a CSV vehicle-file line; false when it holds fewer.
    static bool splitCsvLine(const QString& line, QStringList* values);
    // True when a value that becomes part of file names holds only
    // letters, digits, "-" and "@".
    static bool isFileNameCode(const QString& value);
    // The same for a designation, which may hold the blanks that pad it
    // before its frame serial.
    static bool isDesignationCode(const QString& value);

    // ---- the vehicle data (dealer link, vehicle file, commit)
    QString linkModelField, linkFrameSerial, linkFramePrefix, linkCatalogCode, linkModelCode;
    QString linkRegistrationDate, linkColourCode, linkTrimCode, linkMemo;
    QStringList linkFeatureList;

    int inputState = 999;
    int processMode = 101;
    int linkCallState = 0;
    bool commitSucceeded = false;
    bool catalogFound = false;
    QStringList vinPrefixList;
    QStringList languageKindList;

public slots:
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void enterPressed() override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void LS003_valueChanged(int value);
    void LS004_valueChanged(int value);
    void LS003_textChanged(const QString& text);
    void LS004_textChanged(const QString& text);
    void IN009_textChanged(const QString& text);
    void delayedRestoreFocus();

public:
    // ---- the spine of the screen
    void runLinkHandover();
    void resetScreen(bool clearLink);
    void clearInputFields();
    // What one search computes for itself and its display reads: emptied
    // when a search starts and by the reset.
    void clearSearchState();
    void clearLinkData();
    void setInputEditable(QLineEdit* edit, bool editable);
    void setCatalogLabelColour(const QString& narrowingClass);
    void fillReportLanguages();
    void openModelList(int mode);
    // Read the chosen vehicle file into the vehicle data; false when it was
    // refused (the message is shown) or could not be read.
    bool readVehicleTxtFile();
    bool readVehicleCsvFile();
    bool moveFocusByArrow(QKeyEvent* event);

    // ---- commit
    void commitInputs(bool serialOnlyWhenFixed);
    void storeCandidateLists(const QList<QEM_ShakataJohoRec>& candidates);
    void restoreSavedInputs(bool withKeys);
    bool isScreenEmpty();
    void collectFeatureSymbols(QStringList& engines, QStringList& others);
    void focusNextInput();

    // ---- candidates, features, catalogue
    void showModelCandidates(const QList<QEM_ShakataJohoRec>& candidates);
    void showFeatureSymbols(QStringList symbols);
    void takeLinkData();
    // ---- the restore after a side screen (G3010XRestore.cpp)
    // A saved search recalled on G20500 put back into the inputs.
    void restoreInputs();
    // The feature symbols came back changed from the feature-symbol list.
    bool featureSymbolsChanged();
    bool loadCatalog(const QString& code);
    void showCatalog(const CShamei& record);
    void storeCatalog(const CShamei& record);
    void takeCatalogFromList(CShamei& record);
    bool hasFigureIndexData();

    // ---- vehicle files
    void selectListFile();

    // ---- the searches of the screen
    void searchByFrameNo();
    void searchByModelCode(const QString& key = QString());
    void searchByCatalogCode();
    void searchByDesignationOrVin();
    // The frame-number search continued after the model-code conversion list.
    void resumeFrameSearch();
    void showFeatureSymbolList();
    void convertPlovModel();
    void showProductionData();
    void openAccessoryCatalog();
    void openPlovCatalog();
    void openCampaignSelection();

    // ---- pieces of the searches
    // The model code cut before its first bracket and its second "-".
    static QString baseModelCode(QString code);
    // The strings without repeats, in first-occurrence order.
    static QStringList uniqueStrings(QStringList list);
    void showFrameModel(const QString& frameModel, const QString& suffix, const QString& infix1,
                        const QString& infix2);
    bool modelsDifferInFrameModel(const QList<QEM_ShakataJohoRec>& list) const;
    static bool modelsDifferInModel(const QList<QEM_ShakataJohoRec>& list);
    bool modelsDifferInCatalog(const QList<QEM_ShakataJohoRec>& list) const;
    static bool modelsDifferInSeries(const QList<QEM_ShakataJohoRec>& list);
    // Keeps the candidates that agree with the dealer-link data: kind 0
    // frame model, 1 model code and codes, 2 catalogue, 3 codes only.
    void narrowCandidates(QList<QEM_ShakataJohoRec>& list, int kind) const;
    QStringList frameNoManagementDates(const QString& frameModel, const QString& serial);
    bool narrowBySwitchOver(bool asSearchResult);
    // The frame search's candidates after the production months: narrowed
    // by the switch-over and the dealer-link data, then the model list when
    // they still differ in the model, a message when none is left, G50100
    // for a link call of kind 3 on one catalogue. False when the search
    // ends there; unmatched: no production month matched.
    bool settleFrameCandidates(bool unmatched);
    void focusFirstInput();
    void focusDateInput();
    bool checkModelCodeInput(bool* prefix, bool* catalogOnly);
    // The vehicle model codes of a PLOV model code (see the source).
    bool lookupPlovModels(int kind, QString code, QStringList& codes, bool keepSeveral);
    // Under a dealer program's call, notes the list screen the vehicle input
    // opens and the input state it takes again when restored from it; false
    // (nothing noted) outside such a call.
    bool noteRestoreFrom(const QString& screen, int state);
    // The model code the model list names for the frame's model key (list
    // 58): Converted once it is the model key (modelKey and the returned
    // text); Waiting when the list leaves the choice to the clerk, the frame
    // search then kept pending; Unlisted when the list has no entry.
    enum class PlovFrameKey { Unlisted, Waiting, Converted };
    PlovFrameKey plovFrameModelKey(const QString& frameModel, const QString& serial, const QEM_FrameNoRec& record,
                                   QString* key);
    // The PLOV model table of the technical data set, "" without one.
    QString plovModelTable();
    // The frame record of a search that waits for the user's choice.
    QString pendingFrameModel, pendingFrameSerial;
    bool frameSearchAlone = false;
    QEM_FrameNoRec pendingFrameRecord;
    char modelKey[21] = {0};
    QString modelKeyText;
    QString modelNoteText() const { return modelNote; }

    bool isDomestic() const { return domestic; }

    // ---- designation number and VIN (G3010XVin.cpp)
    // text: the trimmed input and two blanks; prefixListed: its first three
    // characters are a known VIN prefix (or the area searches every prefix).
    void searchByDesignationNo(const QString& text, bool prefixListed);
    void searchByVin(const QString& vin, bool prefixListed);
    // The designation (or the VIN head) with the frame serial behind it, as
    // IN003 shows an identified vehicle: the designation left-justified to
    // ten characters, one blank more before a six-character serial, then
    // the serial; 17 characters for a serial of six or seven.
    static QString designationWithSerial(const QString& designation, const QString& serial);
    // The serial of a VIN: its last seven characters, "@" and the last six
    // when the first of them is a blank, without blanks.
    static QString vinSerial(const QString& vin);
    // The log line of a VIN search: time, ",sInVinD7 = " and the serial.
    static QString vinLogLine(const QDateTime& time, const QString& serial);
    // Finds the frame-number record of the VIN and settles the vehicle.
    void resolveVinCandidates();
    // Goes on after the model list that converted the VIN's model code.
    void resumeVinSearch();

    // ---- the other catalogue lines (G3010XLines.cpp)
    static QStringList distinctCatalogCodes(QList<QEM_ShakataJohoRec> candidates);
    bool plovCatalogOfModel(QString model);
    // The four-character codes of the candidates into modelCodeSuffixList;
    // their count, -1 for an invalid registration year.
    int collectCampaignCodes(QList<QEM_ShakataJohoRec>& candidates, bool filter);
    // Takes the four-character codes from the N-KOV model information.
    bool applyNkovModelInfo(QList<QEM_ShakataJohoRec>& candidates);
    // The registration month of the year and month texts: yyyymm, "" when
    // the year is not four characters.
    static QString registrationMonthOf(const QString& yearText, const QString& monthText);

private:
    template <class T = QWidget>
    T* widget(const char* name) const { return formChild<T>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) const;
    void openScreen(const QString& id, int permanent, int flags);
    bool yearIsValid();
    void completeSettings();
    void callVehicleFile();
    void handOverCatalogue();
    void copySavedSearch();
    void readVinPrefixes();
    // Both registration boxes blank.
    void clearRegistration();
    void blankFunctionKey(int key);
    // The file of the vehicle data could not be read or written.
    void showFileError(const QString& id, const QString& path);
    // The first line of a vehicle file, as bytes.
    QByteArray readFirstLines(const QString& path, int maxBytes, bool* twoLines, bool* ok);
    // True, after "ME301020", when something other than a regular file
    // stands at the path (a pipe, a device, a folder): it is not opened.
    bool refusedAsVehicleFile(const QString& path);
    // False, with "ME301023" naming the first character, when the text holds
    // one that the vehicle file's codec cannot keep.
    bool clerkTextFits(const QString& text);
    // Takes the 33 values of a vehicle file into the vehicle data; false
    // (with "ME301006") when a value that names files is not a code.
    bool takeVehicleValues(const QStringList& values);

    const char* m_className;
    bool domestic = true;
    bool hasFrameData = false;
    bool hasAccessoryData = false;
    bool hasTechData = false;
    bool hasM1Data = false;
    // LS003 and LS004.
    RegistrationBox* yearBox = nullptr;
    RegistrationBox* monthBox = nullptr;
    QString lastYearText, lastMonthText;
    QString linkRegistrationCopy;
    bool searchFromF10 = false;
    bool suppressInputMessage = false;
    bool periodEndMatched = false;
    bool productionYearShown = false;
    bool catalogListOpened = false;
    bool modelListWithFixedDesignation = false;
    bool modelListGuidanceShown = false;
    bool confirmPending = false;
    QString earliestStartMonth, modelNote;
    // A search of the frame number found in frameFilesForSearch; false
    // when the search ends (a message is shown unless it ends silently).
    bool findFrameRecord(const QString& frameModel, const QString& serial, QEM_FrameNoRec* record);
    // The candidates without the catalogue-list hand-over of a combined search.
    void openCatalogListOf(const QList<QEM_ShakataJohoRec>& candidates, int state, int replayIndex);
    int errorDetail = 0;
    QString errorSource, errorText;

    // ---- pieces of the designation, VIN and catalogue-line searches
    bool findFrameRecordMarked(const QString& frameModel, const QString& serial, QChar yearMark,
                               QEM_FrameNoRec* record);
    // Select IN003, focus it and show the message.
    void rejectDesignation(const char* id);
    void appendVinLog(const QString& serial);
    bool searchModelsByDesignation(const QString& key, QList<QEM_ShakataJohoRec>* result);
    void narrowForLinkCall(QList<QEM_ShakataJohoRec>& candidates);
    // The records of the model key that fit the frame record's codes;
    // *secondCode is emptied when it no longer applies.
    QList<QEM_ShakataJohoRec> filterByFrameCodes(const QList<QEM_ShakataJohoRec>& records,
                                                 const QEM_FrameNoRec& record, QString* secondCode) const;
    void storeFrameLists(const QList<QEM_ShakataJohoRec>& kept, const QString& frameModel, const QString& serial,
                         const QString& productionDate, const QEM_FrameNoRec& record, const QString& secondCode);
    // The candidates whose period holds a production date; false when the
    // period stays unmatched.
    bool filterByPeriod();
    // Settles the candidates of a VIN (routing, display, focus).
    void finishVinResolution(bool periodUnmatched, bool quietWhenEmpty);
    QString plovTable(const QString& kind, const QString& datasetKey);
    bool techDatasetQualifies(const QString& key);
    void handOverToCatalogLine(const QString& screen);
    // ---- pieces of the restore (G3010XRestore.cpp)
    void showCatalogLabelsFromList(bool withCode);
    bool dealerShortcut();
    void unlockOptionalInputs();
    // Without frame-number data the frame inputs stay locked.
    void lockFrameInputsWithoutData();
    // The chosen vehicle file read again (CSV or TXT by its ending).
    void rereadVehicleFile();
    static QString shownSerial(const QString& serial);
    void joinDesignationAndSerial();
    void restoreAfterModelList();
    void restoreAfterCatalogChoice();
    void restoreAfterDesignationList();
    void restoreNarrowedCatalog();
    void restoreNarrowedModel();
    void restoreResolvedVehicle();
    void restoreOther(const QString& from);
    void researchByFeatures();
    void askConfirmOnce();
};

class G30100Ctrl : public G3010XCtrl {
    Q_OBJECT
public:
    explicit G30100Ctrl(WindowBase* window) : G3010XCtrl(window, "G30100Ctrl") {}
};

class G30101Ctrl : public G3010XCtrl {
    Q_OBJECT
public:
    explicit G30101Ctrl(WindowBase* window) : G3010XCtrl(window, "G30101Ctrl") {}
};
