/*
 * Turns two ini files, one with source texts and one with translations, into Qt's .ts and .qm
 * files. Each TSIniReader loads its file once, when constructed, and answers from memory
 * afterwards. tsText walks the source sections, numbers the messages from 1 and fetches each
 * translation by context and number; writeTsFile stores that text alone. writeTs also has compile
 * run lrelease on it and compare the result with the list of expected translations, and only then
 * replaces both files. Null strings mean "no such entry" along the whole path, while empty ones
 * are real values.
 */
#include "LanguageFileConverter.h"

#include "FileIo.h"
#include "FileWrite.h"
#include "Runner.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTextStream>
#include <QTranslator>

// ---- TSIniReader -------------------------------------------------------------------------

TSIniReader::TSIniReader(const QString& path, bool suspendCodec, int encoding, const QString& stopKey,
                         const QByteArray& codecName)
    : m_path(path), m_suspendCodec(suspendCodec), m_encoding(encoding)
{
    readEntries(stopKey, codecName);
}

TSIniReader::~TSIniReader() = default;

void TSIniReader::readEntries(const QString& stopKey, const QByteArray& codecName)
{
    QFile file(m_path);
    // A file that is missing or cannot be opened leaves the reader without sections and entries.
    // As the source it gives a .ts text without contexts, as the translation file it leaves each
    // message unfinished.
    if (!file.exists()) {
        qDebug("TSIniReader::readEntries ini file not found : %s", qPrintable(m_path));
        m_missing = true;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("TSIniReader::setValue : cannot create inifile %s", qPrintable(m_path));
        m_missing = true;
        return;
    }
    QTextCodec* codec = QTextCodec::codecForName(codecName.isEmpty() ? QByteArrayLiteral("UTF-8") : codecName);
    // An unknown codec name does not stop the reading; the file is then decoded as UTF-8.
    if (!codec) {
        qDebug("TSIniReader::readEntries: codec==NULL");
        codec = QTextCodec::codecForName("UTF-8");
    }
    const QString content = codec->toUnicode(file.readAll());
    QString section;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // "[SECTION=CMenus]" starts the section "SECTION=CMenus". "[a]" is only three characters
        // long, so it falls to the next test and is skipped; the entries after it still belong to
        // the section before.
        if (line.size() > 3 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line;
            section.remove(QLatin1Char('['));
            section.remove(QLatin1Char(']'));
            m_sections << section;
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" divides the line: "SRC1=a=b" has the key SRC1 and the value "a=b".
        // Blanks stay part of the key, so "SRC1 =a" is not found as SRC1.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (eq == 0) {
            qDebug("TSIniReader::readEntries : %s : invalid key %s", qPrintable(m_path), qPrintable(line));
            continue;
        }
        const QString key = line.left(eq);
        QString value = line.mid(eq + 1);
        // A stored value must not be null, because getValue reports a missing entry as null and
        // tsText ends a section's numbering there.
        if (value.isNull())
            value = QString("");
        m_entries.insert(section + QLatin1Char('*') + key, value);
        // The key is compared without its section, so the first such key in any section ends the
        // reading, after its own entry is stored.
        if (!stopKey.isEmpty() && key == stopKey)
            break;
    }
}

QString TSIniReader::getValue(const QString& key, const QString& section) const
{
    const auto it = m_entries.constFind(section + QLatin1Char('*') + key);
    return it == m_entries.constEnd() ? QString() : it.value();
}

// ---- Ini2TsConverter ---------------------------------------------------------------------

Ini2TsConverter::Ini2TsConverter(const QString& sourceFile, const QByteArray& sourceCodec,
                                 const QString& translationFile, const QByteArray& translationCodec)
    : m_source(new TSIniReader(sourceFile, false, 0, QString(), sourceCodec)),
      m_translation(new TSIniReader(translationFile, true, 0, QString(), translationCodec))
{
}

Ini2TsConverter::~Ini2TsConverter()
{
    // Both readers belong to the converter alone; the header deletes copying so that they are not
    // freed twice.
    delete m_source;
    delete m_translation;
}

QString Ini2TsConverter::numericEntity(uint codePoint)
{
    if (codePoint <= 0x20)
        return QStringLiteral("<byte value=\"x%1\"/>").arg(codePoint, 0, 16);
    return QStringLiteral("&#x%1;").arg(codePoint, 0, 16);
}

QString Ini2TsConverter::encodeSource(const QString& text)
{
    // One reference anywhere keeps the whole text as it stands, including plain characters beside
    // it, so that references already written are not encoded a second time.
    if (text.contains(QLatin1String("&#x")))
        return text;
    QString out;
    // Going through UCS-4 joins surrogate pairs: a character above U+FFFF becomes one reference to
    // its code point instead of two to its halves.
    const QList<uint> points = text.toUcs4();
    for (uint cp : points)
        out += numericEntity(cp);
    return out;
}

