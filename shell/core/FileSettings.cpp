/*
 * Turns a data-file id such as "F031", with optional catalogue, component and language codes, into
 * a path in Windows form, or into "" when no path can be given. A look-up first fetches the
 * settings through settings(), then checks the codes that enter the path and follows the rule of
 * the id, which may fall back from a local or server folder to the data-set folder. On the way it
 * may ask for a disc, check the medium and read the server's own settings. The rule methods use
 * m_env directly, so settings() must have run before them. The server folder found last is kept
 * for the whole process.
 */
#include "FileSettings.h"

#include "AppSettings.h"
#include "EnvSettings.h"
#include "KeyGrabberWidget.h"
#include "QemException.h"
#include "ScreensDefinition.h"
#include "SystemProperties.h"

#include <Dialogs.h>
#include <KeptPaths.h>
#include <Paths.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

// ---------------------------------------------------------------------------
// The table of data-file ids

enum class Rule {
    R1,          // "F001": server, local folder, data-set folder
    R2,          // local data folder first, then R3
    R3,          // data-set folder
    R4,          // "FL31": R3 with component S1, fixed folders without a data set
    LocalDrive,  // [DataFile] LocalFileDrv + "/" + name
    PriceDrive,  // [DataFile] PriceFileDrv + "/" + name
    Group,       // group-file folder + name
    Bare,        // the name alone; the caller joins it to a folder of its own
    Fixed,       // the name is the whole path
    LocalValue   // the value of [DataFile] LocalFileDrv itself
};

// Says which codes take the place of the %s marks in a name pattern. It also decides whether
// lookup() needs a language at all and what usesCatalogue() answers.
enum class Fill {
    None,
    Language,          // %s = language
    Catalogue,         // %s = first five characters of the catalogue
    CatalogueLanguage, // %s %s = catalogue (five characters), language
    WholeCatalogue,    // "F012": subfolder + whole catalogue when given
    Folder             // the result is a folder ("F062", "F063", "F301")
};

// One row of the table. The id is compared exactly, case included, and an index look-up on a row
// without an index name gives "".
struct Entry {
    const char* id;
    const char* master;
    const char* index;   // nullptr: no index file
    Fill fill;
    Rule rule;
};

// The fill of a row must suit the number of %s marks in its names, as a mark that is not filled
// stays in the path. The "%03d" of FL95 and FL96 is left in on purpose of the Bare rule: the
// caller receives "PRICE%03d.CSV" as it stands. Ids must be unique, because the first match wins.
const Entry kTable[] = {
    {"F001", "SHAMEI.DAT", "SHAMEI.IA", Fill::None, Rule::R1},
    {"F002", "JOHOKT.DAT", "JOHOKT.IA", Fill::None, Rule::R3},
    {"NKOV", "JOHONK.DAT", "JOHONK.IA", Fill::None, Rule::R3},
    {"F003", "JOHOCL.DAT", "JOHOCL.IA", Fill::None, Rule::R3},
    {"F004", "JOHOVN.DAT", "JOHOVN.IA", Fill::None, Rule::R3},
    {"F005", "FRAMNO.DAT", "FRAMNO.IA", Fill::None, Rule::R3},
    {"F006", "RYAKUG%s.DAT", "RYAKUG%s.IA", Fill::Language, Rule::R2},
    {"F007", "FIGMEI%s.DAT", "FIGMEI%s.IA", Fill::Language, Rule::R2},
    {"F017", "FIGNMR%s.DAT", "FIGNMR%s.IA", Fill::Language, Rule::R2},
    {"F008", "HINMEI%s.DAT", "HINMEI%s.IA", Fill::Language, Rule::R2},
    {"F009", "KAKAKU.DAT", "KAKAKU.IA", Fill::None, Rule::R2},
    {"F011", "HINCLR.DAT", "HINCLR.IA", Fill::None, Rule::R2},
    {"F012", "SIYOPT", "SIYOPT", Fill::WholeCatalogue, Rule::R2},
    {"F013", "ILSCHK%s.DAT", "ILSCHK%s.IA", Fill::Language, Rule::R2},
    {"F014", "../setfil/LNGKBN.DAT", nullptr, Fill::None, Rule::Fixed},
    {"F015", "DAIHIN.DAT", "DAIHIN.IA", Fill::None, Rule::R2},
    {"F016", "CHOHIN.DAT", "CHOHIN.IA", Fill::None, Rule::R2},
    {"F031", "KPT%s.DAT", "KPT%s.IA", Fill::Catalogue, Rule::R3},
    {"F032", "EMI%s.DAT", "EMI%s.IA", Fill::Catalogue, Rule::R3},
    {"F033", "BZI%s.DAT", "BZI%s.IA", Fill::Catalogue, Rule::R3},
    {"F034", "INM%s.DAT", "INM%s.IA", Fill::Catalogue, Rule::R3},
    {"F035", "HNB%s.DAT", "HNB%s.IA", Fill::Catalogue, Rule::R3},
    {"F036", "HBK%s.DAT", "HBK%s.IA", Fill::Catalogue, Rule::R3},
    {"F037", "KRK%s.DAT", "KRK%s.IA", Fill::Catalogue, Rule::R3},
    {"F038", "TKM%s.D%s", nullptr, Fill::CatalogueLanguage, Rule::R3},
    {"F039", "KIG%s.D%s", nullptr, Fill::CatalogueLanguage, Rule::R3},
    {"F040", "FGI%s.DAT", "FGI%s.IA", Fill::Catalogue, Rule::R3},
    {"F041", "HCD%s.DAT", "HCD%s.IA", Fill::Catalogue, Rule::R3},
    {"F042", "DAI%s.DAT", "DAI%s.IA", Fill::Catalogue, Rule::R3},
    {"F061", "BUNZKR.DAT", "BUNZKR.IA", Fill::None, Rule::R3},
    {"F062", "", nullptr, Fill::Folder, Rule::R3},
    {"F063", "", nullptr, Fill::Folder, Rule::R3},
    {"F064", "EMK%s.DAT", "EMK%s.IA", Fill::Catalogue, Rule::R3},
    {"F081", "BID%s.DAT", nullptr, Fill::Catalogue, Rule::R3},
    {"F082", "BIC%s.DAT", "BIC%s.IA", Fill::Catalogue, Rule::R3},
    {"F083", "BIG%s.DAT", "BIG%s.IA", Fill::Catalogue, Rule::R3},
    {"F084", "BIS%s.DAT", "BIS%s.IA", Fill::Catalogue, Rule::R3},
    {"F085", "BUIMEI%s.DAT", "BUIMEI%s.IA", Fill::Language, Rule::R3},
    {"F086", "BEM%s.IA0", "BEM%s.IA", Fill::Catalogue, Rule::R3},
    {"F301", "", nullptr, Fill::Folder, Rule::R3},
    {"FL31", "BRAXI.DAT", "BRAXI.IA", Fill::None, Rule::R4},
    {"FL41", "LOCALP1.D", "LOCALP1.IA", Fill::None, Rule::LocalDrive},
    {"FL42", "LOCALP2.D", "LOCALP2.IA", Fill::None, Rule::LocalDrive},
    {"FL43", "LOCALP3.D", "LOCALP3.IA", Fill::None, Rule::LocalDrive},
    {"FL44", "LOCALP", nullptr, Fill::None, Rule::Bare},
    {"FL45", "LOCALP1", nullptr, Fill::None, Rule::Bare},
    {"FL46", "LOCALP2", nullptr, Fill::None, Rule::Bare},
    {"FL47", "LOCALP3", nullptr, Fill::None, Rule::Bare},
    {"FL48", "GHINMEI.D", nullptr, Fill::None, Rule::Group},
    {"FL49", "GCODE.D", nullptr, Fill::None, Rule::Group},
    {"FL50", "GHINMEI.D", nullptr, Fill::None, Rule::Bare},
    {"FL51", "GCODE.D", nullptr, Fill::None, Rule::Bare},
    {"FL4A", "", nullptr, Fill::None, Rule::LocalValue},
    {"FL91", "KAKAKU.D", "KAKAKU.IA", Fill::None, Rule::PriceDrive},
    {"FL92", "PRICE3.D", "PRICE3.IA", Fill::None, Rule::PriceDrive},
    {"FL93", "PRICE", nullptr, Fill::None, Rule::Bare},
    {"FL94", "PRICE3", nullptr, Fill::None, Rule::Bare},
    {"FL95", "PRICE%03d.CSV", nullptr, Fill::None, Rule::Bare},
    {"FL96", "PRIC3%03d.CSV", nullptr, Fill::None, Rule::Bare},
};

