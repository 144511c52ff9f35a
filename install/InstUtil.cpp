/*
 * Moves values between threads, edits ini files and handles paths for the installer. Events and
 * queued slot calls go through Qt's event loop, so the sender doesn't wait for the receiver. The
 * log and ini writers resolve their path and open the file anew on each call, so no handle or
 * other state is kept between calls.
 */
#include "InstUtil.h"

#include "InstInf.h"

#include <Clock.h>
#include <Codec.h>
#include <FileWrite.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

namespace inst {

void post(QObject* receiver, int type)
{
    // postEvent takes ownership and deletes the event after delivery, so it must come from new and
    // not be touched afterwards.
    QCoreApplication::postEvent(receiver, new InstEvent(type));
}

void postText(QObject* receiver, int type, const QString& text)
{
    // The flag is set even for an empty text, so hasText() tells an empty path from none.
    QCoreApplication::postEvent(receiver, new InstEvent(type, text, true));
}

QString logPath()
{
    return kaldor::resolvePath(QStringLiteral("c:/kaldor/temp/QEM_Install_log.txt"));
}

void logLine(const QString& text)
{
    QFile f(logPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(kaldor::encode8(kaldor::now().toString(QStringLiteral("hh:mm:ss.zzz")) + text));
}

bool writeProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& file)
{
    const QString path = kaldor::resolvePath(file);
    QByteArray bytes;
    {
        QFile in(path);
        // A missing file is no error: bytes stays empty, and the text written is just the section
        // and its entry.
        if (in.exists()) {
            if (!in.open(QIODevice::ReadOnly))
                return false;
            bytes = in.readAll();
        }
    }
    // One CR LF anywhere turns every line end into CR LF on writing; otherwise LF is used.
    const bool crlf = bytes.contains("\r\n");
    QStringList lines = kaldor::decode8(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The split leaves an empty piece after a closing line end. Dropping it keeps each write from
    // adding a blank line, since the join below ends with eol again.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString entry = key + QLatin1Char('=') + value;
    int sectionLine = -1;
    int keyLine = -1;
    int sectionEnd = lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            // The next header ends the search, so only the first section of that name counts.
            if (sectionLine >= 0) {
                sectionEnd = i;
                break;
            }
            if (t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
                sectionLine = i;
        } else if (sectionLine >= 0 && keyLine < 0) {
            const int eq = t.indexOf(QLatin1Char('='));
            if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                keyLine = i;
        }
    }
    if (keyLine >= 0) {
        // The key keeps the spelling it has in the file.
        const QString line = lines.at(keyLine).trimmed();
        lines[keyLine] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
    } else if (sectionLine >= 0) {
        // After the section's last non-empty line.
        int at = sectionEnd;
        // With "[A]", "x=1", "" and "[B]", at falls from 3 to 2 and the entry lands directly below
        // "x=1".
        while (at > sectionLine + 1 && lines.at(at - 1).trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    const QString eol = QString::fromLatin1(crlf ? "\r\n" : "\n");
    return kaldor::replaceFile(path, kaldor::encode8(lines.join(eol) + eol));
}

bool isSafeRelative(const QString& path)
{
    const QString p = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (p.isEmpty() || p.startsWith(QLatin1Char('/')) || kaldor::driveLetterOf(p) != QChar())
        return false;
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = p.split(QLatin1Char('/'));
    // Whole segments are compared: "a/../b" is refused, "a..b" passes.
    for (const QString& s : parts)
        if (s.trimmed() == QLatin1String(".."))
            return false;
    return true;
}

QString mediumSource(const QString& path)
{
    const int slash = path.indexOf(QLatin1Char('/'));
    return QStringLiteral("./") + QLatin1String(kMediumSystemFolder) + QLatin1Char('/')
           + (slash < 0 ? path : path.mid(slash + 1));
}

bool copyReplacing(const QString& source, const QString& destination)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (QFileInfo(destination).isDir())
        return false;
    return kaldor::replaceFileByCopy(source, destination);
}

void makeWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

void queueInt(QObject* target, const char* slot, int value)
{
    // The slot is looked up by name at run time, so renaming it in the widget still compiles but
    // the call no longer arrives.
    if (target)
        QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection, Q_ARG(int, value));
}

void queueText(QObject* target, const char* slot, const QString& value)
{
    if (target)
        QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection, Q_ARG(QString, value));
}

} // namespace inst
