// Environment keys and data sets of DOZIRO.INI.
#include "EnvSettings.h"

#include "AppSettings.h"
#include "Paths.h"
#include "Runner.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");
const QString kDataFile = QStringLiteral("DataFile");

// Empty text and text that is not a whole decimal number both give 0, so the key readers below
// fall to their default case for a missing or damaged key.
int toNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

// Comma field i of a value, "" when the value lacks it.
QString field(const QString& value, int i)
{
    // Empty fields are kept by the split, so positions stay fixed: in "E,,CD,200405" field 1 is
    // "", field 2 "CD" and field 3 "200405". The index must not be negative.
    const QStringList f = value.split(QLatin1Char(','));
    return i < f.size() ? f.at(i) : QString();
}

// A value without a comma comes back whole. Used where the date is wanted whatever number of
// fields stands before it.
QString lastField(const QString& value)
{
    const int comma = value.lastIndexOf(QLatin1Char(','));
    return comma < 0 ? value : value.mid(comma + 1);
}

// Set, and either not a copied/disc set or one with its date.
bool isUsable(const QString& value)
{
    if (value.isEmpty())
        return false;
    const QString kind = field(value, 2);
    // A kind other than HD or CD, or no kind at all, counts as usable without a date: "E,D,SV," is
    // usable, "E,D,CD," is not.
    if (kind != QLatin1String("HD") && kind != QLatin1String("CD"))
        return true;
    return !field(value, 3).isEmpty();
}

// The search is not anchored: six digits in a row anywhere in the value are enough, and a longer
// run matches too.
bool holdsSixDigits(const QString& value)
{
    static const QRegularExpression six(QStringLiteral("[0-9]{6}"));
    return six.match(value).hasMatch();
}

// The middle part of a data set section name. An unknown installation kind gives a null string,
// which leaves the bare "Dataset" or "FDataset" name.
QString kindPart(int systemEnv)
{
    switch (systemEnv) {
    case 1: return QStringLiteral("SA");
    case 2: return QStringLiteral("SV");
    case 3: return QStringLiteral("CL");
    default: return QString();
    }
}

// The drive letter and folder of a drive argument ("E", "E:", "E:/").
QChar letterOf(const QString& drive)
{
    const QString d = drive.trimmed();
    // Blank text gives a null QChar, which a caller can test with isNull before building a path
    // from it.
    return d.isEmpty() ? QChar() : d.at(0).toUpper();
}

// A letter for which the drive table has no folder counts as unreadable, so the disc searches pass
// over it without trying to open a file there.
bool rootReadable(QChar letter)
{
    const QString folder = kaldor::DriveTable::instance().folder(letter);
    if (folder.isEmpty())
        return false;
    const QFileInfo fi(folder);
    return fi.isDir() && fi.isReadable();
}

QString driveFile(QChar letter, const QString& name)
{
    return kaldor::resolvePath(QString(letter) + QStringLiteral(":/") + name);
}

// The client's remembered answer of hasQZDataset, shared by every object.
struct QZMemory {
    // Guards the three fields below. It is not recursive, so nothing called while it is held may
    // ask hasQZDataset on a client again.
    QMutex mutex;
    // Calls counted modulo 10000. It starts at 0, so the first call makes it 1, the value that
    // forces a read.
    int counter = 0;
    // The area the answer was read for; a call for another area makes the answer stale.
    int area = 0;
    bool answer = false;
};

QZMemory& qzMemory()
{
    // Never destroyed: still there for a call from an exit handler.
    static QZMemory& m = *new QZMemory;
    return m;
}

} // namespace

// --- Environment keys ------------------------------------------------------

int CEnvSettings::getSystemKbn() const
{
    switch (toNumber(getValue(QStringLiteral("SystemKBN"), kEnvSet))) {
    case 1: return 0;
    case 2: return 1;
    default: return 2;
    }
}

// 0 stands for a missing or unknown kind. The data set lists are then empty, and the section names
// carry no kind part.
int CEnvSettings::getSystemEnv() const
{
    const int n = toNumber(getValue(QStringLiteral("SystemENV"), kEnvSet));
    return (n >= 1 && n <= 3) ? n : 0;
}