// The pointer leads into the static table, so it stays valid and is not to be deleted. An unknown
// id gives nullptr, which lookup() turns into "".
const Entry* findEntry(const QString& kind)
{
    for (const Entry& e : kTable) {
        if (kind == QLatin1String(e.id))
            return &e;
    }
    return nullptr;
}

// Puts the codes into a name pattern. "KPT%s.DAT" with the catalogue "671310" becomes
// "KPT67131.DAT", as only the first five characters count there. An empty code just removes its
// mark.
QString fillName(const char* pattern, Fill fill, const QString& catalogue, const QString& language)
{
    QString name = QString::fromLatin1(pattern);
    // Replaces the first mark that is still left, so successive calls fill the marks from left to
    // right.
    auto fillOne = [&name](const QString& value) {
        const int at = name.indexOf(QLatin1String("%s"));
        if (at >= 0)
            name.replace(at, 2, value);
    };
    switch (fill) {
    case Fill::Language:
        fillOne(language);
        break;
    case Fill::Catalogue:
        fillOne(catalogue.left(5));
        break;
    case Fill::CatalogueLanguage:
        // The order matters: the first mark is the catalogue's and the second the language's.
        // "TKM%s.D%s" with "671310" and "EN" gives "TKM67131.DEN".
        fillOne(catalogue.left(5));
        fillOne(language);
        break;
    case Fill::WholeCatalogue:
        // Gives "SIYOPT/671310", or plain "SIYOPT" without a catalogue. The extension is still
        // missing here, since lookup() adds it once it knows whether the master or the index is
        // wanted.
        if (!catalogue.isEmpty())
            name += QLatin1Char('/') + catalogue;
        break;
    case Fill::None:
    case Fill::Folder:
        break;
    }
    return name;
}

// ---------------------------------------------------------------------------
// Checks of the codes that become parts of paths

constexpr int kCatalogueMax = 16;
// These limits count characters after the trailing blanks are gone.
constexpr int kLanguageMax = 4;
constexpr int kNameMax = 32;
constexpr int kFrameStemMax = 24;

// Built on first use and then shared. The set holds no dot, slash or percent sign, so a code can
// neither name another folder nor be taken for a mark of a name pattern.
const QRegularExpression& codeChars()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return re;
}

// Letters, digits, "-" and "_", at most maxLength characters; trailing
// blanks of a fixed-width field are dropped first. An empty code is
// allowed (it means "none").
bool cleanCode(QString* code, int maxLength)
{
    // Only blanks at the end go. A leading blank stays and makes the pattern refuse the code.
    while (!code->isEmpty() && code->endsWith(QLatin1Char(' ')))
        code->chop(1);
    // Must come before the match, because the pattern needs at least one character and would
    // refuse the allowed empty code.
    if (code->isEmpty())
        return true;
    return code->size() <= maxLength && codeChars().match(*code).hasMatch();
}

// A frame-number file stem: the frame model, "/" and the first four serial
// characters ("KZJ95/1234"; "@" leads a six-digit serial: "KZJ95/@123").
bool cleanFrameStem(QString* stem)
{
    while (!stem->isEmpty() && stem->endsWith(QLatin1Char(' ')))
        stem->chop(1);
    // At most one "/" may occur, so a stem adds no more than one folder level, and "@" is accepted
    // only behind it. "KZJ95/@123" passes; "@123" alone does not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_@-]+)?$"));
    return stem->isEmpty() || (stem->size() <= kFrameStemMax && re.match(*stem).hasMatch());
}

// Accepts one to four ASCII letters or digits, or nothing. Blanks are not dropped here, so "A1 "
// is refused.
bool cleanComponent(QString* component)
{
    // Has to be replaced before the check: the pattern takes no Japanese characters, and the later
    // steps compare with "QZ" only.
    if (*component == QStringLiteral("衛星"))
        *component = QStringLiteral("QZ");
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,4}$"));
    return component->isEmpty() || re.match(*component).hasMatch();
}

// Six digits at most keep the later toInt() far from overflow. An empty number passes, and the
// caller decides whether it can do without.
bool cleanNumber(QString* number)
{
    *number = number->trimmed();
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,6}$"));
    return number->isEmpty() || re.match(*number).hasMatch();
}


// ---------------------------------------------------------------------------
// Small path helpers (paths stay in the system's Windows form)

QString field(const QStringList& fields, int n)
{
    // Splits of a data-set value are read through this. Field 0 is the letter used for "CD" and
    // "SV", field 1 the letter for "HD" and field 2 the medium. A missing set splits into one
    // empty field, so its letters and medium all read as "" instead of running past the end of the
    // list.
    return n < fields.size() ? fields.at(n).trimmed() : QString();
}

// Makes "S:" into "S:/". Without the slash Windows would read the path as relative to the current
// folder of that drive.
QString folderForm(const QString& folder)
{
    if (folder.endsWith(QLatin1Char(':')))
        return folder + QLatin1Char('/');
    return folder;
}

// An empty folder yields the bare name, which is a relative path; callers for which that would be
// wrong test the folder first. An empty name leaves the folder with a slash at its end, which is
// how folder results come about.
QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The data-file table probes the same names on every look-up: their
// answers are kept (see kaldor::resolvePathKept()).
bool existsPath(const QString& path)
{
    // An empty path is answered with false without a probe.
    bool exists = false;
    if (!path.isEmpty())
        kaldor::resolvePathKept(path, &exists);
    return exists;
}

// The drive letter that holds the working folder, "" when none does.
QString currentDrive()
{
    const QString cwd = QDir::cleanPath(QDir::currentPath());
    QString best;
    // Below any real length, so that the first drive that fits is taken.
    int bestLength = -1;
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives()) {
        const QString folder = QDir::cleanPath(d.folder);
        if (folder.isEmpty())
            continue;
        // Drive folders can lie inside each other, so the deepest one wins. With L: on "/srv" and
        // M: on "/srv/data", the working folder "/srv/data/prog" belongs to M:. Of two drives on
        // the same folder the first one listed stays.
        if ((cwd == folder || kaldor::isInside(folder, cwd)) && folder.size() > bestLength) {
            best = QString(d.letter);
            bestLength = folder.size();
        }
    }
    return best;
}

// The drive letter of a folder in Windows form; a relative folder lies on
// the drive of the working folder.
QString driveOf(const QString& folder)
{
    const QChar letter = kaldor::driveLetterOf(folder);
    if (!letter.isNull())
        return QString(letter);
    return currentDrive();
}

