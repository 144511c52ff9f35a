// Field helpers of the look-ups that go with the call frame of QemLookup.h:
// fixed-width key arguments, record fields as text, little-endian numbers,
// and the reading of a catalogue file that a look-up reads whole.
#pragma once

#include "qem_src0.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace qem {

// Text of a fixed-width 8-bit argument: up to width bytes, ending at the
// first NUL, padded with blanks to width. A null pointer gives blanks.
QEM_SRC0_EXPORT QByteArray fixedArg(const char* text, int width);
// The encoded text cut or padded with blanks to width bytes.
QEM_SRC0_EXPORT QByteArray fixedText(const QString& text, int width);
// A field of a record as text through the file codec, bytes kept.
QEM_SRC0_EXPORT QString fieldText(const unsigned char* record, int offset, int length);
// The same up to the first NUL byte.
QEM_SRC0_EXPORT QString fieldTextToNul(const unsigned char* record, int offset, int length);
QEM_SRC0_EXPORT quint16 le16(const unsigned char* p);
QEM_SRC0_EXPORT quint32 le32(const unsigned char* p);
// JIS X 0208 pairs (7-bit, or with the high bit set) to Shift-JIS in place;
// any other pair stays as stored.
QEM_SRC0_EXPORT void jisToShiftJis(char* field, int pairs);

// Reads a file that a look-up reads whole, in records: the file itself,
// or (acdRule) when it does not exist the file whose name has "ACD" in
// place of its last three characters, whose records are decoded after
// reading.
class QEM_SRC0_EXPORT WholeFile {
public:
    explicit WholeFile(const QString& path, bool acdRule = true);
    bool isOpen() const { return m_open; }
    // The path that was tried last (for the text of an exception).
    const QString& path() const { return m_path; }
    // Reads the next record of length bytes; false at a short read. With
    // zeroFillShort a short last record is zero-filled and returned once.
    bool next(QByteArray* record, int length, bool zeroFillShort = false);
    // Bytes of a short last record that next() did not return.
    int leftOver() const { return m_leftOver; }

private:
    int m_leftOver = 0;
    std::shared_ptr<QFile> m_file;
    bool m_open = false;
    bool m_enciphered = false;
    QString m_path;
};

} // namespace qem
