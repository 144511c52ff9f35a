// The 8-bit text codecs.
//
// The file codec converts catalogue data, ini files, print-job files, link
// files and every file that dealer systems read: Shift-JIS (with the
// Windows extensions) by default, and only the language switch's "02"
// names it (Shift-JIS again), so these files keep their bytes whatever the
// screen language.
//
// The clerk-text codec holds the clerk's own free text (the memos, the
// order form's fields, the link patterns' texts) in the files that only
// this program reads back: the vehicle files of the vehicle input, the memo
// of a saved look-up, the link patterns. The package alone decides
// it, never the screen language (CLanguageSwitch::clerkTextCodecName):
// Shift-JIS on the domestic package, Latin-1 on the overseas one.
//
// Byte widths of fixed fields and print columns are counted on the encoded
// bytes, and cuts never split a double-byte character.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kaldor {

// Chooses the file codec by name ("Shift-JIS", "ISO-8859-1", ...). False,
// and the codec unchanged, when the name is unknown.
bool setFileCodec(const QByteArray& name);
QByteArray fileCodecName();

// Through the file codec.
QByteArray encode8(const QString& text);
QString decode8(const QByteArray& bytes);
QString decode8(const char* bytes, int len);   // len < 0: up to the first NUL

// Through the codec of that name ("Shift-JIS", "ISO-8859-1", ...),
// whatever the file and clerk-text codecs; an unknown name converts as the
// file codec.
QByteArray encodeAs(const QByteArray& codec, const QString& text);
QString decodeAs(const QByteArray& codec, const QByteArray& bytes);
// The first character of the text that does not come back as it is when
// written in the codec `writer` and read in the codec `reader`; "" when
// every one does. A file for another program is checked so before it is
// written.
QString firstLostCharacter(const QString& text, const QByteArray& writer, const QByteArray& reader);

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
// What a field of the clerk's text keeps of the text typed into it: every
// character the clerk-text codec cannot hold taken out (in typed order into
// *refused; with refused null they stay), then cut from the end to at most
// maxBytes bytes of that codec, never half a character.
QString keepClerkText(const QString& text, int maxBytes, QStringList* refused);
// What a field keeps of the text typed into it when the text goes into a
// file of the codec of that name (a shared settings file): every character
// that does not come back as it is taken out, in typed order into *refused.
QString keepInCodec(const QString& text, const QByteArray& codec, QStringList* refused);
// The text in the clerk-text codec, cut (never half a double-byte
// character) or filled with blanks to exactly bytes bytes.
QByteArray encodeClerkTextFixed(const QString& text, int bytes);

} // namespace kaldor
