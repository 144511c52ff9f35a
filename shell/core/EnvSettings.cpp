#include "EnvSettings.h"

#include "Codec.h"
#include "FileWrite.h"
#include "KeptPaths.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace {

CEnvSettings::CommitHook g_commitHook = nullptr;

QString decodeFile(const QByteArray& bytes, int encoding)
{
    switch (encoding) {
    case CEnvSettings::Latin1: {
        QStringDecoder d(QStringConverter::Latin1);
        return d.decode(bytes);
    }
    case CEnvSettings::UnicodeUTF8: {
        QStringDecoder d(QStringConverter::Utf8);
        return d.decode(bytes);
    }
    case CEnvSettings::Unicode: {
        const bool bigEndian = bytes.startsWith("\xfe\xff");
        QStringDecoder d(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        return d.decode(bytes);
    }
    case CEnvSettings::UnicodeNetworkOrder: {
        QStringDecoder d(QStringConverter::Utf16BE);
        return d.decode(bytes);
    }
    case CEnvSettings::UnicodeReverse: {
        QStringDecoder d(QStringConverter::Utf16LE);
        return d.decode(bytes);
    }
    case CEnvSettings::RawUnicode: {
        QStringDecoder d(QStringConverter::Utf16);
        return d.decode(bytes);
    }
    default:
        return kaldor::decode8(bytes);
    }
}

// How the reader takes a stripped line: a key line (the key before its
// first "="), a section line (*name set), or neither.
enum class LineKind { Key, Section, Other };
LineKind lineKind(const QString& line, QString* name)
{
    static const QRegularExpression sectionLine(QStringLiteral("^\\[.+\\]$"));
    if (line.indexOf(QLatin1Char('=')) >= 0 && !line.startsWith(QLatin1Char('#')))
        return LineKind::Key;
    if (!sectionLine.match(line).hasMatch())
        return LineKind::Other;
    if (name) {
        *name = line;
        name->remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    }
    return LineKind::Section;
}

bool holdsLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// The program folder's own DOZIRO.INI, whatever the case of its name.
QString ownIniFile()
{
    return kaldor::resolvePath(kaldor::programDir() + QStringLiteral("/DOZIRO.INI"));
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// Replaces the file by the lines, each with CR LF, through temporary files
// that replace the originals only when complete and on the disk, both in
// one step: a crash or a full disk leaves the old files as they were, and
// the failure is reported. The program folder's own DOZIRO.INI is mirrored
// into DOZIRO.BAK, which is replaced together with it or not at all.
int writeLines(const QString& file, const QString& path, const QList<QByteArray>& lines)
{
    QByteArray contents;
    for (const QByteArray& l : lines) {
        contents += l;
        contents += "\r\n";
    }
    const bool mirror = sameFile(file, ownIniFile());
    const QString bakPath = mirror ? kaldor::resolvePath(kaldor::programDir() + QStringLiteral("/DOZIRO.BAK")) : QString();
    kaldor::FileReplacement out(file);
    std::optional<kaldor::FileReplacement> bak;
    QList<kaldor::FileReplacement*> files{&out};
    if (mirror) {
        bak.emplace(bakPath);
        files << &*bak;
    }
    for (kaldor::FileReplacement* f : files)
        f->write(contents);
    const auto failed = [&]() {
        for (const kaldor::FileReplacement* f : files)
            if (f->error() != 0)
                return f->errorText();
        return QString();
    };
    if (!out.ok() || (bak && !bak->ok())) {
        qWarning("CEnvSettings::setValue : cannot create inifile %s (%s)", qPrintable(path), qPrintable(failed()));
        return -1;
    }
    if (g_commitHook)
        g_commitHook();
    if (!kaldor::FileReplacement::commitTogether(files)) {
        qWarning("CEnvSettings::setValue : cannot create inifile %s (%s)", qPrintable(path), qPrintable(failed()));
        return -1;
    }
    return 0;
}

// The file's lines as 8-bit text, whole whatever their length, stripped.
QList<QByteArray> strippedLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        l = l.trimmed();
    return lines;
}

// Each line as the reader will take it in the file written. The file is
// decoded whole, as the reader decodes it (a line decoded alone would
// decode otherwise where it ends in the first byte of a double-byte
// character); no line feed is taken into a character, so the decoded lines
// stand for the byte lines.
QStringList lineTexts(const QList<QByteArray>& lines)
{
    QByteArray rewritten;
    for (const QByteArray& l : lines)
        rewritten += l + "\r\n";
    const QStringList decoded = kaldor::decode8(rewritten).split(QLatin1Char('\n'));
    QStringList texts;
    for (int i = 0; i < lines.size(); ++i)
        texts << (i < decoded.size() ? decoded.at(i) : kaldor::decode8(lines.at(i))).trimmed();
    return texts;
}

// Puts the line key=value of the section into the lines: the key's last
// line in its section is replaced; a key without one is new (when
// keyExisting is false) and goes right after the section line (a new
// section with its key at the end, a key of the empty section at the top, a
// new DaiChoSearch after the section's HanbaiCode line). False when the key
// counts as existing but has no line to replace.
bool placeLine(QList<QByteArray>& lines, const QString& section, const QString& key, const QString& value,
               bool keyExisting)
{
    const QStringList texts = lineTexts(lines);
    QList<LineKind> kinds;
    QStringList names;
    for (const QString& text : texts) {
        QString name;
        kinds << lineKind(text, &name);
        names << name;
    }
    auto sectionEnd = [&kinds](int from) {
        while (from < kinds.size() && kinds.at(from) != LineKind::Section)
            ++from;
        return from;
    };

    const QByteArray sectionText = "[" + kaldor::encode8(section) + "]";
    // Blocks [start, end) of the section: the lines after each of its section
    // lines up to the next section line. The empty section is the block
    // before the first section line.
    struct Block {
        int start;
        int end;
    };
    QList<Block> blocks;
    int sectionLine = -1;   // the last section line of the section
    if (section.isEmpty()) {
        blocks.append({0, sectionEnd(0)});
    } else {
        for (int i = 0; i < lines.size(); ++i) {
            if (kinds.at(i) != LineKind::Section || names.at(i) != section)
                continue;
            sectionLine = i;
            blocks.append({i + 1, sectionEnd(i + 1)});
        }
    }

    // The key's last line in the section's blocks.
    const QString prefix = key + QLatin1Char('=');
    int found = -1;
    for (const Block& b : blocks) {
        for (int i = b.start; i < b.end; ++i) {
            if (kinds.at(i) == LineKind::Key && texts.at(i).startsWith(prefix))
                found = i;
        }
    }

    const QByteArray newLine = kaldor::encode8(key + QLatin1Char('=') + value);
    if (!section.isEmpty() && sectionLine < 0) {
        lines.append(sectionText);
        lines.append(newLine);
    } else if (!keyExisting && found < 0) {
        int at = section.isEmpty() ? 0 : sectionLine + 1;
        if (key == QLatin1String("DaiChoSearch")) {
            // After the section's HanbaiCode line; after the section line when it has none.
            const Block& b = blocks.last();
            for (int i = (section.isEmpty() ? b.start : sectionLine); i < b.end; ++i) {
                if (texts.at(i).startsWith(QLatin1String("HanbaiCode"))) {
                    at = i + 1;
                    break;
                }
            }
        }
        lines.insert(at, newLine);
    } else {
        if (found < 0) {
            qWarning("CEnvSettings::setValue : key:%s section:%s : cannot replace key", qPrintable(key),
                     qPrintable(section));
            return false;
        }
        lines[found] = newLine;
    }
    return true;
}

} // namespace

