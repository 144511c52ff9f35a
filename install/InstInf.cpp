/*
 * Loads the installer's ini files and derives the target paths from them. The constructor settles
 * the text codec first and then reads install.ini, whose key lines go into one hash and whose bare
 * lines go into a list for each known section. The package kind steers the paths: a domestic
 * package has a fixed drive, while an overseas one uses the drive set beforehand. readExistingEnv
 * builds its path from that drive and folder, so for an overseas package setInstallDrive has to
 * come first.
 */
#include "InstInf.h"

#include <Codec.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {
CInstInf* g_instance = nullptr;

// Lines of an 8-bit text file, line ends removed; false when it cannot be opened.
bool readLines(const QString& path, QStringList* lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Text mode has already turned CRLF into a plain newline. A final line end still leaves one
    // empty entry at the end of the list, which the callers pass over.
    const QString text = kaldor::decode8(f.readAll());
    *lines = text.split(QLatin1Char('\n'));
    return true;
}

// Empty text, text that is not a decimal number and values too large for an int all become 0.
int toInt(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}
} // namespace

// The pointer stays null until the constructor has returned, so code that runs during construction
// must not call instance(), or it would start building a second object.
CInstInf* CInstInf::instance()
{
    if (!g_instance)
        g_instance = new CInstInf;
    return g_instance;
}

void CInstInf::destroy()
{
    delete g_instance;
}

CInstInf::CInstInf()
{
    // Japanese systems and domestic packages read the medium's texts as
    // Shift-JIS.
    if (QLocale::system().language() == QLocale::Japanese || isDomestic())
        kaldor::setFileCodec("Shift-JIS");
    // Has to follow the codec choice, because the text is decoded while it is read and is kept
    // only in decoded form.
    readInstallIni();
}

CInstInf::~CInstInf()
{
    // Resetting the pointer lets instance() build a fresh object after destroy(), which reads
    // install.ini again.
    if (g_instance == this)
        g_instance = nullptr;
}

// Key "FREESPACE" in section "DISK" is looked up as "DISK*FREESPACE". An absent key and an empty
// value both give an empty string.
QString CInstInf::getValue(const QString& key, const QString& section) const
{
    return m_settings.value(section + QLatin1String(inst::kKeySeparator) + key);
}

// Section names are matched exactly, case included. For any other section the result is null, and
// readInstallIni then drops the bare line.
QStringList* CInstInf::listOf(const QString& section)
{
    if (section == QLatin1String("DIR"))
        return &m_dir;
    if (section == QLatin1String("COPYFILE"))
        return &m_copyFile;
    if (section == QLatin1String("HANBAI"))
        return &m_hanbai;
    if (section == QLatin1String("KYOHAN"))
        return &m_kyohan;
    if (section == QLatin1String("BUHIN"))
        return &m_buhin;
    if (section == QLatin1String("SETUP"))
        return &m_setup;
    return nullptr;
}

void CInstInf::readInstallIni()
{
    const QString path = QStringLiteral("./install.ini");
    if (!QFileInfo::exists(path)) {
        qWarning("CEnvSettings::readEntries ini file not found : %s", qPrintable(path));
        return;
    }
    QStringList lines;
    if (!readLines(path, &lines)) {
        qWarning("CEnvSettings::setValue : cannot create inifile %s", qPrintable(path));
        return;
    }
    static const QRegularExpression sectionLine(QStringLiteral("^\\[.+\\]$"));
    QString section;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first '=' splits the line, so "A=b=c" gives key "A" and value "b=c". A repeated
        // key in the same section keeps the last value, whereas the lists keep duplicates and file
        // order.
        const int eq = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('#')) && eq >= 0) {
            if (eq == 0) {
                qWarning("CEnvSettings::readEntries : %s : invalid key %s", qPrintable(path), qPrintable(line));
                continue;
            }
            // The key stands as written: "FREESPACE = 1" keys "FREESPACE ".
            m_settings.insert(section + QLatin1String(inst::kKeySeparator) + line.left(eq),
                              line.mid(eq + 1).trimmed());
        } else if (sectionLine.match(line).hasMatch()) {
            section = line;
            section.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        } else if (QStringList* list = listOf(section)) {
            list->append(line);
        }
    }
}

bool CInstInf::isDomestic()
{
    // Only a non-empty kind is cached. While it is empty, each call looks for the file again.
    if (m_packageKind.isEmpty()) {
        const QString path = QStringLiteral("./") + QLatin1String(inst::kMediumSystemFolder)
                             + QStringLiteral("/dovo/doziro.ini");
        const QString file = kaldor::resolvePath(path);
        if (!QFileInfo::exists(file)) {
            qWarning("ini file not found : %s", qPrintable(QFileInfo(file).absoluteFilePath()));
            return false;
        }
        QStringList lines;
        if (!readLines(file, &lines)) {
            qWarning("cannot open inifile DOZIRO.INI");
            return false;
        }
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            // Only the start of the line is compared, so "PkgKBN = 1" matches too and yields "1"
            // after trimming, which means overseas. The first match ends the search.
            if (line.left(6) == QLatin1String("PkgKBN")) {
                const int eq = line.indexOf(QLatin1Char('='));
                m_packageKind = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
                break;
            }
        }
    }
    return m_packageKind != QLatin1String("1");
}

QString CInstInf::installDrive()
{
    return isDomestic() ? QString::fromLatin1(inst::kDomesticDrive) : m_installDrive;
}

QString CInstInf::installFolder()
{
    return QString::fromLatin1(isDomestic() ? inst::kDomesticFolder : inst::kOverseasFolder);
}

// Gives "C:/kaldor/QEMDATA/DOVO/" for a domestic package and, with drive "D:" chosen,
// "D:/vedazuv3/QEMDATA/DOVO/" for an overseas one. The trailing slash lets callers append a file
// name directly.
QString CInstInf::serverProgramFolder()
{
    return installDrive() + QLatin1Char('/') + installFolder() + QLatin1Char('/')
           + QLatin1String(inst::kServerProgramFolder) + QLatin1Char('/');
}

void CInstInf::readExistingEnv()
{
    const QString file = kaldor::resolvePath(installDrive() + QLatin1Char('/') + installFolder()
                                             + QStringLiteral("/dovo/doziro.ini"));
    if (!QFileInfo::exists(file)) {
        qWarning("ini file not found : %s", qPrintable(QFileInfo(file).absoluteFilePath()));
        return;
    }
    QStringList lines;
    if (!readLines(file, &lines)) {
        qWarning("cannot open inifile DOZIRO.INI");
        return;
    }
    const bool domestic = isDomestic();
    // There is no break, so a later line with the same key wins. A key that does not occur leaves
    // its member at the value it had before.
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        if (line.left(9) == QLatin1String("SystemKBN") && domestic)
            m_systemKbn = toInt(value);
        else if (line.left(9) == QLatin1String("SystemENV"))
            m_systemEnv = toInt(value);
    }
}

// The installer runs on Linux, which takes the place of the newest system
// family that the shortcut rules know (8); the Windows versions of older
// families do not occur here.
int CInstInf::osKind()
{
    // 0 marks the family as not yet determined, so it cannot serve as a family number.
    if (m_osKind == 0)
        m_osKind = 8;
    return m_osKind;
}
