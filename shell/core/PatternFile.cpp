/*
 * Names a pattern file's codec in its header when writing, and reads the file back in the codec
 * named there.
 */
#include "PatternFile.h"

#include "EnvSettings.h"

#include "Codec.h"

namespace patternfile {

namespace {

const char kLatin1[] = "ISO-8859-1";

} // namespace

QString codecKey() { return QStringLiteral("Codec"); }

QString codecLine(const QString& text)
{
    if (kaldor::encodeClerkText(text) == kaldor::encode8(text))
        return QString();
    return codecKey() + QLatin1Char('=') + QString::fromLatin1(kaldor::clerkTextCodecName()) + QLatin1Char('\n');
}

QByteArray encode(const QString& text) { return kaldor::encodeClerkText(text); }

std::unique_ptr<CEnvSettings> open(const QString& path)
{
    // The first reading, in the default decoding, serves to find the key; only the value
    // ISO-8859-1 causes a second one.
    auto file = std::make_unique<CEnvSettings>(path);
    // The key's line is plain ASCII in either codec.
    if (file->getValue(codecKey(), QStringLiteral("HEADER")) == QLatin1String(kLatin1))
        file = std::make_unique<CEnvSettings>(path, true, CEnvSettings::Latin1);
    return file;
}

} // namespace patternfile