QString CEnvSettings::getServerDrive() const
{
    return getValue(QStringLiteral("ServerDrive"), kEnvSet);
}

int CEnvSettings::getCDAreaVer() const
{
    const int n = toNumber(getValue(QStringLiteral("CDAreaVer"), kEnvSet));
    // Area 1 is both a real area and the fallback, so a missing key cannot be told from
    // CDAreaVer=1 here.
    return (n >= 2 && n <= 4) ? n : 1;
}

int CEnvSettings::getDestKbn() const
{
    return toNumber(getValue(QStringLiteral("DestKBN"), kEnvSet)) == 1 ? 1 : 0;
}

QString CEnvSettings::getScreenLang() const
{
    return getValue(QStringLiteral("ScreenLANG"), kEnvSet);
}

QString CEnvSettings::getDataLang() const
{
    return getValue(QStringLiteral("DataLANG"), kEnvSet);
}

QString CEnvSettings::getPrintLang() const
{
    return getValue(QStringLiteral("PrintLANG"), kEnvSet);
}

// A missing key reads as "" and therefore gives true; only the exact text "1" gives false.
bool CEnvSettings::getPrinter() const
{
    return getValue(QStringLiteral("Printer"), kEnvSet) != QLatin1String("1");
}

QString CEnvSettings::getHanbaiCode() const
{
    return getValue(QStringLiteral("HanbaiCode"), kEnvSet);
}

void CEnvSettings::setHanbaiCode(const QString& value, bool memoryOnly)
{
    QString v = value;
    // A domestic package does not store an empty code; clearing it puts this default in its place.
    // Other packages store the empty value.
    if (v.isEmpty() && domesticPackage)
        v = QStringLiteral("85000");
    setValue(QStringLiteral("HanbaiCode"), v, kEnvSet, memoryOnly);
}

QString CEnvSettings::getDaiChoSearch() const
{
    return getValue(QStringLiteral("DaiChoSearch"), kEnvSet);
}

void CEnvSettings::setDaiChoSearch(const QString& value, bool memoryOnly)
{
    setValue(QStringLiteral("DaiChoSearch"), value, kEnvSet, memoryOnly);
}

QString CEnvSettings::getListMode() const
{
    return getValue(QStringLiteral("ListMode"), kEnvSet);
}

void CEnvSettings::setListMode(const QString& value, bool memoryOnly)
{
    setValue(QStringLiteral("ListMode"), value, kEnvSet, memoryOnly);
}

// The range is not checked: a value outside 1 to 3 is stored as given, and getSystemEnv then reads
// it as 0. A change also moves later data set lookups to the sections of the new kind.
void CEnvSettings::setSystemEnv(int value, bool memoryOnly)
{
    setValue(QStringLiteral("SystemENV"), QString::number(value), kEnvSet, memoryOnly);
}

void CEnvSettings::setServerDrive(const QString& value, bool memoryOnly)
{
    setValue(QStringLiteral("ServerDrive"), value, kEnvSet, memoryOnly);
}

// --- Data sets -------------------------------------------------------------

QString CEnvSettings::datasetSection(int area) const
{
    // SystemENV 1 with area 2 gives "DatasetSA02". An area outside 1 to 4 adds no number, giving
    // "DatasetSA".
    QString s = QStringLiteral("Dataset") + kindPart(getSystemEnv());
    if (area >= 1 && area <= 4)
        s += QStringLiteral("0") + QString::number(area);
    return s;
}

QString CEnvSettings::fdatasetSection(int destination) const
{
    // Unlike the area, the destination is added without a leading zero: SystemENV 2 with
    // destination 1 gives "FDatasetSV1".
    QString s = QStringLiteral("FDataset") + kindPart(getSystemEnv());
    if (destination == 0 || destination == 1)
        s += QString::number(destination);
    return s;
}

