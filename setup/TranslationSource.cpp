/*
 * Holds the content of a Qt translation source (.ts) in memory and writes it out again as .ts
 * text, as an ini file of numbered translations and as a compiled .qm. Loading fills one list of
 * messages and three parallel lists with the name, comment and UTF-8 mark of each context; these
 * three must grow together, because one index serves them all. Messages can then be replaced or
 * added. Saving makes the output texts from the lists and replaces the files in one step, so that
 * they agree with each other.
 */
#include "TranslationSource.h"

#include "LanguageFileConverter.h"

#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// Text of an element that may hold <byte value="xNN"/> elements.
QString readText(QXmlStreamReader& xml)
{
    // The reader must stand on the start tag of the element; afterwards it stands on the matching
    // end tag, so the caller's loop goes on behind it.
    QString out;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::Characters || t == QXmlStreamReader::EntityReference) {
            out += xml.text();
        } else if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("byte")) {
                QString value = xml.attributes().value(QLatin1String("value")).toString();
                bool ok = false;
                // A leading "x" marks a hexadecimal value: "x1b" gives character 27, as does "27".
                // A value that is no number adds nothing to the text.
                const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
                if (ok)
                    out += QChar(code);
            }
            // Reads past the child's end tag too. Without this the branch below would take that
            // tag for the end of the whole text and cut off the rest.
            xml.skipCurrentElement();
        } else if (t == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return out;
}

// The code is written in hexadecimal: 0x3042 gives "&#x3042;".
QString reference(uint code) { return QStringLiteral("&#x%1;").arg(code, 0, 16); }

// XML escapes; control characters but the line feed as byte elements (a
// numeric reference to them is no well-formed XML); with wide set, every
// character from 0x7F on as a numeric reference.
QString protect(const QString& text, bool wide)
{
    QString out;
    // Going by whole code points keeps a character outside the 16-bit range together: U+1F600
    // becomes the one reference "&#x1f600;", not two halves that XML does not allow.
    for (const uint c : text.toUcs4()) {
        switch (c) {
        case '"': out += QLatin1String("&quot;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default:
            // A tab becomes <byte value="x9"/>, which readText turns back into a tab. A carriage
            // return needs this as well, since an XML reader would turn a bare one into a line
            // feed.
            if (c < 0x20 && c != '\n')
                out += QStringLiteral("<byte value=\"x%1\"/>").arg(c, 0, 16);
            else if (wide && c >= 0x7F)
                out += reference(c);
            else
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        }
    }
    return out;
}

// An ini value: the translation as text, each control character (the line
// feed too) as a numeric reference.
QString iniValue(const QString& text)
{
    // A line feed becomes "&#xa;", so a translation of several lines stays on its one TRANS line.
    QString out;
    for (const QChar c : text)
        out += c.unicode() < 0x20 ? reference(c.unicode()) : QString(c);
    return out;
}

} // namespace

void TranslationSource::clear()
{
    m_messages.clear();
    m_codec.clear();
    m_contexts.clear();
    m_contextComments.clear();
    m_contextUtf8.clear();
}

// Replaces whatever was held before. On failure, whether the file cannot be opened, is not
// well-formed or has no TS element, the object is left empty and never half filled.
bool TranslationSource::load(const QString& path)
{
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    bool sawTs = false;
    QString context;
    // The mark stands on the context tag, but the context is listed only when its name is read, so
    // it is kept here until then.
    bool contextUtf8 = false;
    while (!xml.atEnd()) {
        // End tags are not looked at: a context stays the current one until the next context tag
        // clears its name.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            sawTs = true;
        } else if (name == QLatin1String("defaultcodec")) {
            m_codec = xml.readElementText();
        } else if (name == QLatin1String("context")) {
            contextUtf8 = xml.attributes().value(QLatin1String("encoding")) == QLatin1String("UTF-8");
            context.clear();
        } else if (name == QLatin1String("name")) {
            context = readText(xml);
            m_contexts << context;
            m_contextComments << QString();
            m_contextUtf8 << contextUtf8;
        } else if (name == QLatin1String("comment") && !m_contexts.isEmpty()) {
            // A comment of the context itself (not inside a message).
            m_contextComments.last() = readText(xml);
        } else if (name == QLatin1String("message")) {
            // The inner loop reads up to the end tag of the message, so the comment of a message
            // does not reach the branch above, which would store it as that of the context.
            TsMessage m;
            m.context = context;
            // A message counts as UTF-8 when either its context or its own tag says so.
            m.utf8 = contextUtf8 || xml.attributes().value(QLatin1String("encoding")) == QLatin1String("UTF-8");
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType t = xml.readNext();
                if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("message"))
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    m.source = readText(xml);
                } else if (xml.name() == QLatin1String("comment")) {
                    m.comment = readText(xml);
                } else if (xml.name() == QLatin1String("translation")) {
                    const auto type = xml.attributes().value(QLatin1String("type"));
                    // Any other type, or none, counts as finished.
                    m.type = type == QLatin1String("unfinished") ? TsMessage::Unfinished
                             : type == QLatin1String("obsolete") ? TsMessage::Obsolete
                                                                 : TsMessage::Finished;
                    m.translation = readText(xml);
                } else {
                    // Other children, such as location, are passed over and not kept, so they are
                    // missing when the text is written again.
                    xml.skipCurrentElement();
                }
            }
            m_messages << m;
        }
    }
    // A parse error also ends the loops above, so it has to be told from a normal end here; the
    // messages read up to then are discarded.
    if (xml.hasError() || !sawTs) {
        clear();
        return false;
    }
    return true;
}

