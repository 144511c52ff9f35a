// The reader and writer of every ini-like file of the system (DOZIRO.INI,
// cdinfo.ini, info.ini, message files, link patterns, saved vehicles), and
// the accessors of the environment keys and data sets of DOZIRO.INI.
//
// File syntax: a key line is a line (white space stripped) that does not
// begin with "#" and holds a "="; the key is the text before the first "="
// as it stands, the value the stripped text after it. Any other line of the
// form "[...]" starts a section whose name is the line without its brackets.
// Everything else is ignored. Sections and keys are case-sensitive; the last
// occurrence of a key in a section wins.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CEnvSettings {
public:
    // Text-stream encodings that replace the 8-bit codec when given (0: none).
    enum Encoding {
        NoEncoding = 0,
        Latin1 = 1,
        Unicode = 2,                // UTF-16, byte order from the BOM (little endian without one)
        UnicodeNetworkOrder = 3,    // UTF-16 big endian
        UnicodeReverse = 4,         // UTF-16 little endian
        RawUnicode = 5,             // UTF-16 in host order
        UnicodeUTF8 = 6
    };

    // Reads the file at once. Relative paths and Windows-form paths resolve
    // through the drive table against the working folder. localeCodec and a
    // zero encoding both decode with the program's 8-bit file codec; a
    // non-zero encoding replaces it. Reading stops after the first key line
    // whose key equals stopKey (unless stopKey is null).
    CEnvSettings(const QString& path, bool localeCodec = true, int encoding = NoEncoding,
                 const QString& stopKey = QString());
    virtual ~CEnvSettings();
    CEnvSettings(const CEnvSettings&) = delete;
    CEnvSettings& operator=(const CEnvSettings&) = delete;

    // Reads the file; on success the entries are replaced by the file's
    // (entries of a failed read stay as they were). True when the file was read.
    bool readEntries(const QString& stopKey);
    bool reload();

    // The value of section/key; "" (not null) when there is none.
    QString getValue(const QString& key, const QString& section = QString()) const;

    // Sets the value in memory and, unless memoryOnly, in the file: the key's
    // last line in its section is replaced, a new key goes right after the
    // section line (a new section with its key at the end of the file, a new
    // key of the empty section at the top, a new DaiChoSearch after the
    // section's HanbaiCode line). The file is replaced through a temporary
    // copy; the program folder's own DOZIRO.INI is mirrored into DOZIRO.BAK
    // beside it, together with the file or not at all. Result: 1 memoryOnly;
    // 0 written, or the file does not exist; -1 the file cannot be read or
    // written (memory then keeps the old value, as the file does), the key
    // exists in memory but has no line in the file, or key, value or
    // section hold a line break.
    int setValue(const QString& key, const QString& value, const QString& section = QString(),
                 bool memoryOnly = false);
    // One value of setValues: [section] key=value.
    struct KeyValue {
        QString section;
        QString key;
        QString value;
    };
    // Writes the values into the file in one rewrite (each key placed as
    // setValue places it; a key without a line in its section is added), the
    // program folder's DOZIRO.BAK mirrored with it, and then into memory.
    // True when the file holds them all; false when it cannot be read or
    // written, or is missing (with createMissing it is made, holding the
    // values in their order), or a value holds a line break: the file,
    // DOZIRO.BAK and memory as they were.
    bool setValues(const QList<KeyValue>& values, bool createMissing = false);
    // Whether section/key has a value (read or set).
    bool hasValue(const QString& key, const QString& section = QString()) const;
    // Removes section/key from memory and its last line from the file, as
    // setValue writes it. Result: 0 removed, or not in the file; -1 the file
    // cannot be read or written.
    int removeValue(const QString& key, const QString& section = QString());

    bool isFileMissing() const { return fileMissing; }
    // [ENVSET] PkgKBN is not "1"; false until a read succeeds.
    bool isDomesticPackage() const { return domesticPackage; }

    // Test seam: called after the new contents are written to the temporary
    // files and before they replace the ini file and DOZIRO.BAK.
    using CommitHook = void (*)();
    static void setCommitHook(CommitHook hook);

    // --- Environment keys of [ENVSET] and [DataFile] ---------------------
    int getSystemKbn() const;          // SystemKBN 1 -> 0, 2 -> 1, else 2
    int getSystemEnv() const;          // SystemENV 1, 2, 3, else 0
    QString getServerDrive() const;
    int getCDAreaVer() const;          // CDAreaVer 2, 3, 4, else 1
    int getDestKbn() const;            // DestKBN 1 -> 1, else 0
    QString getScreenLang() const;
    QString getDataLang() const;
    QString getPrintLang() const;
    bool getPrinter() const;           // Printer is not "1"
    QString getHanbaiCode() const;
    void setHanbaiCode(const QString& value, bool memoryOnly);
    QString getDaiChoSearch() const;
    void setDaiChoSearch(const QString& value, bool memoryOnly);
    QString getListMode() const;
    void setListMode(const QString& value, bool memoryOnly);
    void setSystemEnv(int value, bool memoryOnly);
    void setServerDrive(const QString& value, bool memoryOnly);

    // --- Data sets ---------------------------------------------------------
    // Value "drive,hard-disk drive,kind,date" of a component in the Dataset
    // section of the installation kind and area (-1: CDAreaVer). With
    // resolveDrive a leading "*" becomes the letter of the drive holding the
    // component's disc, when one does.
    QString getDatasetValue(const QString& component, int area, bool resolveDrive) const;
    // The same for frame-number components (F1 ... F9) in the FDataset
    // section of the destination (-1: DestKBN).
    QString getFDatasetValue(const QString& component, int destination, bool resolveDrive) const;
    // Field 4 (the data date) of the component's value, "" when absent.
    QString getDatasetSetupDate(const QString& component, int area = -1) const;
    // Letter of the drive after C: whose cdinfo.ini names the component, "*" when none.
    QString readCDLabel(const QString& component) const;
    QStringList getDatasetList(bool withDates, int area, bool includeAll) const;
    QStringList getFDatasetList(bool withDates, int destination, bool includeAll) const;
    QStringList getDatasetComponents(bool withDates) const;
    bool partsDatasetsAvailable() const;
    bool hasM1Dataset() const;
    int hasFrameDatasets() const;
    void getAccessoryDatasets(int flags[3]) const;
    void getTechDatasets(int flags[3]) const;
    static QString accessoryDatasetKey(const int flags[3]);
    static QString techDatasetKey(const int flags[3]);
    bool hasQZDataset() const;
    int priceFileKind() const;
    bool isPriceFileAvailable() const;
    bool hasLocalPartsFile(const QString& fileName) const;
    bool hasLocalPartsFiles() const;
    bool hasLocalPartsFile2() const;
    bool hasLocalPartsFile1() const;
    bool isWexLinkAvailable() const;
    bool isBraxLinkAvailable() const;
    // Status of the disc of a component: 1 same date as the set, 0 the set
    // is newer, 2 the disc is newer, 3 no cdinfo.ini / Destination, 4 other
    // disc or area, 5 the set is not read from disc, 6 no NewCD.DAT, 7 no
    // DOVO folder, 100 not set up or not comparable.
    int readCDInfo(const QString& component, int includeAll, int area = -1) const;
    // Area of the disc in the drive ("E", "E:" or "E:/") from its cdinfo.ini.
    int getDiscArea(const QString& drive, int area, bool frameDisc) const;
    static bool fileExists(const QString& path);
    QString getGroupFolder() const;
    bool isGroupSetupMissing() const;
    // Data availability tests (DatasetCheck.cpp; they ask the data-file table).
    bool hasBraxPartsFile() const;
    bool hasFigureNameFile(const QString& catalogue, const QString& component, short* status) const;
    bool getDatasetCheck(const QString& component) const;

private:
    static QString entryName(const QString& section, const QString& key);
    // The value in memory, with what follows from it.
    void remember(const QString& section, const QString& key, const QString& value);
    QString resolvedPath() const;
    QString datasetSection(int area) const;
    QString fdatasetSection(int destination) const;
    QString serverSettingsPath() const;
    void datasetFlags(const char* prefix, int flags[3]) const;

    QHash<QString, QString> entries;
    QString path;
    bool localeCodec;
    bool fileMissing = false;
    int encoding;
    bool domesticPackage = false;
};
