// The own translation files of the installer and the updater, checked
// against what their code reads (see TextGather.h).
#include "TextGather.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace textgather {

namespace {

// Compares the texts that the code asks for with those the translation files hold and returns each
// difference as one line, so an empty list means that none was found. For the installer, the
// messages gathered from the sources and the entries readTs() takes from each .ts file meet under
// the key built by keyOf(). For the updater, key literals are searched in its sources and looked
// up in two .ini files, which are then compared with each other. A translation file that cannot be
// opened is itself a fault and does not stop the check.
struct TsMessage {
    QString translation;
    bool finished = false;
};

// context, source and comment of a message as one key.
QString keyOf(const QString& context, const QString& source, const QString& comment)
{
    // The null character cannot occur in XML text, so "ab" + "c" and "a" + "bc" stay different
    // keys. The check for unused entries splits keys at the same character.
    return context + QChar(0) + source + QChar(0) + comment;
}

QString shown(const QString& context, const QString& source)
{
    QString s = source;
    // Keeps a fault on one line: line breaks become blanks, and a text of 41 characters is cut to
    // 40 plus dots.
    s.replace(QLatin1String("\r"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return context + QStringLiteral(" / ") + (s.size() > 40 ? s.left(40) + QStringLiteral("...") : s);
}

// The messages of a Qt translation source (.ts); false when it cannot be read.
bool readTs(const QString& path, QHash<QString, TsMessage>& out, QStringList& order)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&f);
    // The context stands once ahead of its messages and must survive from one to the next, so only
    // the other variables are reset when a message starts.
    QString context, source, comment;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                source.clear();
                // Without this a message that has no comment would inherit the previous one's and
                // end up under a wrong key.
                comment.clear();
                message = TsMessage();
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // A translation without a type attribute counts as finished.
                message.finished = type != QLatin1String("unfinished") && type != QLatin1String("obsolete")
                                   && type != QLatin1String("vanished");
                // readElementText() accepts plain text only. A child element, such as a plural
                // form, raises a reader error, and readTs() then returns false.
                message.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            const QString key = keyOf(context, source, comment);
            // For a repeated key the first place in the file is kept in order, while the map keeps
            // the last message.
            if (!out.contains(key))
                order << key;
            out.insert(key, message);
        }
    }
    // The loop also ends on broken XML, so only this test tells a complete file from a damaged
    // one. After false, out may be partly filled and the caller skips it.
    return !xml.hasError();
}