QString CEnvSettings::serverSettingsPath() const
{
    // ServerDrive holds the letter without its colon. With "S" the path is "S:/dovo/doziro.ini"
    // for a domestic package and "S:/VEDAZUV3/dovo/doziro.ini" otherwise.
    return getServerDrive() + QStringLiteral(":") + (domesticPackage ? QString() : QStringLiteral("/VEDAZUV3"))
           + QStringLiteral("/dovo/doziro.ini");
}

QString CEnvSettings::getDatasetValue(const QString& component, int area, bool resolveDrive) const
{
    // The satellite set is stored under QZ in the ini file, and the same code is what its disc
    // label is compared with.
    const QString code = component == QStringLiteral("衛星") ? QStringLiteral("QZ") : component;
    if (area < 0)
        area = getCDAreaVer();
    QString value = getValue(code, datasetSection(area));
    // Only the first character is replaced: with the disc in E:, "*,D,CD,200405" becomes
    // "E,D,CD,200405". When no drive holds the disc, readCDLabel gives "*" and the value stays as
    // it was. The lookup opens cdinfo.ini on drive after drive, so it is done only on request.
    if (resolveDrive && value.startsWith(QLatin1Char('*')))
        value.replace(0, 1, readCDLabel(code));
    return value;
}

QString CEnvSettings::getFDatasetValue(const QString& component, int destination, bool resolveDrive) const
{
    if (destination < 0)
        destination = getDestKbn();
    QString value = getValue(component, fdatasetSection(destination));
    if (resolveDrive && value.startsWith(QLatin1Char('*')))
        value.replace(0, 1, readCDLabel(component));
    return value;
}

QString CEnvSettings::getDatasetSetupDate(const QString& component, int area) const
{
    // The drive is left unresolved because it has no bearing on field 3, which saves a search
    // through the drives.
    return field(getDatasetValue(component, area, false), 3);
}

QString CEnvSettings::readCDLabel(const QString& component) const
{
    // Every drive after C: of the drive table, in letter order; the first
    // disc whose cdinfo.ini names the component wins.
    for (const QChar letter : kaldor::DriveTable::instance().lettersAfter(QLatin1Char('C'))) {
        if (!rootReadable(letter))
            continue;
        const CEnvSettings info(QString(letter) + QStringLiteral(":/cdinfo.ini"));
        // A label without a Destination is not accepted as a disc label, even when its CdNo
        // matches. The comparison of CdNo is exact.
        if (!info.getValue(QStringLiteral("Destination"), QStringLiteral("CD_label")).isEmpty()
            && info.getValue(QStringLiteral("CdNo"), QStringLiteral("CD_label")) == component)
            return QString(letter);
    }
    // Returning the placeholder itself lets the callers put the result in place of the leading "*"
    // without testing for failure.
    return QStringLiteral("*");
}

QStringList CEnvSettings::getDatasetList(bool withDates, int area, bool includeAll) const
{
    QStringList result;
    const int env = getSystemEnv();
    // Without a known installation kind there is no section to list, so even includeAll gives an
    // empty list.
    if (env < 1 || env > 3)
        return result;
    if (area < 0)
        area = getCDAreaVer();
    const QStringList bs = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"};
    const QStringList ys = {"Y1", "Y2", "Y3"};
    const QStringList ts = {"T1", "T2", "T3"};
    const QStringList ms = {"M1", "M2", "M3"};
    QStringList candidates;
    // The order here is the order of the result. In area 4 the M sets come right after A1, and a
    // client (SystemENV 3) lists none of them; in the other areas they follow the B sets for every
    // kind.
    if (area == 4 && env != 3)
        candidates << "A1" << ms << "A2" << bs << ys << ts;
    else if (area == 4)
        candidates << "A1" << "A2" << bs << ys << ts;
    else
        candidates << "A1" << "A2" << bs << ms << ts << ys;
    // S1 belongs to area 4 alone, and there only to an installation with SystemKBN 1, which
    // getSystemKbn reports as 0.
    if (area == 4 && getSystemKbn() == 0)
        candidates << "S1";
    const QString section = datasetSection(area);
    for (const QString& code : candidates) {
        const QString value = getValue(code, section);
        // A set is listed when its value holds "SV" or six digits in a row: "E,D,CD,200405"
        // passes, "*,D,CD," does not. With includeAll each candidate passes, even one with an
        // empty value.
        if ((!value.isEmpty() || includeAll || hasQZDataset())
            && (value.contains(QLatin1String("SV")) || holdsSixDigits(value) || includeAll))
            result << (withDates ? code + QLatin1Char(',') + value : code);
    }
    return result;
}

