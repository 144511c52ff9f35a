// qem_src4: reference prices and abbreviation meanings.
//
// The viewer binds the exports by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   1        QEM_GetPriceList
//   2        QEM_GetRyakugo
//   5        QEM_GetPriceList2
//
// Price files (all read through the data-file engine and their ".IA" index
// levels, character key of 12 bytes at offset 0, index type 'B'; the files
// are sorted on the part number, as the price file set-up and qem_mkidx
// leave them):
//
//   price kind 1  "F009" KAKAKU.DAT of the domestic data set. Its records
//                 have the layout of KAKAKU.D below (the data of the
//                 domestic catalogue brings no layout of its own).
//   price kind 2  "FL91" KAKAKU.D in the price-files folder, 50 bytes:
//                   0-11  part number (key)
//                  12-19  price
//                  20-29  remark (10 bytes)
//                  30-49  part name (20 bytes)
//   price kind 3  "FL92" PRICE3.D in the price-files folder, 66 bytes:
//                   0-11  part number (key)
//                  12-19  list price
//                  20-27  trade price
//                  28-35  cost price
//                  36-45  remark (10 bytes)
//                  46-65  part name (20 bytes)
//
// Abbreviation file "F006" (RYAKUG<lang>.DAT, index RYAKUG<lang>.IA):
// 125-byte lines, each ended by CR LF:
//     0-19  abbreviation with its leading "*" (the key, blank-padded)
//    20-122 meaning (Shift-JIS, blank-padded)
//   123-124 CR LF
//
// Every look-up whose file is not set up, or whose data or index file is
// missing, stores code 1000 in qem_src0's error record and returns false:
// the callers read the record right after the call and take 1000 as "no
// price" / "no abbreviation data". Any other failure of the data-file engine
// is thrown as QEM_Exception with the source name ".\srch401" (prices) or
// ".\srch402" (abbreviations). Out lists are appended to, never emptied.
#pragma once

#include <QList>
#include <QString>

#define QEM_SRC4_EXPORT __attribute__((visibility("default")))

enum QemSrc4Ordinal {
    QEM4_ORD_GetPriceList = 1,
    QEM4_ORD_GetRyakugo = 2,
    QEM4_ORD_GetPriceList2 = 5
};

// One price of a part number, as the price screens keep it.
struct PriceRow {
    PriceRow() = default;
    PriceRow(QString partNo_, QString listPrice_, QString tradePrice_, QString costPrice_, QString remark_,
             QString partName_)
    {
        set(std::move(partNo_), std::move(listPrice_), std::move(tradePrice_), std::move(costPrice_),
            std::move(remark_), std::move(partName_));
    }
    // All six texts at once.
    void set(QString partNo_, QString listPrice_, QString tradePrice_, QString costPrice_, QString remark_,
             QString partName_)
    {
        partNo = std::move(partNo_);
        listPrice = std::move(listPrice_);
        tradePrice = std::move(tradePrice_);
        costPrice = std::move(costPrice_);
        remark = std::move(remark_);
        partName = std::move(partName_);
    }

    QString partNo;       // part number of the record, 12 characters as stored
    QString listPrice;    // the price of KAKAKU files, the list price of PRICE3.D (as stored)
    QString tradePrice;   // PRICE3.D only; empty otherwise
    QString costPrice;    // PRICE3.D only; empty otherwise
    QString remark;       // the 10 bytes of the remark, one character per byte (Shift-JIS bytes)
    QString partName;     // the 20 bytes of the name, one character per byte (Shift-JIS bytes)
};
using PriceRowList = QList<PriceRow>;

// One price line of a part of the first-generation part list.
struct QEM_PriceRec {
    QEM_PriceRec() = default;
    QEM_PriceRec(QString a, QString b, QString c, QString d, QString e)
        : s1(std::move(a)), s2(std::move(b)), s3(std::move(c)), s4(std::move(d)), s5(std::move(e)) {}

    QString s1;   // part number of the price record (12 characters as stored)
    QString s2;   // price (8 characters as stored)
    QString s3;   // line number of the record among those found: "01", "02", ...
    QString s4;   // "*": the price is the part number's own
    QString s5;   // remark of the price record (decoded, as stored)
};
using QEM_PriceRecList = QList<QEM_PriceRec>;

extern "C" {

// 1: the prices of a part number (without hyphens; blanks around it are
// ignored) from the price file of priceKind (1 domestic F009, 2 KAKAKU.D,
// 3 PRICE3.D; any other kind names no price file: code 1000 and false).
// Every record of the part number is appended to out, in file order; true
// also when none was found. areaVersion ([ENVSET] CDAreaVer, 1 to 4) is
// accepted for the callers' sake: the data-file table already follows the
// area of the settings.
QEM_SRC4_EXPORT bool QEM_GetPriceList(const QString& partNo, int priceKind, QList<PriceRow>& out,
                                      int areaVersion);

// 2: the meaning of an abbreviation. A leading "*" is part of the key as
// given; without it the text is looked up as the abbreviation "*" + text.
// Found: *meaning = the meaning (stripped) and true. Not found: *meaning is
// left as it was and false. No abbreviation file: code 1000 and false.
QEM_SRC4_EXPORT bool QEM_GetRyakugo(const QString& abbreviation, QString* meaning);

// 5: the price lines of a part of the first-generation part list. key is
// the part's group code (6 characters) followed by its part number (12);
// the domestic price file "F009" of the data-set component is searched for
// the part number (the group code does not take part: the price file holds
// one price per part number for all catalogues of the data set, so the
// catalogue code only travels along). Every record found is appended as a
// QEM_PriceRec; true also when none was found.
QEM_SRC4_EXPORT bool QEM_GetPriceList2(const QString& catalogue, const QString& key,
                                       QList<QEM_PriceRec>& out, const QString& component);

} // extern "C"
