// qem_src6: substitutes, procurement parts, part colours, the figure index,
// and the where-used lists of part numbers built on them.
//
// Files read (record files in part-number order, index of the same stem
// with ".IA", index type 'B', key type 'c', key at offset 0; Shift-JIS
// texts, blank-padded):
//   "F015" substitute file DAIHIN.DAT, 41-byte records: 0-11 part number,
//          12-16 distributor code ("99999" every distributor), 17-28
//          substitute part number, 29-30 quantity, 31-38 date from which it
//          applies ("yyyyMMdd"), 39-40 kind ("01" one latest substitute,
//          "02" all substitutes together);
//   "F016" procurement file CHOHIN.DAT, 43-byte records: 0-11 part number,
//          12-14 distributor number, 15-26 procurement part number, 27-34
//          start date, 35-42 end date ("yyyyMMdd", blank = open);
//   "F011" part colour file HINCLR.DAT, 37-byte records: 0-11 part number,
//          12-36 colour text;
//   "F040" figure index FGI<cat>.DAT, one per catalogue, 22-byte records:
//          0-11 part number (ten characters and a suffix of two, or ten and
//          two blanks), 12-17 part-name code, 18-21 figure number;
// and, for the where-used lists, the catalogue file "F001" (read whole),
// the part-number file "F035" through qem_src8's QEM_GetHinbanList2 and the
// part names through qem_src2's QEM_GetHinmei.
//
// All exports are C functions (C calling convention) exported by name; the
// importers bind them by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   21       QEM_GetHinmeicodeFromFigkensaku   figure-index records of part numbers
//   77       QEM_Hinbantekiyou                 where a part number is used, today's replacement
//   78       QEM_Hinbanitichan                 part numbers of a part-name code in every catalogue
//   80       QEM_GetDaihinAList                substitutes of a part number
//   81       QEM_GetChohinList                 procurement alternatives of a part number
//   82       QEM_GetDaiColorList               colour texts of a part number
//
// A file that is not set up stores code 1000 in qem_src0's error record and
// gives false. Engine failures, unopenable files and exhausted memory are
// thrown as QEM_Exception with the source name ".\srch601" (the catalogue
// file reader: "..\qem_src1\srch102"). Result lists are appended to.
//
// "Today" and "this month" come from the platform clock (kaldor::today(),
// fixed in tests by KALDOR_TODAY) and are compared as texts with the dates
// of the files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#define QEM_SRC6_EXPORT __attribute__((visibility("default")))

enum QemSrc6Ordinal {
    QEM6_ORD_GetHinmeicodeFromFigkensaku = 21,
    QEM6_ORD_Hinbantekiyou = 77,
    QEM6_ORD_Hinbanitichan = 78,
    QEM6_ORD_GetDaihinAList = 80,
    QEM6_ORD_GetChohinList = 81,
    QEM6_ORD_GetDaiColorList = 82
};

// A substitute record; every field stripped of white space at both ends.
struct QEM_DaihinRec {
    QString partNo;
    QString distributorCode;
    QString substitutePartNo;
    QString quantity;
    QString date;   // yyyyMMdd
    QString kind;   // "01", "02", ...
};

// A procurement record; every field stripped.
struct QEM_ChohinRec {
    QString partNo;
    QString distributorNo;
    QString procurementPartNo;
    QString startDate;   // yyyyMMdd
    QString endDate;     // yyyyMMdd, empty = open
};

// A part colour record; both fields stripped.
struct QEM_DaiColorRec {
    QString partNo;
    QString colour;
};

// A figure-index record, fields as stored.
struct QEM_FigHinmeiRec {
    QString partNo;       // 12 characters
    QString hinmeiCode;   // 6 characters
    QString text;         // left empty by this library
    QString figureNo;     // 4 characters
};

using QEM_DaihinList = QList<QEM_DaihinRec>;
using QEM_ChohinList = QList<QEM_ChohinRec>;
using QEM_DaiColorList = QList<QEM_DaiColorRec>;
using QEM_FigHinmeiList = QList<QEM_FigHinmeiRec>;

// One row of the where-used list of a part number.
struct TekiyouRow {
    QString partNo;              // stripped, left-justified with blanks to 12
    QString hinmeiCode;          // part-name code of the figure-index record
    QString hinmei;              // its part name
    QString catalogCode;         // 6 characters as stored
    QString remarks;             // first remark text, line break, second; stripped
    QString carName;             // 20 characters as stored
    QString fromYm;              // first year-month of use
    QString toYm;                // last year-month of use; empty when still in use
    QString quantity;            // two characters as stored, then the replacement's lines
    QString replacementPartNo;   // today's replacement(s) in display form, one per line
    QString replacementKind;     // the caller's kind text(s), one per line
    QString remarks2;            // second remark text unchanged
};
using TekiyouRowList = QList<TekiyouRow>;