CEnvSettings::CEnvSettings(const QString& path_, bool localeCodec_, int encoding_, const QString& stopKey)
    : path(path_), localeCodec(localeCodec_), encoding(encoding_)
{
    entries.reserve(379);
    domesticPackage = false;
    if (!readEntries(stopKey))
        fileMissing = true;
    if (!QFileInfo::exists(resolvedPath()))
        fileMissing = true;
}

CEnvSettings::~CEnvSettings()
{
    entries.clear();
}

void CEnvSettings::setCommitHook(CommitHook hook)
{
    g_commitHook = hook;
}

QString CEnvSettings::entryName(const QString& section, const QString& key)
{
    return section + QLatin1Char('*') + key;
}

QString CEnvSettings::resolvedPath() const
{
    return kaldor::resolvePath(path);
}

bool CEnvSettings::readEntries(const QString& stopKey)
{
    const QString file = resolvedPath();
    if (!QFileInfo::exists(file)) {
        qWarning("CEnvSettings::readEntries ini file not found : %s", qPrintable(path));
        return false;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The locale codec and the codec of the program's texts are both the
    // program's 8-bit file codec here; an explicit encoding replaces it.
    const QString text = decodeFile(f.readAll(), encoding);
    f.close();

    QHash<QString, QString> read;
    read.reserve(379);
    QString section;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const LineKind kind = lineKind(line, &section);
        if (kind == LineKind::Key) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq == 0) {
                qWarning("CEnvSettings::readEntries : %s : invalid key %s", qPrintable(path), qPrintable(line));
                continue;
            }
            const QString key = line.left(eq);
            read.insert(entryName(section, key), line.mid(eq + 1).trimmed());
            if (!stopKey.isNull() && key == stopKey)
                break;
        }
    }
    entries.swap(read);
    domesticPackage = getValue(QStringLiteral("PkgKBN"), QStringLiteral("ENVSET")) != QLatin1String("1");
    return true;
}

bool CEnvSettings::reload()
{
    // The file may name other data sets and folders now.
    kaldor::forgetResolvedPaths();
    return readEntries(QString());
}