QStringList CEnvSettings::getFDatasetList(bool withDates, int destination, bool includeAll) const
{
    QStringList result;
    const int env = getSystemEnv();
    if (env < 1 || env > 3)
        return result;
    if (destination < 0)
        destination = getDestKbn();
    const QString section = fdatasetSection(destination);
    // Frame sets are listed from F9 down to F1, and callers receive them in that order.
    for (int i = 9; i >= 1; --i) {
        const QString code = QStringLiteral("F") + QString::number(i);
        const QString value = getValue(code, section);
        // Here a QZ set is enough by itself: each frame code is then listed, even with an empty
        // value.
        if (value.contains(QLatin1String("SV")) || holdsSixDigits(value) || includeAll || hasQZDataset())
            result << (withDates ? code + QLatin1Char(',') + value : code);
    }
    return result;
}

QStringList CEnvSettings::getDatasetComponents(bool withDates) const
{
    QStringList result;
    // A QZ set stands for all the components of this fixed list, whatever their own keys hold, and
    // lends each of them its date. The M sets and S1 are not among them.
    if (hasQZDataset()) {
        const QStringList fixed = {"A1", "A2", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "Y1", "Y2",
                                   "Y3", "T1", "T2", "T3", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
        const QString date = withDates ? field(getDatasetValue(QStringLiteral("QZ"), -1, true), 3) : QString();
        for (const QString& code : fixed)
            result << (withDates ? code + QLatin1Char(',') + date : code);
        return result;
    }
    const QStringList entries = getDatasetList(withDates, -1, false) + getFDatasetList(withDates, -1, false);
    for (const QString& e : entries) {
        if (!withDates) {
            result << e;
            continue;
        }
        // The entry is cut down to code and date, so "A1,E,D,CD,200405" becomes "A1,200405", the
        // same form as the QZ branch gives.
        result << field(e, 0) + QLatin1Char(',') + lastField(e);
    }
    return result;
}

bool CEnvSettings::partsDatasetsAvailable() const
{
    const QString a1 = getDatasetValue(QStringLiteral("A1"), -1, false);
    const QString a2 = getDatasetValue(QStringLiteral("A2"), -1, false);
    // QZ is asked only when neither set has a value. If A1 or A2 is entered but lacks the date it
    // needs, and the other is no better, the answer is false even with a QZ set.
    if (a1.isEmpty() && a2.isEmpty())
        return hasQZDataset();
    return isUsable(a1) || isUsable(a2);
}

// There is no fallback to the QZ set here, unlike for the parts and frame sets.
bool CEnvSettings::hasM1Dataset() const
{
    return isUsable(getDatasetValue(QStringLiteral("M1"), -1, false));
}

int CEnvSettings::hasFrameDatasets() const
{
    if (hasQZDataset())
        return 1;
    for (int i = 1; i <= 9; ++i) {
        if (isUsable(getFDatasetValue(QStringLiteral("F") + QString::number(i), -1, true)))
            return 1;
    }
    return 0;
}

// Fills flags[0] to flags[2] for the components prefix1 to prefix3. They are cleared first, so an
// unknown installation kind leaves them all 0.
void CEnvSettings::datasetFlags(const char* prefix, int flags[3]) const
{
    const int env = getSystemEnv();
    for (int i = 0; i < 3; ++i)
        flags[i] = 0;
    if (env == 1 || env == 2) {
        for (int i = 0; i < 3; ++i) {
            const QString value = getDatasetValue(QLatin1String(prefix) + QString::number(i + 1), -1, true);
            // The QZ set fills in only for a component without a value; one that is entered but
            // not usable stays 0.
            flags[i] = (isUsable(value) || (value.isEmpty() && hasQZDataset())) ? 1 : 0;
        }
    } else if (env == 3) {
        // The server's settings decide, in the area of this installation.
        const int area = appSettings().getCDAreaVer();
        // Read once for all three components. The server object builds section names from its own
        // SystemENV, so the area is handed over explicitly to keep the server's CDAreaVer from
        // deciding.
        const CEnvSettings server(serverSettingsPath());
        for (int i = 0; i < 3; ++i) {
            const QString value = server.getDatasetValue(QLatin1String(prefix) + QString::number(i + 1), area, true);
            flags[i] = (isUsable(value) || (value.isEmpty() && server.hasQZDataset())) ? 1 : 0;
        }
    }
}

void CEnvSettings::getAccessoryDatasets(int flags[3]) const
{
    datasetFlags("Y", flags);
}

void CEnvSettings::getTechDatasets(int flags[3]) const
{
    datasetFlags("T", flags);
}

// The lowest numbered set wins: flags 0, 1, 1 give "Y2". With no flag set the result is empty.
QString CEnvSettings::accessoryDatasetKey(const int flags[3])
{
    for (int i = 0; i < 3; ++i) {
        if (flags[i] != 0)
            return QStringLiteral("Y") + QString::number(i + 1);
    }
    return QStringLiteral("");
}

// Picks as accessoryDatasetKey does, so flags 1, 0, 1 give "T1".
QString CEnvSettings::techDatasetKey(const int flags[3])
{
    for (int i = 0; i < 3; ++i) {
        if (flags[i] != 0)
            return QStringLiteral("T") + QString::number(i + 1);
    }
    return QStringLiteral("");
}

// The set counts as present only when its value has a date in field 3. A client takes the answer
// from the server's ini file and remembers it, since this test is called from many of the methods
// here; other kinds look in their own entries each time.
bool CEnvSettings::hasQZDataset() const
{
    if (!domesticPackage)
        return false;
    const int env = getSystemEnv();
    if (env == 3) {
        const int area = appSettings().getCDAreaVer();
        QZMemory& m = qzMemory();
        // Held during the read of the server's file as well, so other threads wait for the new
        // answer instead of reading the file themselves.
        QMutexLocker lock(&m.mutex);
        m.counter = (m.counter + 1) % 10000;
        // The remembered answer serves until the counter comes round to 1 again, 10000 calls
        // later, or the area changes. A change on the server can therefore go unseen for that
        // long, and so can a false caused by a server file that could not be read.
        if (m.counter != 1 && area == m.area)
            return m.answer;
        m.area = area;
        // Only a domestic package gets this far, so the path needs no VEDAZUV3 folder.
        const CEnvSettings server(getServerDrive() + QStringLiteral(":/dovo/doziro.ini"));
        m.answer = !field(server.getDatasetValue(QStringLiteral("QZ"), m.area, true), 3).isEmpty();
        return m.answer;
    }
    // SystemENV 2 takes the area from the program-wide settings; otherwise -1 lets getDatasetValue
    // use this object's own CDAreaVer.
    const int area = env == 2 ? appSettings().getCDAreaVer() : -1;
    return !field(getDatasetValue(QStringLiteral("QZ"), area, true), 3).isEmpty();
}

// Gives 0 for no price file, 1 for a domestic package, 2 for KAKAKU.D and 3 for PRICE3.D. Without
// a usable parts set the answer is 0 before any file is looked for.
int CEnvSettings::priceFileKind() const
{
    if (!partsDatasetsAvailable())
        return 0;
    // Decided by the package alone; no file is checked in this case.
    if (domesticPackage)
        return 1;
    const QString folder = getValue(QStringLiteral("PriceFileDrv"), kDataFile);
    if (folder.isEmpty())
        return 0;
    // Tested first, so PRICE3.D wins when both files lie in the folder.
    if (QFileInfo(kaldor::resolvePath(folder + QStringLiteral("/PRICE3.D"))).isFile())
        return 3;
    if (QFileInfo(kaldor::resolvePath(folder + QStringLiteral("/KAKAKU.D"))).isFile())
        return 2;
    return 0;
}

bool CEnvSettings::isPriceFileAvailable() const
{
    return priceFileKind() != 0;
}

bool CEnvSettings::hasLocalPartsFile(const QString& fileName) const
{
    const QString folder = getValue(QStringLiteral("LocalFileDrv"), kDataFile);
    // Without this test an empty folder would turn the path into "/" and the file name, a place at
    // the root.
    if (folder.isEmpty())
        return false;
    return QFileInfo(kaldor::resolvePath(folder + QLatin1Char('/') + fileName)).isFile();
}

bool CEnvSettings::hasLocalPartsFiles() const
{
    return !domesticPackage && hasLocalPartsFile(QStringLiteral("LOCALP3.D"));
}

bool CEnvSettings::hasLocalPartsFile2() const
{
    return !domesticPackage && hasLocalPartsFile(QStringLiteral("LOCALP2.D"));
}

bool CEnvSettings::hasLocalPartsFile1() const
{
    return !domesticPackage && hasLocalPartsFile(QStringLiteral("LOCALP1.D"));
}

bool CEnvSettings::isWexLinkAvailable() const
{
    // getSystemKbn gives 2 for each SystemKBN other than 1 and 2, a missing key included.
    return domesticPackage && getSystemKbn() == 2
           && QFileInfo(kaldor::resolveProgram(QStringLiteral("c:/kaldor/dovo/wexmain.exe"))).isFile();
}

bool CEnvSettings::isBraxLinkAvailable() const
{
    // The condition is wider than for the Wex link: SystemKBN 2 passes here but not there, while
    // SystemKBN 1 passes in neither.
    return domesticPackage && QFileInfo(kaldor::resolveProgram(QStringLiteral("c:/kaldor/dovo/braxmain.exe"))).isFile()
           && getSystemKbn() != 0;
}

int CEnvSettings::getDiscArea(const QString& drive, int area, bool frameDisc) const
{
    const QChar letter = letterOf(drive);
    if (letter.isNull())
        return -1;
    const CEnvSettings info(QString(letter) + QStringLiteral(":/cdinfo.ini"));
    const QString dest = info.getValue(QStringLiteral("Destination"), QStringLiteral("CD_label"));
    // Only the first letter of Destination counts. An absent file or key leaves a null character,
    // which matches no case and ends in -1.
    const QChar first = dest.isEmpty() ? QChar() : dest.at(0);
    // Frame discs are numbered by destination, as DestKBN is, not by area: J is 0 here but 4
    // below, while E is 1 in both.
    if (frameDisc) {
        if (first == QLatin1Char('J'))
            return 0;
        if (first == QLatin1Char('E'))
            return 1;
        return -1;
    }
    switch (first.unicode()) {
    case 'E': return 1;
    case 'G': return 2;
    case 'U': return 3;
    case 'J': return 4;
    // These discs are not tied to one area, so the area asked for is returned and the comparison
    // in readCDInfo succeeds.
    case 'T':
    case 'Y':
    case 'M': return area;
    default: return -1;
    }
}

// Finds the component's entry in the list, settles which drives to search, and compares the date
// of the first disc that carries the component. The area is a destination when the component
// begins with F.
int CEnvSettings::readCDInfo(const QString& component, int includeAll, int area) const
{
    const bool frame = component.startsWith(QLatin1Char('F'));
    const QStringList list = frame ? getFDatasetList(true, area, includeAll != 0)
                                   : getDatasetList(true, area, includeAll != 0);
    QString entry;
    for (const QString& e : list) {
        if (e.contains(component)) {
            entry = e;
            break;
        }
    }
    if (entry.isEmpty())
        return 100;
    // entry: code, disc drive, hard-disk drive, kind, date
    const QString setDate = lastField(entry);
    // Exactly 1 skips these tests. Another nonzero value still widens the list above but keeps the
    // tests on kind and date.
    if (includeAll != 1) {
        if (!entry.contains(QLatin1String("SV")) && setDate.isEmpty())
            return 100;
        if (field(entry, 3) != QLatin1String("CD"))
            return 5;
    }
    // The list calls replace a negative area for themselves; the disc comparison below needs the
    // same real number.
    const int expected = frame ? (area < 0 ? getDestKbn() : area) : (area < 0 ? getCDAreaVer() : area);

    QList<QChar> drives;
    const QString driveField = field(entry, 1);
    // With "*" each drive after C: is searched; a named drive is the only one looked at. An empty
    // field leaves no drives, and the result is 4.
    if (driveField == QLatin1String("*"))
        drives = kaldor::DriveTable::instance().lettersAfter(QLatin1Char('C'));
    else if (!driveField.isEmpty())
        drives << letterOf(driveField);

    // Stands when no drive is readable. Each readable drive that fails a test overwrites it, so
    // the last one decides: E: without cdinfo.ini and then F: with another disc give 4, the other
    // way round 3.
    int status = 4;
    for (const QChar letter : drives) {
        if (!rootReadable(letter))
            continue;
        // Asked for frame components only, and before cdinfo.ini, so a disc lacking both files
        // reports 6 rather than 3.
        if (frame && !QFileInfo(driveFile(letter, QStringLiteral("NewCD.DAT"))).exists()) {
            status = 6;
            continue;
        }
        if (component == QLatin1String("A1") && !QFileInfo(driveFile(letter, QStringLiteral("DOVO/"))).isDir()) {
            status = 7;
            continue;
        }
        const QString infoPath = QString(letter) + QStringLiteral(":/cdinfo.ini");
        if (!QFileInfo(kaldor::resolvePath(infoPath)).isFile()) {
            status = 3;
            continue;
        }
        const CEnvSettings info(infoPath);
        if (info.getValue(QStringLiteral("Destination"), QStringLiteral("CD_label")).isEmpty()) {
            status = 3;
            continue;
        }
        if (info.getValue(QStringLiteral("CdNo"), QStringLiteral("CD_label")) != component) {
            status = 4;
            continue;
        }
        // A disc with the right component but the wrong area ends the search; later drives are not
        // tried.
        if (getDiscArea(QString(letter), expected, frame) != expected)
            return 4;
        const QString discDate = info.getValue(QStringLiteral("Date"), QStringLiteral("CD_label"));
        if (setDate.isEmpty() || discDate.isEmpty())
            return 100;
        // Dates are compared as text, which gives the right order only while both have the same
        // width and begin with the year. A set of "200405" against a disc of "200406" gives 2, the
        // disc being newer.
        const int c = setDate.compare(discDate);
        return c == 0 ? 1 : (c > 0 ? 0 : 2);
    }
    return status;
}

bool CEnvSettings::fileExists(const QString& path)
{
    // True for a folder as well as for a file.
    return QFileInfo::exists(kaldor::resolvePath(path));
}

// A known kind gives a path ending in a slash, ready for a file name. Kinds 1 and 2 use a folder
// beside the working folder, a client the one on the server drive.
QString CEnvSettings::getGroupFolder() const
{
    switch (getSystemEnv()) {
    case 1:
    case 2: return QStringLiteral("../groupfil/");
    case 3:
        return getServerDrive() + QStringLiteral(":") + (domesticPackage ? QString() : QStringLiteral("/VEDAZUV3"))
               + QStringLiteral("/groupfil/");
    default: return QStringLiteral("");
    }
}

bool CEnvSettings::isGroupSetupMissing() const
{
    switch (getSystemEnv()) {
    // A stand-alone installation gives true without looking for the file; the unknown kind at the
    // end gives false, also without looking.
    case 1: return true;
    case 2: return !fileExists(QStringLiteral("../groupfil/groupsetup.loc"));
    case 3:
        return !fileExists(getServerDrive() + QStringLiteral(":")
                           + (domesticPackage ? QString() : QStringLiteral("/VEDAZUV3"))
                           + QStringLiteral("/groupfil/groupsetup.loc"));
    default: return false;
    }
}
