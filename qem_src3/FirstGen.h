// qem_src3, first generation: the part-number file of the first-generation
// catalogues, the part lines made from it, and the part-list table of an
// exploded diagram built from those lines.
//
//   ordinal  export
//   11       QEM_GetHinbanList
//   68       QEM_HinbanKensaku
//   72       QEM_ListHinban
//   73       QEM_LoadHinbanData
//
// Files read:
//   "F035" part-number file (HNB<cat>.DAT), 125-byte records, index on the
//          part-name code (0-5): 6-9 group mark, 10-21 part number, 22-23
//          code, 24-29 start "yyyyMM", 30-35 end (blank = open), 36-39
//          field 6, 40-45 field 7, 46-49 and 50-53 switch-over keys, 54-73
//          field 10, 74-118 field 11, 119 order mark, 120 field 13, 121-124
//          remark number (32-bit, least significant byte first);
//   "F036" remark file (HBK<cat>.DAT), 57-byte records, index on 0-3 (the
//          remark number, least significant byte first): 4 paragraph code,
//          5-6 sequence, 7-56 text;
//   "F037" switch-over file and "FL31" dealer parts file through
//          QEM_GetKirikaeList and QEM_GetBraxiHinbanList (qem_src3.h);
//   "FL41" / "FL42" local parts (LOCALP1.D, LOCALP2.D), 62-byte records,
//          key 0-11 (a part number / catalogue code and group code): 12-23
//          local part number, 24-27 start "yyMM", 28-31 end (blank = open),
//          32-61 local text;
//   the price lines of qem_src4 (QEM_GetPriceList2).
//
// A file that is not set up stores code 1000 in qem_src0's error record
// (QEM_GetHinbanList) or makes the list functions return false with the
// record already read and emptied (remarks, switch-overs); the dealer parts
// and local parts are left out of the table when their files are not set
// up (or, for the local parts, not there). Engine failures and exhausted
// memory are thrown as QEM_Exception with the source name "srch301"
// (part-number file) or "srch303" (part list). Out lists are appended to.
//
// The list functions keep two lists between calls, the remarks and the
// switch-over records of the lines; each call empties them at its start and
// its end. They are not reentrant.
#pragma once

#include "qem_src3.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The ordinals are in qem_src3.h (QEM3_ORD_GetHinbanList ...).

// One part line of the first generation: 224 bytes of which 221 are used,
// Shift-JIS text, blank-padded. The same layout serves as input line of the
// part list and as the line record of a table row that the caller keeps.
struct QEM_SRC3_EXPORT QEM_PartLineRec {
    enum { Bytes = 224, Used = 221 };
    enum Offset {
        GroupCode = 0,     // 6: part-name code that groups the lines of one part name
        GroupMark = 6,     // 4
        Kind = 10,         // 1: "0" ... "9"
        PartNo = 11,       // 12
        Code = 23,         // 2
        Start = 25,        // 6: "yyyyMM"
        End = 31,          // 6: "999999" = open
        Field6 = 37,       // 4
        Field7 = 41,       // 6
        SwitchKey1 = 47,   // 4: blank = none
        SwitchKey2 = 51,   // 4
        Field10 = 55,      // 20
        Field11 = 75,      // 45
        OrderMark = 120,   // 1
        Field13 = 121,     // 1
        RemarkNo = 122,    // 4: 32-bit, least significant byte first; 0 = none
        RemarkText = 126,  // 60
        Quantity = 186,    // 2
        Note = 188,        // 30
        Attributes = 218,  // 3: byte 219 is the level digit
        Level = 219
    };

    // 221 blanks (the three bytes behind them zero).
    QEM_PartLineRec();
    static QEM_PartLineRec fromBytes(const QByteArray& bytes);

    QByteArray bytes(int offset, int length) const;
    QByteArray bytes() const { return QByteArray(data, Bytes); }
    // The bytes cut or blank-filled to length at offset.
    void put(int offset, int length, const QByteArray& bytes);
    // The text in the file codec, cut (never in a double-byte character) or
    // blank-filled to length bytes.
    void putText(int offset, int length, const QString& text);
    QString text(int offset, int length) const;   // decoded, blanks kept

