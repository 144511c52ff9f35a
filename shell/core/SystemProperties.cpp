#include "SystemProperties.h"

#include <Codec.h>
#include <Dialogs.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return kaldor::decode8(line);
}

} // namespace

QString SystemProperties::getApplicationTitle()
{
    return QCoreApplication::translate("SystemProperties", "カルドル電子カタログシステム");
}

QString SystemProperties::getVersion()
{
    static QString version;
    static bool read = false;
    if (read)
        return version;

    QString path = kaldor::resolvePath(QStringLiteral("./VERSION.INI"));
    if (!QFileInfo::exists(path))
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
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPixmap();
    return QPixmap::fromImage(QImage(kIconXpm));
}

ScreenDefaults& SystemProperties::getScreenDefaults()
{
    static ScreenDefaults defaults;
    if (defaults.applicationIcon.isNull())
        defaults.applicationIcon = applicationIcon();
    return defaults;
}
