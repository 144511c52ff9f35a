/*
 * Supplies the texts and the icon that identify the program, and builds the data version text from
 * settings files. The version and the screen record are kept after first use, while the data
 * version text is worked out again on each call. That text takes one of two forms: a region prefix
 * with the parts data date, or two delivery dates marked new or old. Package kind, data-set
 * entries and the system environment value decide which form applies and whether local or server
 * settings are read. The start-folder switch affects the version look-up, so it has to be set
 * before the first getVersion().
 */
#include "SystemProperties.h"

#include "AppSettings.h"
#include "EnvSettings.h"

#include <Clock.h>
#include <Codec.h>
#include <Dialogs.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>

namespace {

// The program picture: a white "K" on the catalogue's blue, 16 x 16.
const char* const kIconXpm[] = {
    "16 16 3 1",
    "  c None",
    ". c #1F4E8C",
    "+ c #FFFFFF",
    "                ",
    " .............. ",
    " .............. ",
    " ..++.....++... ",
    " ..++....++.... ",
    " ..++...++..... ",
    " ..++..++...... ",
    " ..++.++....... ",
    " ..+++++....... ",
    " ..++..++...... ",
    " ..++...++..... ",
    " ..++....++.... ",
    " ..++.....++... ",
    " .............. ",
    " .............. ",
    "                ",
};

QString readFirstLine(const QString& path)
{
    // An unopenable file gives a null string, the same as an empty text to callers using
    // isEmpty().
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readLine();
    // Strips only line ends, so "1.20\r\n" loses both characters and becomes "1.20"; trailing
    // blanks stay.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return kaldor::decode8(line);
}

QString fieldOf(const QString& value, int n)
{
    // Fields count from 0 and empty ones keep their place: for "A,,C", field 2 is "C" and field 3
    // gives a null string.
    const QStringList f = value.split(QLatin1Char(','));
    return n < f.size() ? f.at(n).trimmed() : QString();
}

QString partsValue(const CEnvSettings& settings)
{
    // The A1 entry wins; A2 is asked only when A1 is empty, and the result may still be empty.
    QString value = settings.getDatasetValue(QStringLiteral("A1"), -1, true);
    if (value.isEmpty())
        value = settings.getDatasetValue(QStringLiteral("A2"), -1, true);
    return value;
}

// Region prefix and data date of the parts data set: "JP:20240315".
QString standardText(const CEnvSettings& local, const QString& serverFile)
{
    // By the data area of CDAreaVer: 1 Europe, 2 general export, 3 North America, 4 Japan.
    static const char* const prefixes[] = {"EU:", "GE:", "US:", "JP:"};
    // The range check must come before the table access: area 4 picks index 3, "JP:", while 0, 5
    // or a non-number ends with an empty text.
    bool ok = false;
    const int area = local.getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")).trimmed().toInt(&ok);
    if (!ok || area < 1 || area > 4)
        return QString();
    const QString prefix = QCoreApplication::translate("SystemProperties", prefixes[area - 1]);
    QString value;
    // Under environment 3 the data-set entry comes from the server's file, but the area above is
    // still the local one.
    if (local.getSystemEnv() == 3) {
        const CEnvSettings server(serverFile);
        value = partsValue(server);
    } else {
        value = partsValue(local);
    }
    // The date is the fourth field and must be exactly 8 characters long. With area 4,
    // "a,b,c,20240315" gives "JP:20240315". The field is not trimmed, so a blank beside the date
    // makes the whole text empty.
    const QStringList f = value.split(QLatin1Char(','));
    if (f.size() < 4 || f.at(3).size() != 8)
        return QString();
    return prefix + f.at(3);
}

// " CA:20240315(NEW)" from an information file of a satellite delivery.
QString deliveryPart(const QString& label, const QString& infoFile)
{
    const CEnvSettings info(infoFile);
    const QString date = info.getValue(QStringLiteral("Date"), QStringLiteral("Information"));
    const int limit = info.getValue(QStringLiteral("NewOldHanteiDate"), QStringLiteral("Information")).trimmed().toInt();
    // An unparsable date counts as 0 days old. With a limit of 30, a delivery of 20240315 seen on
    // 1 April 2024 is 17 days old and "(NEW)"; from day 30 on it is "(OLD)".
    const QDate delivered(date.mid(0, 4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt());
    const qint64 days = delivered.isValid() ? delivered.daysTo(kaldor::today()) : 0;
    return label + date.left(8) + (days < limit ? QStringLiteral("(NEW)") : QStringLiteral("(OLD)"));
}

} // namespace

QString SystemProperties::getApplicationTitle()
{
    return QCoreApplication::translate("SystemProperties", "カルドル電子カタログシステム");
}

QString SystemProperties::getVersion()
{
    // Never destroyed: still there for a call from an exit handler.
    static QString& version = *new QString;
    // A separate flag, because an empty first line is a valid result that must also be kept.
    static bool read = false;
    if (read)
        return version;

    QString path = kaldor::resolvePath(QStringLiteral("./VERSION.INI"));
    // The second place is tried only when the first file does not exist, not when it exists but
    // cannot be opened.
    if (!QFileInfo::exists(path) && !startFolderOnly())
        path = kaldor::resolvePath(QStringLiteral("C:/KALDOR/DOVO/VERSION.ini"));
    if (!QFileInfo::exists(path)) {
        kaldor::Dialogs::critical(nullptr, QStringLiteral("VERSION.INI"), QStringLiteral("Error"),
                                  QStringLiteral("File VERSION.INI not found. Aborting."));
        std::exit(1);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        kaldor::Dialogs::critical(nullptr, QStringLiteral("VERSION.INI"), QStringLiteral("Error"),
                                  QStringLiteral("File VERSION.INI File open Error."));
        std::exit(1);
    }
    file.close();
    version = readFirstLine(path);
    read = true;
    return version;
}

QPixmap SystemProperties::applicationIcon()
{
    // A QPixmap needs a QGuiApplication; the cast also yields null when no application object
    // exists yet.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPixmap();
    return QPixmap::fromImage(QImage(kIconXpm));
}

ScreenDefaults& SystemProperties::getScreenDefaults()
{
    // Never destroyed: still there for a call from an exit handler, and its
    // pixmap is not released after the application object is gone.
    static ScreenDefaults& defaults = *new ScreenDefaults;
    // Tested on every call, so a first call made before the GUI application exists leaves the icon
    // null and a later one fills it.
    if (defaults.applicationIcon.isNull())
        defaults.applicationIcon = applicationIcon();
    return defaults;
}

QString SystemProperties::dataVersionText()
{
    const CEnvSettings& settings = appSettings();
    const QString drive = settings.getServerDrive().trimmed().left(1);
    if (!settings.isDomesticPackage())
        return standardText(settings, drive + QStringLiteral(":/VEDAZUV3/dovo/DOZIRO.INI"));

    // On a domestic package, a missing or blank first component means there is no version text at
    // all.
    const QStringList components = settings.getDatasetComponents(false);
    if (components.isEmpty() || components.first().trimmed().isEmpty())
        return QString();
    if (!settings.hasQZDataset())
        return standardText(settings, drive + QStringLiteral(":/dovo/DOZIRO.INI"));

    QString folder;
    if (settings.getSystemEnv() != 3) {
        // The drive letter is the first character of the QZ entry's second field: "x,D" leads to
        // "D:/kaldor/qemdata/".
        const QString letter = fieldOf(settings.getDatasetValue(QStringLiteral("QZ"), -1, true), 1).left(1);
        folder = letter + QStringLiteral(":/kaldor/qemdata/");
    } else {
        const CEnvSettings server(drive + QStringLiteral(":/dovo/doziro.ini"));
        // Both the local and the server settings must list the QZ data set; otherwise the region
        // form is used.
        if (!server.hasQZDataset())
            return standardText(settings, drive + QStringLiteral(":/dovo/DOZIRO.INI"));
        const QString letter = fieldOf(partsValue(settings), 0).left(1);
        folder = letter + QStringLiteral(":/qemdata/");
    }
    // The leading blank in each label separates the two parts when they are joined.
    return deliveryPart(QStringLiteral(" CA:"), folder + QStringLiteral("info.ini"))
        + deliveryPart(QStringLiteral(" ZW:"), folder + QStringLiteral("infoZW.ini"));
}

namespace {
bool g_startFolderOnly = false;
}

void SystemProperties::setStartFolderOnly(bool on) { g_startFolderOnly = on; }
bool SystemProperties::startFolderOnly() { return g_startFolderOnly; }