// Finished messages in file order, including those whose translation is empty.
QList<TsMessage> TranslationSource::translatedMessages() const
{
    QList<TsMessage> out;
    for (const TsMessage& m : m_messages)
        if (m.type == TsMessage::Finished)
            out << m;
    return out;
}

// Context, source and comment together identify a message. A known one is overwritten in place and
// so keeps its position, and with it its number in the ini text; a new one goes to the end.
void TranslationSource::insert(const TsMessage& message)
{
    for (TsMessage& m : m_messages)
        if (m.context == message.context && m.source == message.source && m.comment == message.comment) {
            m = message;
            return;
        }
    m_messages << message;
    // A new context gets an empty comment and takes its UTF-8 mark from this first message.
    if (!m_contexts.contains(message.context)) {
        m_contexts << message.context;
        m_contextComments << QString();
        m_contextUtf8 << message.utf8;
    }
}

// The part behind the last colon: "G90100:F" gives "F", and "G90100" gives a null string.
QString TranslationSource::flags(const QString& comment)
{
    const int colon = int(comment.lastIndexOf(QLatin1Char(':')));
    return colon < 0 ? QString() : comment.mid(colon + 1);
}

QByteArray TranslationSource::tsText() const
{
    // The map puts the contexts in order of name, whatever order they were loaded or added in.
    QMap<QString, int> sorted;   // context name -> its first place in the file
    // When a name is listed twice, its first place counts, and the comment and UTF-8 mark are
    // taken from there. The messages of both are written under the one context.
    for (int i = 0; i < m_contexts.size(); ++i)
        if (!sorted.contains(m_contexts.at(i)))
            sorted.insert(m_contexts.at(i), i);
    QString out = QStringLiteral("<!DOCTYPE TS><TS>\n");
    if (!m_codec.isEmpty() && m_codec != QLatin1String("ISO-8859-1"))
        out += QStringLiteral("<defaultcodec>") + protect(m_codec, true) + QStringLiteral("</defaultcodec>\n");
    for (auto it = sorted.constBegin(); it != sorted.constEnd(); ++it) {
        const bool utf8 = m_contextUtf8.at(it.value());
        out += utf8 ? QStringLiteral("<context encoding=\"UTF-8\">\n") : QStringLiteral("<context>\n");
        out += QStringLiteral("    <name>") + protect(it.key(), !utf8) + QStringLiteral("</name>\n");
        const QString comment = m_contextComments.at(it.value());
        if (!comment.isEmpty())
            out += QStringLiteral("    <comment>") + protect(comment, !utf8) + QStringLiteral("</comment>\n");
        // Goes through the whole list for each context, so messages keep their relative order
        // within it. An obsolete message is kept only while it still has a translation.
        for (const TsMessage& m : m_messages) {
            if (m.context != it.key() || (m.type == TsMessage::Obsolete && m.translation.isEmpty()))
                continue;
            // Source and comment are written in plain ASCII with numeric references unless the
            // context or the message is marked as UTF-8.
            const bool wide = !utf8 && !m.utf8;
            // The mark is put on the message only where the context does not already carry it.
            out += m.utf8 && !utf8 ? QStringLiteral("    <message encoding=\"UTF-8\">\n") : QStringLiteral("    <message>\n");
            out += QStringLiteral("        <source>") + protect(m.source, wide) + QStringLiteral("</source>\n");
            if (!m.comment.isEmpty())
                out += QStringLiteral("        <comment>") + protect(m.comment, wide) + QStringLiteral("</comment>\n");
            out += QStringLiteral("        <translation");
            if (m.type == TsMessage::Unfinished)
                out += QStringLiteral(" type=\"unfinished\"");
            else if (m.type == TsMessage::Obsolete)
                out += QStringLiteral(" type=\"obsolete\"");
            // The translation is never written with wide references, whatever the marks say; the
            // whole text is encoded as UTF-8 at the end.
            out += QLatin1Char('>') + protect(m.translation, false) + QStringLiteral("</translation>\n");
            out += QStringLiteral("    </message>\n");
        }
        out += QStringLiteral("</context>\n");
    }
    out += QStringLiteral("</TS>\n");
    return out.toUtf8();
}