// Since "&" is escaped here, references in a translation must be decoded before this call;
// otherwise "&#xa;" would come out as the text "&amp;#xa;". translationOf does that.
QString Ini2TsConverter::protect(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            // A tab, code 9, becomes the byte element with the value x9, because numericEntity
            // uses that form for low codes; a line feed is written as it is.
            if (c.unicode() < 0x20 && c != QLatin1Char('\n'))
                out += numericEntity(c.unicode());
            else
                out += c;
            break;
        }
    }
    return out;
}

QString Ini2TsConverter::qmPathOf(const QString& tsPath)
{
    const QFileInfo fi(tsPath);
    // Lower-casing comes first so that an ending in capitals is replaced too: "lang/Menus.TS"
    // gives "lang/menus.qm". The folder keeps its case.
    QString name = fi.fileName().toLower();
    name.replace(QLatin1String(".ts"), QLatin1String(".qm"));
    const QString dir = fi.path();
    // QFileInfo answers "." for a bare name as well as for "./a.ts". The test keeps the caller's
    // form: "a.ts" gives "a.qm", "./a.ts" gives "./a.qm".
    return dir == QLatin1String(".") && !tsPath.startsWith(QLatin1String("./")) ? name
                                                                                 : dir + QLatin1Char('/') + name;
}

QString Ini2TsConverter::translationOf(int n, const QString& context) const
{
    const QString key = QStringLiteral("TRANS%1").arg(n);
    QString value = m_translation->getValue(key, QStringLiteral("SECTION=") + context);
    // Only a null value leads to the older section name; an entry present but empty under
    // "SECTION=" hides the one under "CONTEXT=".
    if (value.isNull())
        value = m_translation->getValue(key, QStringLiteral("CONTEXT=") + context);
    return decodeControls(value);
}

QString Ini2TsConverter::decodeControls(const QString& value)
{
    // A null value leaves here unchanged and still null, which tsText needs to mark the message
    // unfinished.
    if (!value.contains(QLatin1String("&#x")))
        return value;
    static const QRegularExpression reference(QStringLiteral("&#x([0-9a-fA-F]{1,2});"));
    QString out;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const uint code = m.captured(1).toUInt(nullptr, 16);
        // The pattern also matches printable codes such as "&#x41;". Skipping them without moving
        // "at" leaves them in the text, copied along with the next piece.
        if (code >= 0x20)
            continue;
        // For "a&#xa;b" the match runs from 1 to 6: "a" and a line feed are added, "at" becomes 6,
        // and the return line adds the "b".
        out += value.mid(at, m.capturedStart() - at) + QChar(code);
        at = m.capturedEnd();
    }
    return out + value.mid(at);
}

QByteArray Ini2TsConverter::tsText(QList<Expected>* expected) const
{
    QString text;
    QTextStream out(&text);
    out << "<!DOCTYPE TS><TS>\n";
    const QStringList sections = m_source->sections();
    QHash<QString, int> listings;
    for (const QString& section : sections) {
        // A section line that appears again lists its messages again, but
        // only a few times: a file that repeats one line hundreds of times
        // would otherwise write hundreds of thousands of messages. The
        // translations are the same either way.
        if (++listings[section] > kMaxSectionListings)
            continue;
        // "SECTION=CMenus" names the context "CMenus".
        const QString context = section.mid(8);
        out << "<context>\n";
        out << "<name>" << protect(context) << "</name>\n";
        // The numbers must run without a gap: with SRC1, SRC2 and SRC4 the loop ends at 3 and SRC4
        // is not written.
        for (int n = 1;; ++n) {
            const QString source = m_source->getValue(QStringLiteral("SRC%1").arg(n), section);
            if (source.isNull())
                break;
            out << "  <message>\n";
            out << "    <source>" << encodeSource(source) << "</source>\n";
            qDebug().noquote() << source;
            const QString comment = m_source->getValue(QStringLiteral("COMMENT%1").arg(n), section);
            if (!comment.isNull())
                out << "    <comment>" << protect(comment) << "</comment>\n";
            const QString translation = translationOf(n, context);
            if (!translation.isNull())
                out << "    <translation>" << protect(translation) << "</translation>\n";
            else
                out << "    <translation type=\"unfinished\"></translation>\n";
            out << "  </message>\n";
            // (A source already written as references is not known as text.)
            if (expected && !translation.isEmpty() && !source.contains(QLatin1String("&#x")))
                expected->append({context, source, comment, translation});
        }
        out << "</context>\n";
    }
    out << "</TS>\n";
    out.flush();
    return text.toUtf8();
}

