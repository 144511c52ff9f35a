// qem_src3: dealer-parts-system part list, switch-over list and model-number
// look-ups.
//
// Files read:
//   "F031" model-number file (KPT<cat>.DAT), 9-byte records: 0-5 six-character
//          key (model group code), 6-8 model number;
//   "F037" switch-over file (KRK<cat>.DAT), 68-byte records: 0-3 key, 4 kind,
//          5-7 sub-code, 8-27 first range field (8-14 the selection value,
//          16-27 the lower bound), 28-47 second range field (36-47 the upper
//          bound), 48-67 third field;
//   "FL31" dealer parts file (BRAXI.DAT, qem_dbl2 form), 204-byte records:
//          0-13 part number (primary index BRAXI.IA), 20 record kind ("1" main
//          record, "2", "3", ... continuations), 21-34 secondary key
//          (secondary index: the primary stem with its last character
//          replaced by "S"), 49-68 part name of a main record, ten JIS X 0208
//          characters (handed out in Shift-JIS), 180-186 a seven-digit number.
//
// All exports are C functions (C calling convention) exported by name; the
// importers bind them by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   11       QEM_GetHinbanList        (FirstGen.h)
//   23       QEM_GetKatashikiNo
//   24       QEM_GetKirikaeList
//   34       QEM_GetBraxiHinbanList
//   68       QEM_HinbanKensaku        (FirstGen.h)
//   72       QEM_ListHinban           (FirstGen.h)
//   73       QEM_LoadHinbanData       (FirstGen.h)
//   80       QEM_GetKatashikiNoAll2
//
// The catalogue code and the data-set component are passed to the data-file
// table unchanged (the component "" is "A1"). A file that is not set up
// stores code 1000 in qem_src0's error record and gives false. Engine
// failures and exhausted memory are thrown as QEM_Exception with the source
// name "srch302" (switch-over and model-number look-ups) or "srch303"
// (dealer parts list). No function empties its out list: results are
// appended.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#define QEM_SRC3_EXPORT __attribute__((visibility("default")))

enum QemSrc3Ordinal {
    QEM3_ORD_GetHinbanList = 11,
    QEM3_ORD_GetKatashikiNo = 23,
    QEM3_ORD_GetKirikaeList = 24,
    QEM3_ORD_GetBraxiHinbanList = 34,
    QEM3_ORD_HinbanKensaku = 68,
    QEM3_ORD_ListHinban = 72,
    QEM3_ORD_LoadHinbanData = 73,
    QEM3_ORD_GetKatashikiNoAll2 = 80
};

// One switch-over record, its fields as they stand (blanks kept).
struct QEM_KirikaeRec {
    QEM_KirikaeRec() = default;
    QEM_KirikaeRec(const QString& key, const QString& kind, const QString& subCode, const QString& field1,
                   const QString& field2, const QString& field3)
        : key(key), kind(kind), subCode(subCode), field1(field1), field2(field2), field3(field3)
    {
    }
    QEM_KirikaeRec(const QEM_KirikaeRec&) = default;
    QEM_KirikaeRec& operator=(const QEM_KirikaeRec&) = default;

    QString key;       // switch-over key, 4 characters
    QString kind;      // 1 character
    QString subCode;   // 3 characters
    QString field1;    // first range field, 20 characters
    QString field2;    // second range field, 20 characters
    QString field3;    // third field, 20 characters
};

// One record of the dealer parts file, the name of a main record in Shift-JIS.
struct QEM_BraxiHinbanRec {
    enum { Bytes = 204 };
    char data[Bytes];
    QByteArray bytes() const { return QByteArray(data, Bytes); }
};

// One record of the model-number file.
struct QEM_KptRec {
    enum { Bytes = 9 };
    char data[Bytes];
    QByteArray bytes() const { return QByteArray(data, Bytes); }
};

// A model number (three bytes, no terminator) and the records that carry it.
struct QEM_KatashikiNoGroup {
    char number[3];
    QList<QEM_KptRec> records;
};

using QEM_KirikaeList = QList<QEM_KirikaeRec>;
using QEM_BraxiHinbanList = QList<QEM_BraxiHinbanRec>;
using QEM_KatashikiNoGroupList = QList<QEM_KatashikiNoGroup>;

// Converts pairs two-byte characters at field in place from JIS X 0208 (7-bit
// pairs, or pairs with the high bit set) to Shift-JIS; any other pair (a
// blank pair, a half-width byte) is left as stored.
QEM_SRC3_EXPORT void qemJisToShiftJis(char* field, int pairs);

extern "C" {

// 23: the model numbers (three characters each) that "F031" lists for the
// six-character key, appended to out.
QEM_SRC3_EXPORT bool QEM_GetKatashikiNo(const QString& catalogue, const QString& key, const QString& component,
                                        QStringList& out);

// 80: for every model number (its first three characters), one group in out
// (numbers already there are not added twice), then every group of out, also
// those that were there before, gets the "F031" records that carry its
// number. The groups are appended even when "F031" is not set up.
QEM_SRC3_EXPORT bool QEM_GetKatashikiNoAll2(const QString& catalogue, const QStringList& numbers,
                                            const QString& component, QEM_KatashikiNoGroupList& out);

// 24: the switch-over records of the keys firstKey ... lastKey ("" = to the
// end of the file) whose selection value (7 characters at offset 8), stripped,
// equals filter, stripped.
QEM_SRC3_EXPORT bool QEM_GetKirikaeList(const QString& catalogue, const QString& firstKey,
                                        const QString& lastKey, const QString& filter,
                                        const QString& component, QEM_KirikaeList& out);

// 34: the dealer parts records of a part number through the primary index
// (kind 'A') or the secondary index (any other kind; callers pass 'B').
QEM_SRC3_EXPORT bool QEM_GetBraxiHinbanList(const QString& partNo, int kind, QEM_BraxiHinbanList& out);

} // extern "C"