// The drive letter of a data-set field; "" unless it is a letter ("*"
// stays when no drive holds the disc).
QString letterOf(const QString& field)
{
    if (field.isEmpty())
        return QString();
    // Only the first character counts, and it is returned in upper case: "l:" gives "L".
    const QChar c = field.at(0);
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
        return QString(c.toUpper());
    return QString();
}

// An empty letter on either side is never the same, so a data set with an unknown letter is
// treated as lying on another drive.
bool sameLetter(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.left(1).compare(b.left(1), Qt::CaseInsensitive) == 0;
}

// The letters are alternatives, not a prefix: "MYT" fits "M1", "Y2" and "T1".
bool beginsWithAny(const QString& s, const char* letters)
{
    if (s.isEmpty())
        return false;
    for (const char* p = letters; *p; ++p) {
        if (s.at(0) == QLatin1Char(*p))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The environment settings

QString serverSettingsPath(const CEnvSettings* env)
{
    // With the server drive "S" this gives "S:/dovo/doziro.ini" on the domestic package and
    // "S:/VEDAZUV3/dovo/doziro.ini" on the overseas one. Without a server drive the path is empty.
    const QString drive = env->getServerDrive().trimmed().left(1);
    if (drive.isEmpty())
        return QString();
    return drive + QLatin1Char(':') + (env->isDomesticPackage() ? QString() : QStringLiteral("/VEDAZUV3"))
        + QStringLiteral("/dovo/doziro.ini");
}

// Each call builds a new object that belongs to the caller, so nothing read from the server is
// shared between look-ups except through the server cache.
std::unique_ptr<CEnvSettings> openServerSettings(const CEnvSettings* env)
{
    const QString path = serverSettingsPath(env);
    return std::make_unique<CEnvSettings>(path, true, 0, QString());
}

// Most branches in the look-ups hang on this. Any value other than 3 is treated as a machine that
// reads its own data set and reaches its data by its own drive letters.
bool isClient(const CEnvSettings* env)
{
    return env->getSystemEnv() == 3;
}

// The server's kept data folder (serverDataFolder step 1).
struct ServerCache {
    // Component and letter hold the question exactly as it was asked, before a default or "QZ"
    // takes the component's place; the next call is compared with them.
    QString component;
    QString letter;
    // The answer: "S:" for a disc, or a longer path with a slash at its end for a hard disk,
    // together with the component it was found for.
    QString folder;
    QString foundComponent;
    bool valid = false;
};

// One instance serves all FileSettings objects, whichever settings they are on. After a change of
// the server's settings resetServerCache() has to be called, or an old folder may be given again.
ServerCache& serverCache()
{
    // Never destroyed: still there for a call from an exit handler.
    static ServerCache& cache = *new ServerCache;
    return cache;
}

// Needs a QApplication, because a plain QCoreApplication has no widgets to ask with. The
// environment variable counts as soon as it is set, even to an empty value.
bool interactive()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
        && !qEnvironmentVariableIsSet("KALDOR_AUTO_ANSWER");
}

} // namespace

// ---------------------------------------------------------------------------

FileSettings::FileSettings()
    : m_source([]() -> const CEnvSettings* {
          // Runs at each look-up, not at construction, so an object can be made before the
          // settings exist. Settings already loaded are used without looking for the file. With
          // neither of the two nullptr is returned, and settings() turns that into an exception.
          if (!hasAppSettings() && !QFileInfo::exists(kaldor::resolvePath(QStringLiteral("./DOZIRO.INI"))))
              return nullptr;
          return &appSettings();
      })
{
}

// The source is called again for each settings() call and may answer with a different object each
// time.
FileSettings::FileSettings(SettingsSource source)
    : m_source(std::move(source))
{
}

// Only the pointer is kept, so the settings must outlive the returned object. A nullptr is
// accepted here and shows up as an exception at the first look-up.
FileSettings FileSettings::on(const CEnvSettings* settings)
{
    return FileSettings([settings] { return settings; });
}

// Lists the ids that getmstfilename() knows, in table order. Ids with a method of their own, such
// as "F072", "F201" or "F101", are not among them.
QStringList FileSettings::kinds()
{
    QStringList ids;
    for (const Entry& e : kTable)
        ids << QString::fromLatin1(e.id);
    return ids;
}

// True also for "F012", where the catalogue is a file name below a subfolder; an unknown id gives
// false.
bool FileSettings::usesCatalogue(const QString& kind)
{
    const Entry* e = findEntry(kind);
    return e && (e->fill == Fill::Catalogue || e->fill == Fill::CatalogueLanguage || e->fill == Fill::WholeCatalogue);
}

void FileSettings::resetServerCache()
{
    serverCache() = ServerCache();
}

// Refreshes m_env and returns it, never as nullptr. Methods that read m_env directly depend on a
// caller that has been here first, and a pointer from an earlier look-up should not be kept.
const CEnvSettings* FileSettings::settings()
{
    // The source itself is tested too, so that an empty one ends in the same exception as missing
    // settings.
    m_env = m_source ? m_source() : nullptr;
    if (!m_env)
        throw QEM_Exception(555, 1896, QStringLiteral("..\\FileSettings"), QStringLiteral("DOZIRO.INI not found"));
    return m_env;
}

QString FileSettings::messageText(const QString& msgId)
{
    return CScreensDefinition::instance()->getMessage(msgId);
}

// Area 1 gives "EU/" and message "MB0000020", area 4 gives "JP/" and "MB0000023". Either pointer
// may be nullptr when only one of the two is wanted. All folders are three characters long, which
// the cache test in serverDataFolder() relies on.
void FileSettings::cdRequestMessage(QString* message, QString* areaFolder)
{
    const CEnvSettings* env = settings();
    static const char* const folders[] = {"EU/", "GR/", "US/", "JP/"};
    bool ok = false;
    const int area = env->getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")).trimmed().toInt(&ok);
    // The outputs are left untouched, so a caller that starts with empty strings goes on without
    // an area folder or message.
    if (!ok || area < 1 || area > 4)
        return;
    if (areaFolder)
        *areaFolder = QString::fromLatin1(folders[area - 1]);
    if (message)
        *message = messageText(QStringLiteral("MB000002%1").arg(area - 1));
}

// Works like cdRequestMessage() with another run of messages: area 1 gives "MB0000030" and area 4
// "MB0000033". Outside 1 to 4 the text keeps its old content.
void FileSettings::hardCopyAreaMessage(QString* message)
{
    const CEnvSettings* env = settings();
    bool ok = false;
    const int area = env->getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")).trimmed().toInt(&ok);
    if (!ok || area < 1 || area > 4)
        return;
    if (message)
        *message = messageText(QStringLiteral("MB000003%1").arg(area - 1));
}

// With withCancel the result is the user's answer; without it the box only informs and the result
// is true.
bool FileSettings::showMessageBox(const QString& msgId, const QString& arg1, const QString& arg2, bool withCancel)
{
    KeyGrabberWidget::endGrab();
    QString text = messageText(msgId);
    // Plain replacement suits texts that lack one or both marks, where QString::arg() would
    // complain. The second pass also sees the text put in by the first.
    text.replace(QLatin1String("%1"), arg1);
    text.replace(QLatin1String("%2"), arg2);
    const QString title = SystemProperties::getApplicationTitle();
    if (withCancel)
        return kaldor::Dialogs::question(nullptr, msgId, title, text, true);
    kaldor::Dialogs::information(nullptr, msgId, title, text);
    return true;
}

QString FileSettings::getmstfilename(QString kind, QString catalogue, QString component, QString language)
{
    return lookup(kind, catalogue, component, language, Want::Master);
}

