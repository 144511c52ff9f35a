/*
 * Turns a pattern's header and items into the text of its ini file, writes and lists such files,
 * and finds item ids in the catalogue. fileText builds the text, writeFile encodes it and replaces
 * the file, and patternNames gives back names that patternFile turns into paths again. Nothing is
 * kept between calls; paths stay relative until writeFile or patternNames resolves them.
 */
#include "LinkPattern.h"

#include "EnvSettings.h"
#include "PatternFile.h"

#include "Codec.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QDir>

namespace LinkPattern {

QString saveFolder() { return QStringLiteral("../SAVE/"); }

QString catalogueFile() { return QStringLiteral("../setfil/Add_Item.ini"); }

QString patternFile(const QString& name) { return saveFolder() + name + QStringLiteral(".pat"); }

QString storedFolder(const QString& folder)
{
    QString out = folder;
    out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!out.trimmed().isEmpty() && !out.endsWith(QLatin1Char('\\')))
        out += QLatin1Char('\\');
    return out;
}

QString fileText(const Header& header, const QList<Item>& items)
{
    QString out;
    out += QStringLiteral("[HEADER]\n");
    out += QStringLiteral("PGName=") + header.program + QLatin1Char('\n');
    out += QStringLiteral("Dir=") + storedFolder(header.folder) + QLatin1Char('\n');
    out += QStringLiteral("FileName=") + header.fileName + QLatin1Char('\n');
    if (header.separated)
        out += QStringLiteral("FKBN=2\nTOKEN=") + header.separator + QLatin1Char('\n');
    else
        out += QStringLiteral("FKBN=1\nTOKEN= \n");
    QString sections;
    for (int i = 0; i < items.size(); ++i) {
        // Sections are numbered by position from 1, so the order of the list is the order of items
        // in the file.
        sections += QLatin1Char('[') + itemSection(i + 1) + QStringLiteral("]\n");
        sections += QStringLiteral("ID=") + items.at(i).id + QLatin1Char('\n');
        sections += QStringLiteral("LEN=") + items.at(i).length + QLatin1Char('\n');
    }
    // codecLine looks at the header text alone and must come before the first item section, or its
    // line would belong to that section instead of [HEADER].
    return out + patternfile::codecLine(out) + sections;
}

bool writeFile(const QString& path, const QString& text)
{
    const QByteArray bytes = patternfile::encode(text);
    return kaldor::replaceFile(kaldor::resolvePath(path), bytes);
}

QStringList patternNames(const QString& folder)
{
    QDir dir(kaldor::resolvePath(folder));
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString file = entry.fileName();
        if (!file.contains(QLatin1String(".pat")))
            continue;
        const QString name = file.left(file.size() - 4);
        if (!name.trimmed().isEmpty())
            names << name;
    }
    return names;
}

QString sectionName(QChar family, int n) { return QString(family) + itemSection(n); }

// 3 gives "03". Only two characters are kept, so n has to stay within 0 to 99 for the names to
// differ.
QString itemSection(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).right(2); }

QString idOfName(const CEnvSettings& catalogue, QChar family, const QString& name)
{
    for (int k = 1; k < 100; ++k) {
        const QString section = sectionName(family, k);
        const QString stored = catalogue.getValue(QStringLiteral("Name"), section);
        // The first section without a Name ends the search, so names behind a gap are not found.
        // With S01 and S02 named and S03 empty, an unknown name gives "S03".
        if (stored == name || stored.isEmpty())
            return section;
    }
    // With all 99 sections taken by other names the last one is returned, so an id from here does
    // not prove a match.
    return sectionName(family, 99);
}

const QString& forbiddenNameCharacters()
{
    static const QString chars = QStringLiteral("\\/:,;*?\"<>|");
    return chars;
}

} // namespace LinkPattern
