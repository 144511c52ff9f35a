// qem_yohn: accessory picture lists and the order memo of the accessory
// screens.
//
// The viewer binds the exports by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   1        QEM_GetImageList
//   2        QEM_MakePrintData
//   3        QEM_DeleteImageList
//
// The library links none of the system's libraries: it carries its own copy
// of the CSV reader and reports failures by its results alone (it does not
// use the error record of the other search libraries). All three are C
// functions (C calling convention).
#pragma once

#include <QString>
#include <QtGlobal>

#define QEM_YOHN_EXPORT __attribute__((visibility("default")))

enum QemYohnOrdinal {
    QEMY_ORD_GetImageList = 1,
    QEMY_ORD_MakePrintData = 2,
    QEMY_ORD_DeleteImageList = 3
};

// One accessory of the picture list: one entry per row of the accessory list
// (Youhinlist.csv, "F103"), joined with the accessory data (dat.csv, "F104").
struct QEM_ImageListEntry {
    // [0] column 2 of the accessory list row (single-item flag "1" / "0")
    // [1] column 0 (picture number)
    // [2] column 1 (accessory name)
    // [3] [4] [5] columns 8, 9 and 10 of the accessory data row whose column 0
    //     equals [1] and whose column 3 equals [0] (the first such row); null
    //     strings when there is none
    // [6] the picture path: "" when column 3 is empty, otherwise the picture
    //     folder followed by the file name that column 3 names
    QString text[7];

    QString& operator[](int i) { return text[i]; }
    const QString& operator[](int i) const { return text[i]; }
};

// One line of the order memo: 142 bytes of 8-bit text in the file codec;
// each field is filled to its width or ends with a zero byte.
struct QEM_PrintDataRow {
    char lineNo[6];      // "No"
    char partNo[16];     // "注文品番"
    char partName[44];   // "注文品名"
    char code[12];       // "追工"
    char price[8];       // "価格"
    char quantity[6];    // "数量"
    char remarks[50];    // "備考"
};
static_assert(sizeof(QEM_PrintDataRow) == 142, "the order line is 142 bytes");

extern "C" {

// 1: reads the accessory data file (first, indexed on column 0) and the
// accessory list (second) with quoted fields, and hands out one entry per row
// of the accessory list, in file order. *entries receives the array (null
// when the accessory list has no rows or is missing); the result is the
// number of entries. Free the array with QEM_DeleteImageList.
//
// The picture name is the last component of column 3 (behind its last "\"
// or "/"); a column 3 without any "\" gives no name (the entry then holds
// the picture folder alone), and so does a last component that is no safe
// file name (".", ".."): a picture reference never leaves the picture folder.
QEM_YOHN_EXPORT int QEM_GetImageList(const QString& dataFile, const QString& listFile, const QString& pictureFolder,
                                     QEM_ImageListEntry** entries);

// 3: frees an array of QEM_GetImageList; null is ignored.
QEM_YOHN_EXPORT void QEM_DeleteImageList(QEM_ImageListEntry* entries);

// 2: writes the order memo "../TEMP/G70900.PRN" for the print program:
// the encoding line (when the screen or the print language is "02"),
// "printsize=1" (*printerFlag true) or "printsize=2", the head block with
// title, date, the vehicle text and the column heads, and the list block
// with each of the *rowCount rows and a separator line. The file is
// Shift-JIS; each line ends with a single line feed. A "<" that would start
// one of the print program's marks in the vehicle text or a row field is
// written as "＜". True when the file was written; false, and no file left,
// when it cannot be created or written.
QEM_YOHN_EXPORT bool QEM_MakePrintData(const QString& screenLanguage, const QString& printLanguage,
                                       const QString& vehicle, const bool* printerFlag, const quint32* rowCount,
                                       const QEM_PrintDataRow* rows);

} // extern "C"