QString FileSettings::getIDXfilename(QString kind, QString catalogue, QString component, QString language)
{
    return lookup(kind, catalogue, component, language, Want::Index);
}

// The common path behind the master and index look-ups: find the row, check the codes, fill the
// name, then choose the folder by rule. An unknown id or a code that fails its check gives ""
// without any message.
QString FileSettings::lookup(const QString& kind, QString catalogue, QString component, QString language, Want want)
{
    bool allowCd = true;
    // This word in place of a catalogue forbids asking for a disc. It must be caught before
    // cleanCode(), which would accept its eleven characters as an ordinary catalogue and let them
    // into the path.
    if (catalogue == QLatin1String("NO-reqCDROM")) {
        allowCd = false;
        catalogue.clear();
    }
    const CEnvSettings* env = settings();
    // The flag speaks of this look-up only, so it is cleared before a rule can set it.
    m_cdRequested = false;

    const Entry* entry = findEntry(kind);
    if (!entry)
        return QString();
    if (want == Want::Index && !entry->index)
        return QString();
    // Both codes are cleaned in place, so the name and the folder below are built from the cleaned
    // forms.
    if (!cleanCode(&catalogue, kCatalogueMax) || !cleanComponent(&component))
        return QString();
    // The language is filled in and checked only where the name uses it; for other ids a strange
    // language does no harm.
    if (entry->fill == Fill::Language || entry->fill == Fill::CatalogueLanguage) {
        if (language.isEmpty())
            language = env->getDataLang();
        if (!cleanCode(&language, kLanguageMax))
            return QString();
    }

    QString name = fillName(want == Want::Master ? entry->master : entry->index, entry->fill, catalogue, language);
    // Completes the one name whose extension is not in the table: "SIYOPT/671310" becomes
    // "SIYOPT/671310.DAT" or "SIYOPT/671310.IA".
    if (entry->fill == Fill::WholeCatalogue)
        name += want == Want::Master ? QStringLiteral(".DAT") : QStringLiteral(".IA");

    switch (entry->rule) {
    case Rule::Fixed:
    case Rule::Bare:
        return name;
    // The value goes back exactly as set, neither trimmed nor given a slash.
    case Rule::LocalValue:
        return env->getValue(QStringLiteral("LocalFileDrv"), QStringLiteral("DataFile"));
    case Rule::LocalDrive:
    case Rule::PriceDrive: {
        QString folder = env->getValue(entry->rule == Rule::LocalDrive ? QStringLiteral("LocalFileDrv")
                                                                      : QStringLiteral("PriceFileDrv"),
                                       QStringLiteral("DataFile")).trimmed();
        // A drive that is not set up names no file (never the root folder).
        if (folder.isEmpty())
            return QString();
        // "D:/" and "D:" both lead to "D:/LOCALP1.D", without a doubled slash.
        while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        return folder + QLatin1Char('/') + name;
    }
    case Rule::Group: {
        const QString folder = env->getGroupFolder();
        if (folder.isEmpty())
            return QString();
        return joinPath(folder, name);
    }
    case Rule::R1:
        return ruleR1(kind, name, component, want);
    case Rule::R2:
        return ruleR2(kind, name, catalogue, component, want, allowCd);
    case Rule::R3:
    // R4 needs no method of its own, because ruleR3() recognises "FL31" by its id.
    case Rule::R4:
        return ruleR3(kind, name, catalogue, component, allowCd);
    }
    return QString();
}

// Finds the file whose place depends on where the data set lies. A client with server data on
// another drive goes straight to the server, a hard disk on another drive leads to the data-set
// folder, and the rest try the local folder first. The catalogue plays no part here.
QString FileSettings::ruleR1(const QString& kind, const QString& name, const QString& component, Want want)
{
    const CEnvSettings* env = m_env;
    QString comp = component.isEmpty() ? QStringLiteral("A1") : component;
    QString value = env->getDatasetValue(comp, -1, true);
    // A2 steps in for any component without a value, not only for A1.
    if (value.isEmpty()) {
        comp = QStringLiteral("A2");
        value = env->getDatasetValue(comp, -1, true);
    }
    const QStringList f = value.split(QLatin1Char(','));
    const QString medium = field(f, 2);
    const QString hdLetter = field(f, 1);
    const QString here = currentDrive();

    if (isClient(env) && medium == QLatin1String("SV") && !sameLetter(hdLetter, here)) {
        bool onHd = false;
        // A copy, because serverDataFolder() writes the component it found back into its argument,
        // possibly "QZ".
        QString serverComp = comp;
        const QString folder = serverDataFolder(&serverComp, field(f, 0), &onHd);
        if (folder.isEmpty())
            return QString();
        QString areaMessage;
        cdRequestMessage(&areaMessage, nullptr);
        // A hard-disk copy keeps cdinfo.ini in the component's folder, a disc at its root. So
        // "S:/qemdata/EU/A1" is checked in the first case and "S:" in the second.
        const QString checked = onHd ? joinPath(folderForm(folder), serverComp) : folder;
        // The medium is checked first and the busy test is skipped when that fails, so the user
        // sees one message and not two.
        if (!checkDataMedium(checked, serverComp, areaMessage) || isDataUnavailable())
            return QString();
        return joinPath(folderForm(folder), name);
    }
    if (medium == QLatin1String("HD") && !sameLetter(hdLetter, here))
        return ruleR3(kind, name, QString(), comp, true);
    return ruleR2(kind, name, QString(), comp, want, true);
}

// Probes one folder for the file and falls back to ruleR3() when it is not there. The folder is
// the server's on a client, and otherwise "../qemdata/" with the area folder, relative to the
// working folder.
QString FileSettings::ruleR2(const QString& kind, const QString& name, const QString& catalogue,
                             const QString& component, Want want, bool allowCd)
{
    const CEnvSettings* env = m_env;
    QString areaFolder;
    cdRequestMessage(nullptr, &areaFolder);
    QString folder = QStringLiteral("../qemdata/") + areaFolder;
    if (isClient(env)) {
        QString comp = component.isEmpty() ? QStringLiteral("A1") : component;
        const QStringList f = env->getDatasetValue(comp, -1, true).split(QLatin1Char(','));
        bool onHd = false;
        // Stays empty when the server has no usable letter, and the probe below is then left out.
        folder = folderForm(serverDataFolder(&comp, field(f, 0), &onHd));
    }
    if (!folder.isEmpty()) {
        bool present;
        // A master also counts as present when only its ".acd" form exists: for "FIGMEIEN.DAT"
        // that is "FIGMEIEN.acd". An index "FIGMEIEN.IA" is looked for as "FIGMEIEN.IA1". In both
        // cases the path returned carries the plain name, so the caller must not expect a file of
        // exactly that name.
        if (want == Want::Master)
            present = existsPath(joinPath(folder, name))
                || (name.size() > 4 && existsPath(joinPath(folder, name.left(name.size() - 4) + QStringLiteral(".acd"))));
        else
            present = existsPath(joinPath(folder, name + QLatin1Char('1')));
        if (present)
            return joinPath(folder, name);
    }
    // The component is passed on as the caller gave it, not as the server look-up may have changed
    // it, because ruleR3() makes its own choice.
    return ruleR3(kind, name, catalogue, component, allowCd);
}

// Used for "FL31" when the S1 data set is missing or its fourth field is empty. The trailing slash
// is needed, as the name is simply appended.
QString FileSettings::braxiFixedFolder()
{
    if (m_env->getSystemKbn() == 0)
        return QStringLiteral("L:/kaldor/qemdata/braxi/");
    return QStringLiteral("C:/kaldor/braxi/");
}