// One row of the part-number list of a part-name code, as display texts.
struct HinbanItiranRow {
    QString hinmeiCodeText;   // the code, then one line per replacement kind text
    QString partNoText;       // part number in display form, then one line per replacement
    QString catalogCode;
    QString carName;
    QString period;           // "yyyyMM-" or "yyyyMM-", line break, " yyyyMM"
    QString quantity;         // two characters, then one line per quantity line
    QString remarks;          // the remark texts, ";" as line breaks
    int lineCount = 1;        // lines of the row
    QString spare1;           // left empty by this library
    QString spare2;           // left empty by this library
};
using HinbanItiranRowList = QList<HinbanItiranRow>;

// The two remark texts of a row of QEM_Hinbanitichan, unchanged.
struct RemarksPair {
    QString remarks1;
    QString remarks2;
};
using RemarksPairList = QList<RemarksPair>;

extern "C" {

// 80: the substitutes of partNo (its first 12 characters) whose distributor
// code, stripped, is distributorCode or "99999". unused is not read.
QEM_SRC6_EXPORT bool QEM_GetDaihinAList(const QString& partNo, const QString& distributorCode, int unused,
                                        QEM_DaihinList& out);

// 81: the procurement alternatives of partNo for the three-character
// distributor number (the record's number, stripped, equal to it). The dates
// are handed back stripped, not tested.
QEM_SRC6_EXPORT bool QEM_GetChohinList(const QString& partNo, const QString& distributorNo, QEM_ChohinList& out);

// 82: the colour texts of partNo.
QEM_SRC6_EXPORT bool QEM_GetDaiColorList(const QString& partNo, QEM_DaiColorList& out);

// 21: the figure-index records of the catalogue between the ten-character
// bases of the lowest and the highest part number (every suffix), taken when
// the table of requested part numbers that QEM_Hinbantekiyou fills holds the
// record's twelve-character part number or its ten-character base with two
// blanks. Bounds shorter than ten characters are filled with blanks; bounds
// that give an empty range give true and nothing.
QEM_SRC6_EXPORT bool QEM_GetHinmeicodeFromFigkensaku(const QString& catalogue, const QString& lowest,
                                                     const QString& highest, const QString& component,
                                                     QEM_FigHinmeiList& out);

// 77: for every part number (rows[k] belongs to partNos[k]; the caller passes
// as many lists as part numbers), the catalogues of the data-set components
// whose text contains "A" or "B" (CD number: the component's first two
// characters; hidden catalogues only with includeHidden) in which it is used,
// one row per entry of the part-number file, with today's replacement:
// a procurement alternative (switchValue "0" or "2") or else the substitutes
// (switchValue "0" or "1"). kindOther, kind01, kind02First, kind02Next label
// the replacement kinds. distributorCode goes to QEM_GetDaihinAList,
// distributorNo to QEM_GetChohinList, passOn is handed on as the former's
// third argument. A substitute or procurement file that is not set up counts
// as no replacement. False when the figure index, the part-number file or
// the part names are not set up (rows appended so far stay).
QEM_SRC6_EXPORT bool QEM_Hinbantekiyou(const QStringList* components, const QStringList* partNos,
                                       const QString& unused, const QString& kindOther, const QString& kind01,
                                       const QString& kind02First, const QString& kind02Next,
                                       const QString& distributorCode, const QString& distributorNo,
                                       const QString& switchValue, int passOn, char includeHidden,
                                       TekiyouRowList* rows);

// 78: every part number of hinmeiCode in every catalogue of each data-set
// component, as display rows (one RemarksPair per row, in the same order),
// with today's replacement as above. Between components the pending events
// of the application are processed, user input excluded; a call made while
// another one runs (from such an event) does nothing and returns false.
// False when the catalogue file is not set up; a catalogue whose
// part-number file is not set up is passed over.
QEM_SRC6_EXPORT bool QEM_Hinbanitichan(const QStringList* components, const QString& hinmeiCode,
                                       const QString& kindOther, const QString& kind01,
                                       const QString& kind02First, const QString& kind02Next,
                                       const QString& distributorCode, const QString& distributorNo,
                                       const QString& switchValue, int passOn, bool includeHidden,
                                       HinbanItiranRowList* rows, RemarksPairList* remarks);

} // extern "C"

namespace qem6 {

// The table of requested part numbers that the figure-index filter reads
// (QEM_Hinbantekiyou fills it): each text's first 12 characters, padded with
// blanks to 12. For tests and for callers of ordinal 21 alone.
QEM_SRC6_EXPORT void setRequestedPartNumbers(const QStringList& partNos);
QEM_SRC6_EXPORT QStringList requestedPartNumbers();

// The part-number display form: longer than ten characters "-" after the
// tenth and after the fifth character, six to ten characters after the
// fifth, shorter ones unchanged (ABCDEFGHIJKL gives ABCDE-FGHIJ-KL).
QEM_SRC6_EXPORT QString displayPartNo(const QString& partNo);

} // namespace qem6
