// The 8-bit text codec of catalogue, ini, print-job and link files.
//
// Shift-JIS (with the Windows extensions) by default; the language switch
// sets Latin-1 with setFileCodec("ISO-8859-1"). Byte widths of fixed fields
// and print columns are counted on the encoded bytes, and cuts never split a
// double-byte character.
#pragma once

#include <QByteArray>
#include <QString>

namespace kaldor {

// Chooses the file codec by name ("Shift-JIS", "ISO-8859-1", ...). False,
// and the codec unchanged, when the name is unknown.
bool setFileCodec(const QByteArray& name);
QByteArray fileCodecName();

// Through the file codec.
QByteArray encode8(const QString& text);
QString decode8(const QByteArray& bytes);
QString decode8(const char* bytes, int len);   // len < 0: up to the first NUL

// Always Shift-JIS, whatever the file codec.
QByteArray toSjis(const QString& text);
QString fromSjis(const QByteArray& bytes);
QString fromSjis(const char* bytes, int len);  // len < 0: up to the first NUL

// Bytes of the text in the file codec.
int byteWidth(const QString& text);
// The longest leading part of the text whose encoded form has at most
// maxBytes bytes (never half a double-byte character).
QString cutToBytes(const QString& text, int maxBytes);
// cutToBytes() and then filled with fill up to exactly bytes bytes (a cut
// double-byte character leaves one more fill character).
QString padToBytes(const QString& text, int bytes, QChar fill = QLatin1Char(' '));
// The encoded form of padToBytes(): exactly bytes bytes.
QByteArray encodeFixed(const QString& text, int bytes, char fill = ' ');

} // namespace kaldor