// Works out the component, the data-set value and the medium, and then the folder, in that order
// because each step can change what the next one reads: the server or the A2 set may replace the
// component, and a disc just inserted may change the value.
QString FileSettings::ruleR3(const QString& kind, const QString& name, const QString& catalogue,
                             const QString& component, bool allowCd)
{
    const CEnvSettings* env = m_env;
    const bool client = isClient(env);
    const bool isF301 = kind == QLatin1String("F301");
    const bool isBraxi = kind == QLatin1String("FL31");

    // 1. Component.
    QString comp;
    // "F301" starts from M1 and other ids from A1 when no component is given. For "FL31" the
    // caller's component is ignored.
    if (isF301)
        comp = component.isEmpty() ? QStringLiteral("M1") : component;
    else if (isBraxi)
        comp = QStringLiteral("S1");
    else
        comp = component.isEmpty() ? QStringLiteral("A1") : component;
    const bool qz = env->hasQZDataset();
    // On a machine that is not a client a satellite set takes the place of whatever component was
    // asked for, except for the two ids with folders of their own.
    if (!client && !isF301 && !isBraxi && qz)
        comp = QStringLiteral("QZ");

    // 2. Data-set value.
    auto readValue = [&]() {
        // Reads the value for the current component and may change comp itself, so the two must be
        // used together. It is called again after a disc request.
        QStringList f = env->getDatasetValue(comp, -1, true).split(QLatin1Char(','));
        if (!client && comp == QLatin1String("A1")) {
            const QString value = env->getDatasetValue(comp, -1, true);
            // A1 gives way when it has no value, or when it is not on a server and its fourth
            // field is empty: "D,C,HD," leads to A2, while "D,C,HD,x" stays with A1.
            if (value.isEmpty() || (field(f, 2) != QLatin1String("SV") && field(f, 3).isEmpty())) {
                // The A2 set stands in for A1; its disc and folder are A2's.
                comp = QStringLiteral("A2");
                f = env->getDatasetValue(comp, -1, true).split(QLatin1Char(','));
            }
        }
        return f;
    };
    QStringList f = readValue();
    if (isBraxi && env->getDatasetValue(comp, -1, true).isEmpty())
        return braxiFixedFolder() + name;

    QString areaMessage, areaFolder;
    cdRequestMessage(&areaMessage, &areaFolder);

    // 3. A client takes the server's data folder.
    QString folder;
    bool serverOnHd = false;
    // The satellite set counts as server data whatever medium the client's own value names.
    const bool clientOnServer = client && (qz || field(f, 2) == QLatin1String("SV"));
    if (clientOnServer) {
        // May replace comp, so the later steps use the component that the server really holds.
        folder = folderForm(serverDataFolder(&comp, field(f, 0), &serverOnHd));
        if (folder.isEmpty())
            return QString();
        // A plain file at the root of the server's disc needs no more steps: "S:/" and
        // "JOHOKT.DAT" are joined at once, without the medium check or the busy test. Folder ids
        // have an empty name and therefore go on.
        if (catalogue.isEmpty() && !name.isEmpty() && comp != QLatin1String("QZ") && !serverOnHd)
            return joinPath(folder, name);
    } else if (client && !isBraxi && !isF301) {
        // A client keeps its data on the server or the satellite receiver;
        // anything else names no folder, and a bare name would point into
        // the program folder.
        return QString();
    }

    // 4. The data disc.
    bool viaInfo = false;
    if (allowCd) {
        if (field(f, 2) == QLatin1String("CD")) {
            // Set before the question is put, so it also tells of a request that the user
            // cancelled.
            m_cdRequested = true;
            if (!requestDataCD(areaMessage, comp))
                return QString();
            // The drive letter may be known only now that the disc is in a drive.
            f = readValue();
        } else if (client && field(f, 2) == QLatin1String("SV") && !qz) {
            m_cdRequested = true;
            bool onHd = false;
            // Works on a copy: here only the medium is checked, and the component chosen in step 3
            // has to stay as it is.
            QString checkComp = comp;
            const QString server = folderForm(serverDataFolder(&checkComp, field(f, 0), &onHd));
            if (server.isEmpty())
                return QString();
            if (!checkDataMedium(onHd ? joinPath(server, checkComp) : server, checkComp, areaMessage, &viaInfo))
                return QString();
        }
    }
    // Taken only now, as reading the value again may have switched to A2 with another medium.
    const QString medium = field(f, 2);

    // 5. Folder by id.
    if (isBraxi) {
        if (field(f, 3).isEmpty())
            return braxiFixedFolder() + name;
        // The component is left empty so that no "S1/" gets into the path; on drive C: of a
        // domestic machine the result is "C:/kaldor/qemdata/BRAXI/".
        folder = datasetFolder(medium, field(f, 0), field(f, 1), QString(), QStringLiteral("BRAXI/"));
        if (folder.isEmpty())
            return QString();
    } else if (isF301) {
        // Here the component's folder is part of the result, as in "C:/kaldor/qemdata/NKOV/M1/",
        // so cdinfo.ini is looked for directly in it.
        folder = datasetFolder(medium, field(f, 0), field(f, 1), comp, QStringLiteral("NKOV/"));
        if (folder.isEmpty())
            return QString();
        // A disc is left out of this check because requestDataCD() has already dealt with it.
        if (medium != QLatin1String("CD") && !checkDataMedium(folder, comp, areaMessage, &viaInfo))
            return QString();
    } else if (!client && !(qz && medium == QLatin1String("SV"))) {
        // The folder comes without the component, yet the check below looks for cdinfo.ini in the
        // component's folder beneath it.
        folder = datasetFolder(medium, field(f, 0), field(f, 1), QString(), areaFolder);
        if (folder.isEmpty())
            return QString();
        if (medium != QLatin1String("CD") && !checkDataMedium(joinPath(folder, comp), comp, areaMessage, &viaInfo))
            return QString();
    }

    // 6. Catalogue subfolder.
    if (!catalogue.isEmpty() && !isF301 && kind != QLatin1String("F012"))
        folder = joinPath(folder, catalogue + QLatin1Char('/'));

    // 7. Folders of the illustration files: the component's folder, or the
    // disc's layout (the index at the data root, the pictures in "IMAGE/").
    // The CD set-up copies a disc to the hard disk with the pictures, the
    // illustration index and cdinfo.ini in the component's folder; a domestic
    // copy keeps its delivery mark (info.ini) beside it, so the copy is known
    // by the index in the component's folder.
    QString fileName = name;
    // A client whose server reads from a disc sees the disc's own layout, so no component folder
    // is expected there.
    const bool serverFlat = clientOnServer && !serverOnHd;
    const auto ownFolder = [&] {
        if (comp == QLatin1String("QZ") || medium == QLatin1String("CD") || serverFlat)
            return false;
        const QString own = joinPath(folder, comp + QLatin1Char('/'));
        // With viaInfo the check was passed by info.ini, which says nothing about the component's
        // folder, so the index has to be found there before that folder is used.
        return !viaInfo || existsPath(joinPath(own, QStringLiteral("BUNZKR.DAT")));
    };
    if (kind == QLatin1String("F061")) {
        if (ownFolder())
            folder = joinPath(folder, comp + QLatin1Char('/'));
    } else if (kind == QLatin1String("F062") || kind == QLatin1String("F063")) {
        // The result is a folder, such as "A1/" or "IMAGE/", and keeps the slash at its end.
        fileName = ownFolder() ? comp + QLatin1Char('/') : QStringLiteral("IMAGE/");
    }

    // 8. A busy server.
    if (medium == QLatin1String("SV") && isDataUnavailable())
        return QString();

    // 9.
    return joinPath(folder, fileName);
}

