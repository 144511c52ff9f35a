// The data-file table: from a data-file id ("F001" ... "F086", "FL31" ...
// "FL96", "F101" ... "F111", "F201" ... "F213", "F072", "F301", "NKOV") to
// the path of the catalogue file to open and, for indexed files, the stem of
// its index level files (the stem with "1" ... "5" appended).
//
// The path depends on the data set that DOZIRO.INI names for the file's
// data-set component (hard-disk copy "HD", server "SV" or catalogue CD "CD"),
// on the installation kind (stand-alone, server, client), the package
// (domestic or overseas), the data area, and for some files on a catalogue
// or language code. Paths come back in the system's Windows form
// ("D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT", "../qemdata/EU/SHAMEI.DAT");
// kaldor::resolvePath() turns them into the file on this machine.
//
// An empty result means that data of that kind is not available. Codes
// that become parts of paths (catalogue, language, component, frame-number
// stem, accessory and technical-catalogue fields) are checked first: a code
// with other characters than letters, digits, "-" and "_", or too long,
// gives an empty result.
//
// When a file needs the catalogue CD and the disc is not in a drive, the
// table asks the user for it through the dialog seam (kaldor::Dialogs), so
// that it also works in a library without an application object.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CEnvSettings;

class FileSettings {
public:
    // Where the look-ups take the environment settings from.
    using SettingsSource = std::function<const CEnvSettings*()>;

    // Look-ups on the process's settings object of DOZIRO.INI; when there
    // is none the first look-up makes one for "./DOZIRO.INI" and throws
    // QEM_Exception 555 ("DOZIRO.INI not found") when that file is missing.
    FileSettings();
    // Look-ups on the settings that source gives (it may throw as above).
    explicit FileSettings(SettingsSource source);
    // Look-ups on this settings object.
    static FileSettings on(const CEnvSettings* settings);

    // Master file path of the id, or "" when that kind is not available.
    // catalogue: its first five characters fill the name's catalogue part,
    // and catalogue files lie in a subfolder of that name; "NO-reqCDROM"
    // means no catalogue and never ask for the data CD. component: "A1"
    // when empty. language: [ENVSET] DataLANG when empty.
    QString getmstfilename(QString kind, QString catalogue = QString(), QString component = QString(),
                           QString language = QString());
    // Index file stem of the id, or "".
    QString getIDXfilename(QString kind, QString catalogue = QString(), QString component = QString(),
                           QString language = QString());
    // Technical-catalogue files "F201" ... "F213".
    QString getPlovFileName(QString kind, QString component, QString catalogue, QString subCatalogue,
                            int number);
    // Accessory files "F101" ... "F111".
    QString getAccessoryFileName(QString kind, QString component, QString folder, QString firstNumber,
                                 QString secondNumber, QString code, int number);
    // Frame-number data "F072": stem + ".DAT" (mode 1) or stem + ".IA"
    // (mode 2) in the frame-number folder of the component ("F1" when
    // empty); other ids give the folder alone.
    QString frameNoFileName(QString kind, QString stem, QString component, int mode);

    // By [ENVSET] CDAreaVer 1 ... 4: areaFolder "EU/", "GR/", "US/", "JP/"
    // and the text of message "MB0000020" ... "MB0000023"; other values
    // leave both unchanged.
    void cdRequestMessage(QString* message, QString* areaFolder);
    // By CDAreaVer 1 ... 4 the text of message "MB0000030" ... "MB0000033".
    void hardCopyAreaMessage(QString* message);

    // True when the last look-up had to ask for the data CD.
    bool cdRequested() const { return m_cdRequested; }

    // The folder of a data set: on a stand-alone or server installation
    // medium "CD" gives the disc's root letter1 + ":/"; "HD" (letter2) and
    // "SV" (letter1) give letter + ":/kaldor/qemdata/" (domestic) or
    // ":/VEDAZUV3/qemdata/" (overseas) + subfolder + component + "/" (no
    // component for "QZ", "Y..." and "T..."). On a client the data-set value
    // comes from the server's settings file. "" when there is no letter.
    QString datasetFolder(const QString& medium, const QString& letter1, const QString& letter2,
                          const QString& component, const QString& subfolder);
    // On a client: the server's data folder of the component as seen
    // through letter (field 1 of the client's data-set value); the component
    // may become "QZ"; *onHardDisk tells whether the server's data set lies
    // on a hard disk. "" on other installations. The last answer is kept.
    QString serverDataFolder(QString* component, const QString& letter, bool* onHardDisk);
    // Presence of the data medium in folder: "QZ" always; in area 4 of a
    // domestic package the drive's "/kaldor/qemdata/info.ini" (*viaInfo
    // set); otherwise the folder's "cdinfo.ini" (frame-number components
    // need none). A missing medium shows "MB0000010" or "MB0000007".
    bool checkDataMedium(const QString& folder, const QString& component, const QString& areaMessage,
                         bool* viaInfo = nullptr);
    // Asks for the component's data disc until it is in a drive (true), the
    // user gives up, or the disc status has no question for the user (false).
    bool requestDataCD(const QString& areaMessage, const QString& component);
    // True when the data is not usable now: no parts data set at all, or a
    // client whose server holds "qemsys.loc" (the server is busy; a box
    // "MB0000006" says so).
    bool isDataUnavailable();
    // Box of the table: information icon, the application title as
    // caption, the message's text with %1 and %2 filled. With withCancel
    // the buttons are OK and Cancel; true for OK.
    bool showMessageBox(const QString& msgId, const QString& arg1 = QString(),
                        const QString& arg2 = QString(), bool withCancel = false);

    // Every data-file id of the indexed and plain files, in table order
    // (without the technical-catalogue, accessory and frame-number ids).
    static QStringList kinds();
    // True for the ids whose name or folder holds a catalogue code.
    static bool usesCatalogue(const QString& kind);

    // Forgets the kept server data folder (a test starts afresh with it).
    static void resetServerCache();

private:
    enum class Want { Master, Index };
    QString lookup(const QString& kind, QString catalogue, QString component, QString language, Want want);
    QString ruleR1(const QString& kind, const QString& name, const QString& component, Want want);
    QString ruleR2(const QString& kind, const QString& name, const QString& catalogue,
                   const QString& component, Want want, bool allowCd);
    QString ruleR3(const QString& kind, const QString& name, const QString& catalogue,
                   const QString& component, bool allowCd);
    QString braxiFixedFolder();
    QString setFolder(const QString& component, const QString& subfolder);
    QString frameNoFolder(const QString& medium, const QString& letter1, const QString& letter2,
                          const QString& component, QString* areaMessage);
    QString messageText(const QString& msgId);
    const CEnvSettings* settings();

    SettingsSource m_source;
    const CEnvSettings* m_env = nullptr;
    bool m_cdRequested = false;
};