bool Ini2TsConverter::writeTsFile(const QString& tsPath) const
{
    QString error;
    if (kaldor::replaceFile(tsPath, tsText(nullptr), &error))
        return true;
    qDebug().noquote() << "ini2ts : cannot write " + error;
    return false;
}

QString Ini2TsConverter::lreleaseProgram()
{
    // The folder of the Qt in use is tried before the search path, so a different Qt's lrelease
    // found there is only the second choice.
    const QString qtBin = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
    if (QFileInfo(qtBin).isExecutable())
        return qtBin;
    for (const char* name : {"lrelease", "lrelease-qt6", "lrelease6"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QByteArray Ini2TsConverter::compile(const QByteArray& tsText, const QString& qmPath, const QList<Expected>& expected)
{
    const QString program = lreleaseProgram();
    if (program.isEmpty()) {
        qWarning("ini2ts : no lrelease to compile %s", qPrintable(qmPath));
        return QByteArray();
    }
    // Hidden working files beside the .qm file (one left by a killed run is
    // taken again next time); lrelease knows its files by their endings.
    const QFileInfo target(qmPath);
    // For "lang/menus.qm" the working files are "lang/.menus.compile.ts" and
    // "lang/.menus.compile.qm".
    const QString stem = target.path() + QStringLiteral("/.") + target.completeBaseName() + QStringLiteral(".compile");
    const QString source = stem + QStringLiteral(".ts");
    const QString output = stem + QStringLiteral(".qm");
    // The destructor removes both working files on every return below, so the early exits need no
    // clean-up of their own. The result is read into memory before that happens.
    struct Scratch {
        QStringList paths;
        ~Scratch()
        {
            for (const QString& p : paths)
                kaldor::io::unlink(QFile::encodeName(p).constData());
        }
    } scratch{{source, output}};

    kaldor::FileReplacement in(source, kaldor::FileReplacement::Flush::NotFlushed);
    in.write(tsText);
    if (!in.commit()) {
        qWarning("ini2ts : %s", qPrintable(in.errorText()));
        return QByteArray();
    }
    const kaldor::RunResult r = kaldor::runProgram(program, {QStringLiteral("-silent"), source, QStringLiteral("-qm"), output},
                                                   kaldor::RunMode::Wait, QString(), 120000);
    // An exit code of 0 is necessary but not enough; the file's content is still checked below.
    if (!r.started || r.crashed || r.timedOut || r.exitCode != 0) {
        qWarning("ini2ts : lrelease could not compile %s", qPrintable(qmPath));
        return QByteArray();
    }
    QFile file(output);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A file that loads may still be cut short: it must also give back the
    // translations of the source (one of them, where a message stands twice
    // with different translations and lrelease keeps one).
    QTranslator check;
    // QTranslator reads this data in place without copying it, so bytes must stay unchanged and
    // outlive check; that is why it is declared first.
    bool whole = !bytes.isEmpty() && check.load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size()));
    // Messages are grouped by context, source and comment, the three parts a lookup uses. If SRC1
    // and SRC2 are the same text without comments and are translated as A and B, the list holds
    // both and either answer passes.
    QHash<QString, QStringList> wanted;
    for (const Expected& e : expected)
        wanted[e.context + QChar(0) + e.source + QChar(0) + e.comment] << e.translation;
    for (auto it = wanted.cbegin(); whole && it != wanted.cend(); ++it) {
        const QStringList key = it.key().split(QChar(0));
        const QByteArray context = key.value(0).toUtf8();
        const QByteArray text = key.value(1).toUtf8();
        const QByteArray comment = key.value(2).toUtf8();
        // A message that is not found comes back as a null string. It matches nothing here,
        // because tsText lists only translations that are not empty.
        whole = it.value().contains(
            check.translate(context.constData(), text.constData(), comment.isEmpty() ? nullptr : comment.constData()));
    }
    if (!whole) {
        qWarning("ini2ts : lrelease wrote %s cut short (%lld bytes)", qPrintable(qmPath), static_cast<long long>(bytes.size()));
        return QByteArray();
    }
    return bytes;
}

bool Ini2TsConverter::writeTs(const QString& tsPath, const QByteArray&)
{
    QList<Expected> expected;
    const QByteArray ts = tsText(&expected);
    const QString qmPath = qmPathOf(tsPath);
    // compile touches only its working files, so when it returns nothing, the old .ts and .qm
    // files are still in place.
    const QByteArray qm = compile(ts, qmPath, expected);
    if (qm.isEmpty())
        return false;
    QString error;
    if (!kaldor::replaceFiles({{tsPath, ts}, {qmPath, qm}}, &error)) {
        qDebug().noquote() << "ini2ts : cannot write " + error;
        return false;
    }
    qDebug().noquote() << "-->ini2ts : released " + tsPath + "-->" + qmPath;
    return true;
}
