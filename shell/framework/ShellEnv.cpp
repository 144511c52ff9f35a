#include "ShellEnv.h"

#include "AppSettings.h"
#include "CommonData.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "LanguageSwitch.h"

#include "Codec.h"

namespace {
CEnvSettings* g_settings = nullptr;
FileSettings* g_fileSettings = nullptr;
} // namespace

namespace ShellEnv {

CEnvSettings* settings() { return g_settings; }

void setSettings(CEnvSettings* s)
{
    // Nobody sees the old object any more once it goes.
    CEnvSettings* old = g_settings;
    g_settings = s;
    setAppSettings(s);
    if (old != s)
        delete old;
    // The clerk's own text is held in the set of the package these settings
    // name, whatever the screen language.
    kaldor::setClerkTextCodec(CLanguageSwitch::clerkTextCodecName(isDomesticPackage()).toLatin1());
}

QString value(const QString& key, const QString& section)
{
    return g_settings ? g_settings->getValue(key, section) : QStringLiteral("");
}

bool isDomesticPackage()
{
    if (!g_settings)
        return value(QStringLiteral("PkgKBN"), QStringLiteral("ENVSET")) != QLatin1String("1");
    return g_settings->getValue(QStringLiteral("PkgKBN"), QStringLiteral("ENVSET")) != QLatin1String("1");
}

int setValue(const QString& key, const QString& v, const QString& section, int flag)
{
    return g_settings ? g_settings->setValue(key, v, section, flag != 0) : -1;
}

bool setValues(const QList<CEnvSettings::KeyValue>& values)
{
    return g_settings && g_settings->setValues(values);
}

CEnvSettings* open(const QString& path, bool* missing)
{
    // The codec of the language switch is not applied to DOZIRO.INI.
    auto* s = new CEnvSettings(path, false, CEnvSettings::NoEncoding, QString());
    if (missing)
        *missing = s->isFileMissing();
    return s;
}

void makeFileSettings()
{
    delete g_fileSettings;
    // The table reads the settings object of the moment: one that is
    // replaced is deleted.
    g_fileSettings = new FileSettings([]() -> const CEnvSettings* { return g_settings; });
}

void deleteFileSettings()
{
    delete g_fileSettings;
    g_fileSettings = nullptr;
}

FileSettings* fileSettings() { return g_fileSettings; }

void deleteCommonData() { CommonData::destroy(); }

} // namespace ShellEnv