// Builds the folder of a data set, with a slash at its end, or "" when the medium or the letter is
// not usable. On a client the caller's medium is not used, since the server's settings decide.
QString FileSettings::datasetFolder(const QString& medium, const QString& letter1, const QString& letter2,
                                    const QString& component, const QString& subfolder)
{
    const CEnvSettings* env = settings();
    // Sets whose component is "QZ" or begins with Y or T have no folder of their own; "M1" gives
    // "M1/".
    auto componentPart = [](const QString& comp) {
        if (comp.isEmpty() || comp == QLatin1String("QZ") || beginsWithAny(comp, "YT"))
            return QString();
        return comp + QLatin1Char('/');
    };

    if (!isClient(env)) {
        // A disc has its files at the root, so subfolder and component are dropped: "D" gives
        // "D:/".
        if (medium == QLatin1String("CD")) {
            const QString letter = letterOf(letter1);
            return letter.isEmpty() ? QString() : letter + QStringLiteral(":/");
        }
        // An unknown medium leaves the letter empty and ends in "", as does "*", which stands for
        // a disc in no drive.
        QString letter;
        if (medium == QLatin1String("HD"))
            letter = letterOf(letter2);
        else if (medium == QLatin1String("SV"))
            letter = letterOf(letter1);
        if (letter.isEmpty())
            return QString();
        // The letter "L", the subfolder "EU/" and no component give "L:/kaldor/qemdata/EU/" on the
        // domestic package and "L:/VEDAZUV3/qemdata/EU/" on the overseas one.
        return letter + QLatin1Char(':')
            + (env->isDomesticPackage() ? QStringLiteral("/kaldor") : QStringLiteral("/VEDAZUV3"))
            + QStringLiteral("/qemdata/") + subfolder + componentPart(component);
    }

    // On a client the data set is the server's.
    std::unique_ptr<CEnvSettings> server = openServerSettings(env);
    QString comp = component;
    QString value;
    // A satellite set on the server overrides the requested component. Components with F come from
    // a list of their own and need another call, so the order of these tests matters.
    if (server->hasQZDataset()) {
        comp = QStringLiteral("QZ");
        value = server->getDatasetValue(comp, env->getCDAreaVer(), true);
    } else if (comp.startsWith(QLatin1Char('F'))) {
        value = server->getFDatasetValue(comp, -1, true);
    } else {
        value = server->getDatasetValue(comp.isEmpty() ? QStringLiteral("A1") : comp, env->getCDAreaVer(), true);
    }
    const QStringList f = value.split(QLatin1Char(','));
    // Without a letter in the data set the client's server drive is used.
    const QString letter = letterOf(letter1.isEmpty() ? env->getServerDrive().trimmed() : letter1);
    if (letter.isEmpty())
        return QString();
    // The server's domestic path lacks the "/kaldor" of a local one: "S:/qemdata/EU/". Any medium
    // other than "HD" means the root of the drive.
    if (field(f, 2) == QLatin1String("HD"))
        return letter + QLatin1Char(':')
            + (server->isDomesticPackage() ? QStringLiteral("/qemdata/") : QStringLiteral("/VEDAZUV3/qemdata/"))
            + subfolder + componentPart(comp);
    return letter + QStringLiteral(":/");
}

// Finds where a client reaches the server's data. The component is both input and output, and
// callers have to go on with the value written back. A disc gives "S:" without a slash, which is
// why callers pass the result through folderForm(). An empty result means no server letter, or a
// machine that is not a client.
QString FileSettings::serverDataFolder(QString* component, const QString& letterIn, bool* onHardDisk)
{
    const CEnvSettings* env = settings();
    if (onHardDisk)
        *onHardDisk = false;
    if (!isClient(env))
        return QString();

    QString areaFolder;
    cdRequestMessage(nullptr, &areaFolder);
    ServerCache& cache = serverCache();
    // The kept folder must still end in the current area folder, so "S:/qemdata/EU/" is not given
    // again after a change to area 2. "S:" and folders ending in "NKOV/" never pass this test and
    // are worked out anew each time.
    if (cache.valid && cache.component == *component && cache.letter == letterIn
        && !areaFolder.isEmpty() && cache.folder.right(3) == areaFolder) {
        *component = cache.foundComponent;
        if (onHardDisk)
            *onHardDisk = !cache.folder.endsWith(QLatin1Char(':'));
        return cache.folder;
    }
    // The question is stored before the default is applied, so that a later call with an empty
    // component matches again and still gets "A1" back.
    cache.component = *component;
    cache.letter = letterIn;
    cache.valid = true;

    std::unique_ptr<CEnvSettings> server = openServerSettings(env);
    QString comp = component->isEmpty() ? QStringLiteral("A1") : *component;
    QString letter = letterOf(letterIn);
    // The satellite set is considered only for area 4. If no letter was passed in, the first
    // letter of the client's own "QZ" value is taken.
    if (env->getCDAreaVer() == 4 && server->hasQZDataset()) {
        comp = QStringLiteral("QZ");
        if (letterIn.isEmpty())
            letter = letterOf(env->getDatasetValue(QStringLiteral("QZ"), 4, true));
    }
    QString folder;
    if (!letter.isEmpty()) {
        const QStringList f = server->getDatasetValue(comp, env->getCDAreaVer(), true).split(QLatin1Char(','));
        if (field(f, 2) == QLatin1String("HD")) {
            if (onHardDisk)
                *onHardDisk = true;
            // Components with M share "NKOV/" instead of an area folder, whatever the area.
            folder = letter + QLatin1Char(':')
                + (server->isDomesticPackage() ? QStringLiteral("/qemdata/") : QStringLiteral("/VEDAZUV3/qemdata/"))
                + (comp.startsWith(QLatin1Char('M')) && comp != QLatin1String("QZ") ? QStringLiteral("NKOV/")
                                                                                     : areaFolder);
        } else {
            // The bare drive is the mark of a disc for the cached answer, so no slash may be added
            // here.
            folder = letter + QLatin1Char(':');
        }
    }
    cache.folder = folder;
    cache.foundComponent = comp;
    *component = comp;
    return folder;
}

// True when the medium belonging to the component seems to be in place; otherwise the user has
// already been told. viaInfo, which may be nullptr, reports that the answer came from the
// satellite set or from info.ini, and callers then choose another folder layout.
bool FileSettings::checkDataMedium(const QString& folder, const QString& component, const QString& areaMessage,
                                   bool* viaInfo)
{
    const CEnvSettings* env = settings();
    if (viaInfo)
        *viaInfo = false;
    // Satellite data has no disc mark to look for.
    if (component == QLatin1String("QZ")) {
        if (viaInfo)
            *viaInfo = true;
        return true;
    }
    if (env->isDomesticPackage() && env->getCDAreaVer() == 4) {
        // One info.ini vouches for the whole drive: for "L:/kaldor/qemdata/JP/A1" the file
        // "L:/kaldor/qemdata/info.ini" is probed. This comes before the test for F, so that
        // viaInfo is also set for frame-number sets.
        const QString drive = driveOf(folder);
        if (!drive.isEmpty() && existsPath(drive + QStringLiteral(":/kaldor/qemdata/info.ini"))) {
            if (viaInfo)
                *viaInfo = true;
            return true;
        }
    }
    if (component.startsWith(QLatin1Char('F')))
        return true;
    if (existsPath(joinPath(folderForm(folder), QStringLiteral("cdinfo.ini"))))
        return true;
    // Components with M, Y or T have a message of their own.
    showMessageBox(beginsWithAny(component, "MYT") ? QStringLiteral("MB0000010") : QStringLiteral("MB0000007"),
                   component, areaMessage);
    return false;
}

