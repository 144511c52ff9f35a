// Reading of print-job files: whole text lines and raw pieces of lines.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Decodes the lines of a job file. In the language "02" every line is
// Shift-JIS; otherwise list and head lines are Latin-1 and the other lines
// (printsize, figure text, hard-copy values) the system's 8-bit text.
QString decodeListText(const QByteArray& bytes);
QString decodeLocalText(const QByteArray& bytes);
QByteArray encodeLocalText(const QString& text);

// The text without its trailing white space (line end included).
QString rightTrimmed(const QString& text);

// Reads lines of an open job file. Both kinds of read share one position.
class JobFileReader {
public:
    explicit JobFileReader(QIODevice* device);

    bool atEnd() const;

    // A whole line through the local 8-bit codec, line end and trailing
    // white space removed. False at the end of the file.
    bool readTextLine(QString* line);

    // A piece of at most maxBytes bytes, line feed included; the rest of a
    // longer line is the next piece. A piece never ends in the first byte of
    // a double-byte character. False at the end of the file.
    bool readRawLine(int maxBytes, QByteArray* piece);

private:
    QIODevice* m_device;
};