    char kind() const { return data[Kind]; }
    void setKind(char kind) { data[Kind] = kind; }
    int remarkNo() const;
    void setRemarkNo(int number);
    // The level digit; -1 when byte 219 is no digit.
    int level() const;

    char data[Bytes];
};

// The caller's container of part lines.
class QEM_PartLineList {
public:
    QList<QEM_PartLineRec> lines;
};

// One record of the remark file.
struct QEM_SRC3_EXPORT QEM_RemarkRec {
    QEM_RemarkRec();
    QEM_RemarkRec(int number, const QString& paragraph, const QString& sequence, const char* text50);
    QEM_RemarkRec(const QEM_RemarkRec&) = default;
    QEM_RemarkRec& operator=(const QEM_RemarkRec&) = default;

    int number;
    QString paragraph;   // 1 character
    QString sequence;    // 2 characters
    char text[50];       // no terminator
};

// One record of the local-part files "FL41" / "FL42", as stored: 0-11 key,
// 12-23 local part number, 24-27 start "yyMM", 28-31 end (blank = open),
// 32-61 local text.
struct QEM_LocalPartRec {
    enum { Bytes = 62 };
    char data[Bytes];
    QByteArray bytes(int offset, int length) const { return QByteArray(data + offset, length); }
};

// One record of the part-number file: its 14 fields as stored (not
// stripped) and the remark number.
class QEM_SRC3_EXPORT QEM_HinbanListRec {
public:
    QEM_HinbanListRec();
    QEM_HinbanListRec(const QString& hinmeiCode, const QString& groupMark, const QString& hinban,
                      const QString& code, const QString& startYm, const QString& endYm, const QString& field6,
                      const QString& field7, const QString& kirikaeKey1, const QString& kirikaeKey2,
                      const QString& field10, const QString& field11, const QString& orderMark,
                      const QString& field13, int remarkNo);
    QEM_HinbanListRec(const QEM_HinbanListRec&) = default;
    QEM_HinbanListRec& operator=(const QEM_HinbanListRec&) = default;

    // String i (0 ... 13) in the order of the record.
    const QString& at(int i) const { return m_text[i]; }
    const QString& hinmeiCode() const { return m_text[0]; }
    const QString& groupMark() const { return m_text[1]; }
    const QString& hinban() const { return m_text[2]; }
    const QString& code() const { return m_text[3]; }
    const QString& startYm() const { return m_text[4]; }
    const QString& endYm() const { return m_text[5]; }
    const QString& field6() const { return m_text[6]; }
    const QString& field7() const { return m_text[7]; }
    const QString& kirikaeKey1() const { return m_text[8]; }
    const QString& kirikaeKey2() const { return m_text[9]; }
    const QString& field10() const { return m_text[10]; }
    const QString& field11() const { return m_text[11]; }
    const QString& orderMark() const { return m_text[12]; }
    const QString& field13() const { return m_text[13]; }
    int remarkNo() const { return m_remarkNo; }

private:
    QString m_text[14];
    int m_remarkNo = 0;
};

using QEM_HinbanList = QList<QEM_HinbanListRec>;

