// The 8-bit text codecs.
//
// The file codec converts catalogue data, ini files, print-job files, link
// files and every file that dealer systems read: Shift-JIS (with the
// Windows extensions) by default, and only the language switch's "02"
// names it (Shift-JIS again), so these files keep their bytes whatever the
// screen language.
//
// The clerk-text codec converts the files that carry the clerk's own free
// text and that only this program reads back (the vehicle files of the
// vehicle input). It follows the package and the screen language; the
// language switch chooses it (CLanguageSwitch::clerkTextCodecName):
// Shift-JIS on the domestic package and for "02", Latin-1 otherwise.
//
// Byte widths of fixed fields and print columns are counted on the encoded
// bytes, and cuts never split a double-byte character.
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

// The codec of the files of the clerk's own free text (see above),
// Shift-JIS until it is chosen. False, and the codec unchanged, when the
// name is unknown.
bool setClerkTextCodec(const QByteArray& name);
QByteArray clerkTextCodecName();
QByteArray encodeClerkText(const QString& text);
QString decodeClerkText(const QByteArray& bytes);
// The position of the first character that the clerk-text codec cannot
// hold, -1 when it holds them all.
int clerkTextRefused(const QString& text);
// Bytes of the text in the clerk-text codec.
int clerkTextWidth(const QString& text);
// The text in the clerk-text codec, cut (never half a double-byte
// character) or filled with blanks to exactly bytes bytes.
QByteArray encodeClerkTextFixed(const QString& text, int bytes);

} // namespace kaldor
