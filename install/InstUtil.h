// Small pieces the installer's workers and wizard share: the installer log,
// the events that carry a text, the environment-file writer, file copies
// and the check of destination lines from install.ini.
#pragma once

#include <QEvent>
#include <QString>

class QObject;

namespace inst {

// A worker's event; error events may carry a text (a path).
class InstEvent : public QEvent {
public:
    explicit InstEvent(int type, const QString& text = QString(), bool hasText = false)
        : QEvent(QEvent::Type(type)), m_text(text), m_hasText(hasText) {}
    bool hasText() const { return m_hasText; }
    QString text() const { return m_text; }

private:
    QString m_text;
    bool m_hasText;
};

void post(QObject* receiver, int type);
void postText(QObject* receiver, int type, const QString& text);

// The installer log "c:/kaldor/temp/QEM_Install_log.txt": the time as
// "hh:mm:ss.zzz", then the text. A line that cannot be written is lost.
QString logPath();
void logLine(const QString& text);

// Sets key = value in [section] of an ini file, finding section and key
// without regard to ASCII case (a found key keeps its spelling); a missing section is added at the end, a
// missing key after its section line. The file is replaced through a
// temporary file. False when it cannot be read or written.
bool writeProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& file);

// A relative path from install.ini that may be joined to a drive or folder:
// not empty, no drive letter, not absolute, no ".." segment.
bool isSafeRelative(const QString& path);

// The medium source of a list line's path ("kaldor/dovo/kmain" without its
// two-character prefix): "./qemsys/dovo/kmain".
QString mediumSource(const QString& path);

// Copies a file, replacing an existing one (both paths already resolved).
bool copyReplacing(const QString& source, const QString& destination);
// Adds the owner's write permission (the read-only flag cleared).
void makeWritable(const QString& path);

// Hands a value to a widget on the GUI thread (queued slot call by name);
// nothing when target is null.
void queueInt(QObject* target, const char* slot, int value);
void queueText(QObject* target, const char* slot, const QString& value);

} // namespace inst