extern "C" {

// 11: records of "F035" of the catalogue and data-set component.
//   mode 1 (and any mode but 2 and 3): every record of the part-name code
//          (up to six characters; "" = every record of the file);
//   mode 2: those records of the code whose part number (bytes 10-21)
//          equals text (its first 12 characters, blank-padded);
//   mode 3: every record of the file, read in file order, whose start
//          year-month is not below text ("yyyyMM"); the enciphered form
//          (the name ending in "ACD") is read when the file is missing.
// Records are appended to *out. False only when "F035" is not set up
// (code 1000).
QEM_SRC3_EXPORT bool QEM_GetHinbanList(const QString& catalogue, const QString& code, int mode,
                                       const QString& text, QList<QEM_HinbanListRec>* out,
                                       const QString& component);

// 68: part lines of the inputs, in order: an input longer than six
// characters is a part number (one line of kind "4"), any other a part-name
// code (one line of kind "1" per record of the code, with its name; a code
// without records gives one line with the code alone when emptyCodeLine is
// set). quantities[i] ("  " becomes "01") goes with inputs[i]. A non-empty
// orderSwitch other than "0" puts the records with an order mark first.
// Every line carries "130" as its attributes. False when "F035" or the
// part-name file is not set up (lines of earlier inputs stay).
QEM_SRC3_EXPORT bool QEM_HinbanKensaku(const QString& catalogue, const QString& component,
                                       const QString& orderSwitch, QStringList* inputs, QStringList* quantities,
                                       QList<QEM_PartLineRec>* lines, bool emptyCodeLine);

// 72: the part-list table of the part lines of input from startIndex on:
// 13 strings a row appended to rows (row type, two "TRUE"/"FALSE" flags,
// row number, name, quantity, part number, code, validity, text, note,
// extra, number of text lines), and with writeRecords one line record a row
// appended to records.lines. False when the remark or switch-over file that
// the lines need is not set up.
QEM_SRC3_EXPORT bool QEM_ListHinban(
    QStringList& rows, QEM_PartLineList& input, QEM_PartLineList& records,
    const QString& switchOver,       // non-empty: switch-over notes of the lines
    int minLevel,                    // lines of a lower level digit give no part row
    bool writeRecords,               // a line record for every row
    bool byteMode,                   // no local parts, texts measured in Shift-JIS bytes, dealer rows possible
    bool braxiRows,                  // with byteMode: dealer-parts rows after part rows of types "1" and "4"
    bool narrowWrap,                 // rest of a cut name wrapped at 200 (true) or 330
    int passOn,                      // handed to the row builders, used in no text
    bool local42,                    // without byteMode: local parts "FL42" at the start of every group
    bool local41,                    // without byteMode: local parts "FL41" before every part row
    int startIndex,                  // first input line
    const QString& catalogue,        // data-file table; first half of the "FL42" key
    const QString& component,        // data-file table
    const QString& screen,           // "G40400": two-digit year form of local-part periods
    const QString& selection,        // switch-over filter (seven characters) and value of the notes
    const QString& headingExtra,     // extra column of heading rows
    const QString& nameText,         // name of rows of types "2", "5", "7" and of local-part rows
    const QString& nameAfterLocal,   // name of type "4" rows after local-part rows (and of repeated names)
    const QString& braxiName,        // name of type "3" rows
    const QString& type4Text,        // text column of type "4" rows
    const QString& type6Text,        // text column of type "6" rows
    const QString& noSwitchText,     // below the remark when keys exist but no note applies
    const QString& switchCaption1,   // caption of a note of the first switch-over key
    const QString& switchCaption2,   // caption of a note of the second key
    const QString& markedPrice,      // caption of the marked price line
    const QString& singlePrice,      // caption of a single price line
    const QString& firstPrice,       // caption of the first of several price lines
    const QString& furtherPrice);    // caption of each further price line

// 73: the same table again from the line records that QEM_ListHinban wrote
// (stored.lines), one row per record of kinds "1" to "9"; with copyStored
// every stored record is also appended to copies.lines, with writeRecords
// the rows' line records to records.lines. braxiTexts: the dealer-parts
// texts of rows of kinds "3" and "9". unused11, unused12 and unused16 take
// no part.
QEM_SRC3_EXPORT bool QEM_LoadHinbanData(
    QStringList& rows, QEM_PartLineList& stored, QEM_PartLineList& copies, QEM_PartLineList& records,
    const QString& switchOver, bool writeRecords, bool byteMode, bool braxiTexts, bool narrowWrap, int passOn,
    bool unused11, bool unused12, const QString& catalogue, const QString& component, const QString& selection,
    const QString& unused16, const QString& nameText, const QString& nameAfterLocal, const QString& braxiName,
    const QString& type4Text, const QString& type6Text, const QString& noSwitchText,
    const QString& switchCaption1, const QString& switchCaption2, const QString& markedPrice,
    const QString& singlePrice, const QString& firstPrice, const QString& furtherPrice, bool copyStored);

} // extern "C"
