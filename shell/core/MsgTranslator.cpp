#include "MsgTranslator.h"
#include "SystemProperties.h"

#include <QFile>

#include "EnvSettings.h"
#include "Paths.h"

namespace {

const char kSjisLanguage[] = "02";

} // namespace

CMsgTranslator::CMsgTranslator() = default;

CMsgTranslator::CMsgTranslator(const QString& code, const QString& stopKey)
{
    load(code, stopKey);
}

CMsgTranslator::~CMsgTranslator()
{
    delete m_settings;
}

void CMsgTranslator::load(const QString& code, const QString& stopKey)
{
    delete m_settings;
    m_settings = nullptr;

    const bool sjis = code == QLatin1String(kSjisLanguage);
    QString path = QStringLiteral("translations/pelkora_%1.ini").arg(code);
    // The Japanese file has a second place below the standard program folder.
    if (sjis && !QFile::exists(kaldor::resolvePath(path)) && !SystemProperties::startFolderOnly())
        path = QStringLiteral("c:/kaldor/dovo/") + path;

    // "02" is decoded with the program's 8-bit codec, every other language
    // as Latin-1.
    m_settings = new CEnvSettings(path, true, sjis ? CEnvSettings::NoEncoding : CEnvSettings::Latin1,
                                  stopKey);
}

QString CMsgTranslator::text(const QString& msgId) const
{
    if (!m_settings)
        return QString();
    // Message lines stand before the first section line: the empty section.
    QString value = m_settings->getValue(msgId, QString());
    if (value.isEmpty())
        return QString();
    value.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return value;
}