QString readUtf8File(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

QStringList checkInstallerTranslations(const QString& root)
{
    QStringList faults;
    // Gathered once, as both languages are checked against the same messages.
    const Gathered gathered = gatherTree(root, {QStringLiteral("install")});
    for (const QString& w : gathered.warnings)
        faults << QStringLiteral("install: ") + w;
    for (const QString& code : {QStringLiteral("00"), QStringLiteral("01")}) {
        const QString name = QStringLiteral("install_%1").arg(code);
        const QString path = root + QStringLiteral("/install/translations/") + name + QStringLiteral(".ts");
        QHash<QString, TsMessage> ts;
        QStringList order;
        if (!readTs(path, ts, order)) {
            faults << name + QStringLiteral(": cannot be read");
            continue;
        }
        // The texts in the language of the source need no translation; the
        // English one translates every text that holds Japanese.
        const bool english = code == QLatin1String("01");
        QSet<QString> used;
        for (const Message& m : gathered.messages) {
            const QString key = keyOf(m.context, m.source, m.comment);
            // Marked before the skip below; otherwise a listed text that needs no translation
            // could be reported as no longer used.
            used << key;
            const auto it = ts.constFind(key);
            // A text without Japanese is its own translation wherever it
            // is not listed.
            if (it == ts.constEnd() && !hasJapanese(m.source))
                continue;
            // The first branch takes the missing entries, so the later ones may dereference the
            // iterator. For "00" being listed is enough. For "01" a Japanese source needs a
            // finished, non-empty translation, and whatever translation is left must hold no
            // Japanese.
            if (it == ts.constEnd())
                faults << name + QStringLiteral(": not listed: ") + shown(m.context, m.source) + QStringLiteral(" (")
                              + m.where + QLatin1Char(')');
            else if (english && hasJapanese(m.source) && (!it->finished || it->translation.isEmpty()))
                faults << name + QStringLiteral(": untranslated: ") + shown(m.context, m.source);
            else if (english && hasJapanese(it->translation))
                faults << name + QStringLiteral(": not English: ") + shown(m.context, it->translation);
        }
        // Walks the list and not the hash, so the faults come in the order of the file.
        for (const QString& key : std::as_const(order))
            if (!used.contains(key))
                faults << name + QStringLiteral(": no longer used: ")
                              + shown(key.section(QChar(0), 0, 0), key.section(QChar(0), 1, 1));
    }
    return faults;
}

QStringList checkUpdaterMessages(const QString& root)
{
    QStringList faults;
    // The keys the updater's code asks its message file for.
    QStringList keys;
    // Matches only a whole quoted literal: "IDS_TITLE" or "ME000123" is found, "ME123" is not. A
    // key put together at run time stays unseen by this check.
    static const QRegularExpression keyLiteral(
        QStringLiteral("\"((?:IDC|IDS|IDD)_[A-Z0-9_]+|M[GEB]\\d{6})\""));
    QStringList files;
    QDirIterator it(root + QStringLiteral("/refresh"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order; sorting keeps the order of keys, and so of the
    // faults, the same from run to run.
    files.sort();
    for (const QString& file : std::as_const(files)) {
        auto m = keyLiteral.globalMatch(readUtf8File(file));
        while (m.hasNext()) {
            const QString key = m.next().captured(1);
            if (!keys.contains(key))
                keys << key;
        }
    }
    // With no keys the loops below would find nothing to complain about, so an empty search has to
    // be a fault of its own.
    if (keys.isEmpty())
        faults << QStringLiteral("binrefresh: no message key found in its code");

    QHash<QString, QHash<QString, QString>> files2;
    for (const QString& code : {QStringLiteral("00"), QStringLiteral("01")}) {
        const QString name = QStringLiteral("binrefr_%1").arg(code);
        const QString path = root + QStringLiteral("/translations/") + name + QStringLiteral(".ini");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            faults << name + QStringLiteral(": cannot be read");
            continue;
        }
        QHash<QString, QString>& values = files2[code];
        for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            const int eq = line.indexOf(QLatin1Char('='));
            // Drops lines without "=" or with nothing before it, comments and section headings. As
            // sections are ignored, a key that appears twice keeps its last value.
            if (eq <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')))
                continue;
            // For "MG000001 = Text" the key is trimmed, but the value keeps its leading blank. The
            // test below trims it, so a value of blanks alone counts as no text.
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
        }
        for (const QString& key : std::as_const(keys))
            if (!values.contains(key) || values.value(key).trimmed().isEmpty())
                faults << name + QStringLiteral(": no text for ") + key;
            else if (code == QLatin1String("01") && hasJapanese(values.value(key)))
                faults << name + QStringLiteral(": not English: ") + key;
    }
    // The two files list the same keys.
    const QHash<QString, QString> ja = files2.value(QStringLiteral("00")), en = files2.value(QStringLiteral("01"));
    // This comparison covers all keys in the files, including those the code never asks for. A
    // file that could not be opened counts as empty here.
    QStringList only;
    for (auto i = ja.constBegin(); i != ja.constEnd(); ++i)
        if (!en.contains(i.key()))
            only << QStringLiteral("binrefr_01: missing ") + i.key();
    for (auto i = en.constBegin(); i != en.constEnd(); ++i)
        if (!ja.contains(i.key()))
            only << QStringLiteral("binrefr_00: missing ") + i.key();
    // Hash order is arbitrary, so the differences are sorted before they follow the other faults.
    only.sort();
    return faults + only;
}

} // namespace textgather