// Asks until the right disc is found or the user gives up. True means that the disc is readable,
// and the caller should read the data-set value again.
bool FileSettings::requestDataCD(const QString& areaMessage, const QString& component)
{
    const CEnvSettings* env = settings();
    // Equal to no status that leads to a question, so the first question is put even when nobody
    // is there to answer.
    int previous = -1;
    for (;;) {
        // A disc asked for may have been put in or changed: no name found
        // or missed before counts.
        kaldor::forgetResolvedPaths();
        const int status = env->readCDInfo(component, 0, -1);
        QString msgId;
        switch (status) {
        case 1:
            return true;
        // This state ends the request with a plain message, without offering another try.
        case 2:
            showMessageBox(QStringLiteral("MB0000002"));
            return false;
        case 0:
            msgId = beginsWithAny(component, "FMYT") ? QStringLiteral("MB0000008") : QStringLiteral("MB0000003");
            break;
        case 3:
            msgId = QStringLiteral("MB0000004");
            break;
        case 4:
            msgId = QStringLiteral("MB0000005");
            break;
        case 6:
            msgId = QStringLiteral("MB0000011");
            break;
        default:
            // 5 (the set is not read from a disc), 7 (an A1 disc without its
            // program folder), 100 (the component is in no data-set list):
            // nothing the user could put right by inserting a disc.
            return false;
        }
        // Without a person to change the disc the same answer would come
        // back for ever.
        if (status == previous && !interactive())
            return false;
        previous = status;
        if (!showMessageBox(msgId, component, areaMessage, true))
            return false;
    }
}

// Tells whether the data cannot be used now, either because no data set exists or because the
// server is marked as busy. In the second case the message is shown here, so callers simply return
// "".
bool FileSettings::isDataUnavailable()
{
    const CEnvSettings* env = settings();
    QString value = env->getDatasetValue(QStringLiteral("A1"), -1, true);
    if (value.isEmpty())
        value = env->getDatasetValue(QStringLiteral("A2"), -1, true);
    if (value.isEmpty()) {
        // Only when A1, A2 and the satellite set are all missing is there nothing to read.
        if (!env->hasQZDataset())
            return true;
        value = env->getDatasetValue(QStringLiteral("QZ"), -1, true);
    }
    // Only a client looks for the marker; with the letter "S" on the domestic package that is
    // "S:/qemdata/qemsys.loc". Without a letter the data counts as available.
    if (isClient(env)) {
        const QString letter = letterOf(field(value.split(QLatin1Char(',')), 0));
        if (!letter.isEmpty()) {
            const QString folder = letter + QLatin1Char(':')
                + (env->isDomesticPackage() ? QStringLiteral("/qemdata/") : QStringLiteral("/VEDAZUV3/qemdata/"));
            // The server's programs set and clear the marker while this one
            // runs: looked for anew every time.
            if (QFileInfo::exists(kaldor::resolvePath(folder + QStringLiteral("qemsys.loc")))) {
                showMessageBox(QStringLiteral("MB0000006"));
                return true;
            }
        }
    }
    return false;
}

// Gives the folder of the frame-number files and fills areaMessage in any case, even when the
// folder comes back empty, because the disc request needs the text.
QString FileSettings::frameNoFolder(const QString& medium, const QString& letter1, const QString& letter2,
                                    const QString& component, QString* areaMessage)
{
    const CEnvSettings* env = m_env;
    QString subfolder;
    if (env->getDestKbn() == 1) {
        *areaMessage = messageText(QStringLiteral("MB0000025"));
        subfolder = QStringLiteral("FL/OV/");
    } else {
        *areaMessage = messageText(QStringLiteral("MB0000024"));
        subfolder = QStringLiteral("FL/DM/");
    }
    // Satellite data has no destination subfolder; frameNoFileName() adds "FL/" later.
    if (component == QLatin1String("QZ")) {
        subfolder.clear();
    } else if (medium != QLatin1String("CD") && env->isDomesticPackage() && env->getCDAreaVer() == 4) {
        // A drive with info.ini has the same flat layout. The letter is chosen by medium just as
        // in datasetFolder(), so that both look at the same drive.
        const QString letter = medium == QLatin1String("HD") ? letter2
                             : medium == QLatin1String("SV") ? letter1 : QString();
        if (!letterOf(letter).isEmpty() && existsPath(letterOf(letter) + QStringLiteral(":/kaldor/qemdata/info.ini")))
            subfolder.clear();
    }
    // A client needs the component to find the set on the server. Elsewhere it is left out, as it
    // would add "F1/" to the path.
    return datasetFolder(medium, letter1, letter2, isClient(env) ? component : QString(), subfolder);
}

// Builds the path of a frame-number file for "F072" and the folder alone for other kinds. With the
// stem "KZJ95/1234" and mode 1 the name is "KZJ95/1234.DAT"; any other mode gives ".IA".
QString FileSettings::frameNoFileName(QString kind, QString stem, QString component, int mode)
{
    const CEnvSettings* env = settings();
    m_cdRequested = false;
    if (!cleanComponent(&component) || !cleanFrameStem(&stem))
        return QString();
    const bool client = isClient(env);
    QString comp = component.isEmpty() ? QStringLiteral("F1") : component;
    if (!client && env->hasQZDataset())
        comp = QStringLiteral("QZ");

    // A client reads the server's list, another machine its own, and the satellite set stands in
    // the ordinary list instead of the F list. Called a second time after a disc request.
    auto readValue = [&]() {
        QString value;
        if (client) {
            std::unique_ptr<CEnvSettings> server = openServerSettings(env);
            value = comp == QLatin1String("QZ") ? server->getDatasetValue(comp, env->getCDAreaVer(), true)
                                                : server->getFDatasetValue(comp, -1, true);
        } else {
            value = comp == QLatin1String("QZ") ? env->getDatasetValue(comp, -1, true)
                                                : env->getFDatasetValue(comp, -1, true);
        }
        return value.split(QLatin1Char(','));
    };
    QStringList f = readValue();
    const QString medium = field(f, 2);

    QString areaMessage;
    // Also needed when the medium is a disc, although the folder is then found again below: the
    // call supplies the message for the request.
    QString folder = frameNoFolder(medium, field(f, 0), field(f, 1), comp, &areaMessage);
    if (medium == QLatin1String("CD")) {
        // The disc first: its drive letter is known once it is in a drive.
        m_cdRequested = true;
        if (!requestDataCD(areaMessage, comp))
            return QString();
        f = readValue();
        folder = frameNoFolder(medium, field(f, 0), field(f, 1), comp, &areaMessage);
    }
    if (folder.isEmpty())
        return QString();
    bool viaInfo = false;
    if (medium != QLatin1String("CD") && !checkDataMedium(folder, comp, areaMessage, &viaInfo))
        return QString();
    // The flat layouts left out their subfolder before and get "FL/" here; a disc keeps these
    // files in "FRAME/". An ordinary hard-disk folder already ends in "FL/OV/" or "FL/DM/".
    if (viaInfo || comp == QLatin1String("QZ"))
        folder = joinPath(folder, QStringLiteral("FL/"));
    else if (medium == QLatin1String("CD"))
        folder = joinPath(folder, QStringLiteral("FRAME/"));

    QString name;
    if (kind == QLatin1String("F072")) {
        // Without a stem there would be a file called ".DAT", so nothing is returned.
        if (stem.isEmpty())
            return QString();
        name = stem + (mode == 1 ? QStringLiteral(".DAT") : QStringLiteral(".IA"));
    }

    if (medium == QLatin1String("SV") && isDataUnavailable())
        return QString();
    return joinPath(folder, name);
}