QByteArray TranslationSource::iniText(const QByteArray& iniCodec) const
{
    // Only the sorted names are used here, so it does not matter that a name listed twice
    // overwrites its index.
    QMap<QString, int> sorted;
    for (int i = 0; i < m_contexts.size(); ++i)
        sorted.insert(m_contexts.at(i), i);
    QString out = QStringLiteral("\r\n");
    for (auto it = sorted.constBegin(); it != sorted.constEnd(); ++it) {
        if (it.key().isEmpty() || it.key() == QLatin1String("CMessages"))
            continue;
        out += QStringLiteral("[SECTION=") + it.key() + QStringLiteral("]\r\n");
        // Numbers start at 1 in each section. An unfinished message takes a number with an empty
        // value, so later ones do not move up: with the second of three unfinished, the lines are
        // TRANS1 with text, TRANS2 empty and TRANS3 with text. Obsolete messages take no number.
        int n = 0;
        for (const TsMessage& m : m_messages) {
            if (m.context != it.key() || m.type == TsMessage::Obsolete)
                continue;
            out += QStringLiteral("TRANS%1=").arg(++n)
                   + (m.type == TsMessage::Finished ? iniValue(m.translation) : QString()) + QStringLiteral("\r\n");
        }
    }
    // An empty codec name means UTF-8, and a name that Qt does not know also ends in UTF-8.
    QTextCodec* codec = QTextCodec::codecForName(iniCodec.isEmpty() ? QByteArrayLiteral("UTF-8") : iniCodec);
    return codec ? codec->fromUnicode(out) : out.toUtf8();
}

bool TranslationSource::save(const QString& tsPath, const QString& iniPath, const QByteArray& iniCodec) const
{
    // Both written whole before either replaces its file, and both in one step.
    QString error;
    if (kaldor::replaceFiles({{tsPath, tsText()}, {iniPath, iniText(iniCodec)}}, &error))
        return true;
    // The reason goes to the log only; the caller just learns that the save failed.
    qWarning("TranslationSource: %s", qPrintable(error));
    return false;
}

TranslationSource::Saved TranslationSource::saveCompiled(const QString& tsPath, const QString& iniPath,
                                                         const QString& qmPath, const QByteArray& iniCodec) const
{
    // The text is made once, so the .qm is compiled from exactly the bytes that are written as the
    // .ts file.
    const QByteArray ts = tsText();
    const QByteArray qm = compiled(ts, qmPath);
    // Nothing has been replaced yet at this point, so a failed compilation leaves the .ts and ini
    // files as they were.
    if (qm.isEmpty())
        return Saved::NotCompiled;
    QString error;
    if (kaldor::replaceFiles({{tsPath, ts}, {iniPath, iniText(iniCodec)}, {qmPath, qm}}, &error))
        return Saved::Done;
    qWarning("TranslationSource: %s", qPrintable(error));
    return Saved::NotWritten;
}

QString TranslationSource::lreleaseProgram() { return Ini2TsConverter::lreleaseProgram(); }

// Passes the text on together with a list of the messages that have a finished, non-empty
// translation; unfinished, obsolete and empty ones are not in that list.
QByteArray TranslationSource::compiled(const QByteArray& tsText, const QString& qmPath) const
{
    QList<Ini2TsConverter::Expected> expected;
    for (const TsMessage& m : m_messages)
        if (m.type == TsMessage::Finished && !m.translation.isEmpty())
            expected.append({m.context, m.source, m.comment, m.translation});
    return Ini2TsConverter::compile(tsText, qmPath, expected);
}