QString CEnvSettings::getValue(const QString& key, const QString& section) const
{
    const auto it = entries.constFind(entryName(section, key));
    if (it == entries.constEnd())
        return QStringLiteral("");
    return it->isNull() ? QStringLiteral("") : *it;
}

int CEnvSettings::setValue(const QString& key, const QString& value, const QString& section, bool memoryOnly)
{
    // A line break would add lines or sections to the file.
    if (holdsLineBreak(key) || holdsLineBreak(value) || holdsLineBreak(section)) {
        qWarning("CEnvSettings::setValue : key:%s section:%s : line break in the value refused", qPrintable(key),
                 qPrintable(section));
        return -1;
    }
    const QString name = entryName(section, key);
    const auto previous = entries.constFind(name);
    const bool existing = previous != entries.constEnd();
    const QString before = existing ? *previous : QString();
    const bool packageBefore = domesticPackage;
    remember(section, key, value);
    if (memoryOnly)
        return 1;

    const QString file = resolvedPath();
    if (!QFileInfo::exists(file)) {
        qWarning("CEnvSettings::setEntries ini file not found : %s", qPrintable(path));
        return 0;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("CEnvSettings::setValue : cannot create inifile %s", qPrintable(path));
        return -1;
    }
    QList<QByteArray> lines = strippedLines(in.readAll());
    in.close();
    if (!placeLine(lines, section, key, value, existing))
        return -1;   // the value stays in memory, as a value set for memory only
    if (writeLines(file, path, lines) == 0)
        return 0;
    // The file keeps the old value, and so does memory.
    if (existing)
        entries.insert(name, before);
    else
        entries.remove(name);
    domesticPackage = packageBefore;
    return -1;
}

bool CEnvSettings::setValues(const QList<KeyValue>& values, bool createMissing)
{
    if (values.isEmpty())
        return true;
    for (const KeyValue& v : values)
        if (holdsLineBreak(v.key) || holdsLineBreak(v.value) || holdsLineBreak(v.section)) {
            qWarning("CEnvSettings::setValues : key:%s section:%s : line break in the value refused",
                     qPrintable(v.key), qPrintable(v.section));
            return false;
        }
    const QString file = resolvedPath();
    QList<QByteArray> lines;
    if (QFileInfo::exists(file)) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            qWarning("CEnvSettings::setValues : cannot read inifile %s", qPrintable(path));
            return false;
        }
        lines = strippedLines(in.readAll());
        // A key without a line in its section is added, also one that memory holds.
        for (const KeyValue& v : values)
            placeLine(lines, v.section, v.key, v.value, false);
    } else if (!createMissing) {
        qWarning("CEnvSettings::setEntries ini file not found : %s", qPrintable(path));
        return false;
    } else {
        // A new file holds the values in their order, those of the empty
        // section first, then each section's.
        QStringList sections{QString()};
        for (const KeyValue& v : values)
            if (!sections.contains(v.section))
                sections << v.section;
        for (const QString& section : sections) {
            if (!section.isEmpty())
                lines << "[" + kaldor::encode8(section) + "]";
            for (const KeyValue& v : values)
                if (v.section == section)
                    lines << kaldor::encode8(v.key + QLatin1Char('=') + v.value);
        }
    }
    if (writeLines(file, path, lines) != 0)
        return false;
    for (const KeyValue& v : values)
        remember(v.section, v.key, v.value);
    return true;
}

void CEnvSettings::remember(const QString& section, const QString& key, const QString& value)
{
    const QString name = entryName(section, key);
    const auto previous = entries.constFind(name);
    // A data set or data folder that changes may make the same names lead
    // elsewhere.
    if (previous == entries.constEnd() || *previous != value)
        kaldor::forgetResolvedPaths();
    entries.insert(name, value);
    if (key == QLatin1String("PkgKBN") && section == QLatin1String("ENVSET"))
        domesticPackage = value != QLatin1String("1");
}

bool CEnvSettings::hasValue(const QString& key, const QString& section) const
{
    return entries.contains(entryName(section, key));
}

int CEnvSettings::removeValue(const QString& key, const QString& section)
{
    entries.remove(entryName(section, key));
    const QString file = resolvedPath();
    QFile in(file);
    if (!QFileInfo::exists(file))
        return 0;
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> lines = strippedLines(in.readAll());
    in.close();
    // The key's last line in its section, as the reader finds it.
    const QStringList texts = lineTexts(lines);
    const QString prefix = key + QLatin1Char('=');
    QString current;
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        const LineKind kind = lineKind(texts.at(i), &name);
        if (kind == LineKind::Section)
            current = name;
        else if (kind == LineKind::Key && current == section && texts.at(i).startsWith(prefix))
            found = i;
    }
    if (found < 0)
        return 0;
    lines.removeAt(found);
    return writeLines(file, path, lines);
}