// Shared by the two look-ups below, which must call settings() first. Unlike ruleR3() it does not
// look for cdinfo.ini on a hard disk or server.
QString FileSettings::setFolder(const QString& component, const QString& subfolder)
{
    const CEnvSettings* env = m_env;
    // Asked before anything else, so that a client is not sent for a disc while the server is
    // busy.
    if (isClient(env) && isDataUnavailable())
        return QString();
    QStringList f = env->getDatasetValue(component, -1, true).split(QLatin1Char(','));
    if (field(f, 2) == QLatin1String("CD")) {
        // The disc first: its drive letter is known once it is in a drive.
        QString areaMessage;
        cdRequestMessage(&areaMessage, nullptr);
        m_cdRequested = true;
        if (!requestDataCD(areaMessage, component))
            return QString();
        f = env->getDatasetValue(component, -1, true).split(QLatin1Char(','));
    }
    return datasetFolder(field(f, 2), field(f, 0), field(f, 1), component, subfolder);
}

// Looks up the "F201" to "F213" files. Kind "F206" with catalogue "671310" and number 2, on drive
// D: of a domestic machine, gives "D:/kaldor/qemdata/PLOV/671310/I6713102.jpg".
QString FileSettings::getPlovFileName(QString kind, QString component, QString catalogue, QString subCatalogue,
                                      int number)
{
    const CEnvSettings* env = settings();
    m_cdRequested = false;
    if (!cleanComponent(&component) || !cleanCode(&catalogue, kCatalogueMax)
        || !cleanCode(&subCatalogue, kCatalogueMax))
        return QString();

    struct Plov {
        const char* id;
        // Doubles as the list of codes that must be given: a row with 2 needs both.
        int addition;       // 0 none, 1 catalogue, 2 catalogue + sub-catalogue
        const char* name;   // %c = catalogue, %u = sub-catalogue, %n = number
    };
    static const Plov table[] = {
        {"F201", 0, "catalog.csv"},     {"F202", 0, "cnamelist.csv"}, {"F203", 0, "tcnamelist.csv"},
        {"F204", 0, "typelist.csv"},    {"F205", 2, "partdata.csv"},  {"F206", 1, "I%c%n.jpg"},
        {"F207", 1, "C%c.jpg"},         {"F208", 1, "H%c.jpg"},       {"F209", 1, "T%c%n.jpg"},
        {"F210", 1, "contents.csv"},    {"F211", 2, "B%u%n.jpg"},     {"F212", 1, "S%c.jpg"},
        {"F213", 0, "MODEL.csv"},
    };
    const Plov* entry = nullptr;
    for (const Plov& p : table) {
        if (kind == QLatin1String(p.id))
            entry = &p;
    }
    if (!entry)
        return QString();
    // A missing code would drop a folder level and point at another file.
    if ((entry->addition >= 1 && catalogue.isEmpty()) || (entry->addition == 2 && subCatalogue.isEmpty()))
        return QString();

    QString comp = component.isEmpty() ? QStringLiteral("T1") : component;
    // The satellite set goes first on a client too, unlike in frameNoFileName().
    if (env->hasQZDataset())
        comp = QStringLiteral("QZ");
    const bool isModel = kind == QLatin1String("F213");
    QString folder = setFolder(comp, isModel ? QString() : QStringLiteral("PLOV/"));
    if (folder.isEmpty())
        return QString();
    // The catalogue folder has to be added before the sub-catalogue, which lies inside it.
    if (entry->addition >= 1)
        folder = joinPath(folder, catalogue + QLatin1Char('/'));
    if (entry->addition == 2)
        folder = joinPath(folder, subCatalogue + QLatin1Char('/'));
    QString name = QString::fromLatin1(entry->name);
    // The codes were checked to hold no "%", so a value put in cannot be taken for a later mark.
    // The number is written without leading zeros.
    name.replace(QLatin1String("%c"), catalogue);
    name.replace(QLatin1String("%u"), subCatalogue);
    name.replace(QLatin1String("%n"), QString::number(number));
    return joinPath(folder, name);
}

// Looks up the "F101" to "F111" files in the same way as getPlovFileName(), with at most one
// folder level. Kind "F108" with code "A1" and number 3 gives the name "KSA1-3.jpg".
QString FileSettings::getAccessoryFileName(QString kind, QString component, QString folderName, QString firstNumber,
                                           QString secondNumber, QString code, int number)
{
    const CEnvSettings* env = settings();
    m_cdRequested = false;
    if (!cleanComponent(&component) || !cleanCode(&folderName, kNameMax) || !cleanCode(&code, kNameMax)
        || !cleanNumber(&firstNumber) || !cleanNumber(&secondNumber))
        return QString();

    struct Accessory {
        const char* id;
        bool inFolder;      // folder + "/" added
        // An empty name makes the folder itself the result for "F111"; for "F107" the name is
        // built from the two numbers.
        const char* name;   // %f = folder, %k = code, %n = number; "" for a folder result
    };
    static const Accessory table[] = {
        {"F101", false, "syaryoulist.csv"}, {"F102", true, "fullkatashiki.csv"}, {"F103", true, "Youhinlist.csv"},
        {"F104", true, "dat.csv"},          {"F105", true, "tag.csv"},           {"F106", true, "KS%k.csv"},
        {"F107", true, ""},                 {"F108", true, "KS%k-%n.jpg"},       {"F109", true, "%f.jpg"},
        {"F110", false, "MODEL.csv"},       {"F111", true, ""},
    };
    const Accessory* entry = nullptr;
    for (const Accessory& a : table) {
        if (kind == QLatin1String(a.id))
            entry = &a;
    }
    if (!entry)
        return QString();
    if (entry->inFolder && folderName.isEmpty())
        return QString();

    QString name = QString::fromLatin1(entry->name);
    if (kind == QLatin1String("F107")) {
        if (firstNumber.isEmpty() || secondNumber.isEmpty())
            return QString();
        // The second number is padded with blanks to three places: "012" and "7" give "12  7.csv".
        // Leading zeros vanish because both texts pass through int.
        name = QString::number(firstNumber.toInt()) + QStringLiteral("%1").arg(secondNumber.toInt(), 3)
            + QStringLiteral(".csv");
    } else {
        // The code is demanded only by the names that contain it, so other kinds work without one.
        if (name.contains(QLatin1String("%k")) && code.isEmpty())
            return QString();
        name.replace(QLatin1String("%f"), folderName);
        name.replace(QLatin1String("%k"), code);
        name.replace(QLatin1String("%n"), QString::number(number));
    }

    QString comp = component.isEmpty() ? QStringLiteral("Y1") : component;
    if (env->hasQZDataset())
        comp = QStringLiteral("QZ");
    // The model list lies beside the "YOUHIN/" folder, not in it.
    const bool isModel = kind == QLatin1String("F110");
    QString folder = setFolder(comp, isModel ? QString() : QStringLiteral("YOUHIN/"));
    if (folder.isEmpty())
        return QString();
    if (entry->inFolder)
        folder = joinPath(folder, folderName + QLatin1Char('/'));
    return joinPath(folder, name);
}
