// qem_src7: picture-index and exploded-diagram look-ups.
//
// Flat C exports (C calling convention), bound through their ordinals,
// which stay fixed. Every export reports the source name ".\srch701".
//
//   ordinal  export                              data-file id
//   5        QEM_GetEmokujiFigNo                 F032
//   6        QEM_GetEmokujiFigName               F007
//   13       QEM_GetEmokujiImageIndex            the caller's id
//   14       QEM_GetFigNoList                    FL43
//   45       QEM_GetBlockNo                      F081
//   46       QEM_GetBuiImgInfo                   F086
//   47       QEM_HinmeiCode                      F041
//   48       QEM_GetBunkaizuInfo                 F033
//   49       QEM_GetFigNoInfo                    F040
//   50       QEM_DaibunruiName                   F085
//   51       QEM_Buityubunrui                    F082
//   53       QEM_SVGsearch                       F061
//   58       QEM_FigName                         F007
//   59       QEM_GetBunkaizuImg                  F034
//   60       QEM_GetChukiEx                      F013
//   61       QEM_GetChuChuBunCode                F083
//   62       QEM_GetFigHansitalist               F084
//   63       QEM_GetEmokujiFigNameAll            F007
//   67       QEM_GetBunkaizuPos                  the caller's position index
//   76       QEM_GetEmokujiFigNoMeisyoHanshita   F032 F007 F017
//
// The qualifiers are the catalogue code (its first five characters fill
// the file name) and the data-set component, passed to the data-file table
// unchanged. A data file that is not set up stores code 1000 in qem_src0's
// error record and the export returns false (or nothing); other failures
// are thrown as QEM_Exception. A missing data file (engine code 5001) is
// "no data" for QEM_GetFigNoList (code 1000, false) and QEM_HinmeiCode
// (false).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#define QEM_SRC7_EXPORT __attribute__((visibility("default")))

enum QemSrc7Ordinal {
    QEM7_ORD_GetEmokujiFigNo = 5,
    QEM7_ORD_GetEmokujiFigName = 6,
    QEM7_ORD_GetEmokujiImageIndex = 13,
    QEM7_ORD_GetFigNoList = 14,
    QEM7_ORD_GetBlockNo = 45,
    QEM7_ORD_GetBuiImgInfo = 46,
    QEM7_ORD_HinmeiCode = 47,
    QEM7_ORD_GetBunkaizuInfo = 48,
    QEM7_ORD_GetFigNoInfo = 49,
    QEM7_ORD_DaibunruiName = 50,
    QEM7_ORD_Buityubunrui = 51,
    QEM7_ORD_SVGsearch = 53,
    QEM7_ORD_FigName = 58,
    QEM7_ORD_GetBunkaizuImg = 59,
    QEM7_ORD_GetChukiEx = 60,
    QEM7_ORD_GetChuChuBunCode = 61,
    QEM7_ORD_GetFigHansitalist = 62,
    QEM7_ORD_GetEmokujiFigNameAll = 63,
    QEM7_ORD_GetBunkaizuPos = 67,
    QEM7_ORD_GetEmokujiFigNoMeisyoHanshita = 76
};

// A picture-index entry: image key (7), figure number (4), two names.
struct QEM_EmokujiFigRec {
    QString imageKey;
    QString figureNo;
    QString figureName;
    QString figureName2;
};

// A local-part figure record (LOCALP3), its nine fields in record order.
struct QEM_FigNoListRec {
    QEM_FigNoListRec() = default;
    QEM_FigNoListRec(QString a, QString b, QString c, QString d, QString e, QString f, QString g, QString h,
                     QString i)
        : groupKey(std::move(a)), figureNo(std::move(b)), text3(std::move(c)), text4(std::move(d)),
          text5(std::move(e)), text6(std::move(f)), text7(std::move(g)), text8(std::move(h)), text9(std::move(i)) {}
    QString groupKey, figureNo, text3, text4, text5, text6, text7, text8, text9;
};

// A middle class: parent class code, middle-class code, image key.
struct QEM_BuiBunruiRec {
    QString parentCode, middleCode, imageKey;
};

// Raw records, copied as they stand.
struct QEM_BlockNoRec { QByteArray raw; };        // BID, 11 bytes
struct QEM_BuiImgRec { QByteArray raw; };         // BEM index, 15 bytes
struct QEM_FigNameRec { QByteArray raw; };        // FIGMEI, 124 bytes
struct QEM_BunkaizuInfoRec { QByteArray raw; };   // BZI, 37 bytes
struct QEM_FigNoInfoRec { QByteArray raw; };      // FGI, 22 bytes
struct QEM_BunkaizuImgRec { QByteArray raw; };    // INM, 105 bytes

using QEM_EmokujiFigRecList = QList<QEM_EmokujiFigRec>;

extern "C" {

// 76: the picture index of a catalogue in four tab lists (lists points at
// four lists): kind letter = first letter of tabKinds[0 ... 2] for lists
// 0 ... 2, everything else list 3; names from FIGMEI, the second from
// FIGNMR; each list sorted by figure number.
QEM_SRC7_EXPORT bool QEM_GetEmokujiFigNoMeisyoHanshita(const QStringList& tabKinds, const QString& catalogue,
                                                       const QString& component, QList<QEM_EmokujiFigRec>* lists);
// 5: the picture-index entries of one kind letter, without names.
QEM_SRC7_EXPORT bool QEM_GetEmokujiFigNo(const QString& kind, const QString& catalogue, const QString& component,
                                         QList<QEM_EmokujiFigRec>& out);
// 6: the stripped name of a figure ("" when none).
QEM_SRC7_EXPORT bool QEM_GetEmokujiFigName(const QString& figureNo, QString& name);
// 58: the name of a figure as stored.
QEM_SRC7_EXPORT void QEM_FigName(const QString& figureNo, QString& name);
// 63: every figure-name record (the list is emptied first).
QEM_SRC7_EXPORT bool QEM_GetEmokujiFigNameAll(QList<QEM_FigNameRec>& out);
// 13: appends the master and the index file name of a data-file id.
QEM_SRC7_EXPORT bool QEM_GetEmokujiImageIndex(const QString& kind, const QString& catalogue,
                                              const QString& component, QStringList* out);
// 14: local-part figures of a group key (mode 0, one record per figure) or
// of a ten-character key (other modes).
QEM_SRC7_EXPORT bool QEM_GetFigNoList(const QString& key, int mode, QList<QEM_FigNoListRec>& out);
// 45: the block records of a catalogue whose image key is not empty.
QEM_SRC7_EXPORT bool QEM_GetBlockNo(const QString& catalogue, QList<QEM_BlockNoRec>& out);
// 46: the index records of a part-position image.
QEM_SRC7_EXPORT bool QEM_GetBuiImgInfo(const QString& catalogue, const QString& imageKey,
                                       QList<QEM_BuiImgRec>& out);
// 50: the name of a large class (unchanged when none).
QEM_SRC7_EXPORT bool QEM_DaibunruiName(const QString& unused, const QString& classCode, QString& name);
// 51: the middle-class table.
QEM_SRC7_EXPORT bool QEM_Buityubunrui(const QString& catalogue, const QString& unused, const QString& component,
                                      QList<QEM_BuiBunruiRec>& out);
// 61: the sub-middle class code of a class and a compared code ("" when none).
QEM_SRC7_EXPORT void QEM_GetChuChuBunCode(const QString& classCode, const QString& comparedCode,
                                          const QString& catalogue, const QString& component, QString& code);

// 48: the exploded-view records of a figure.
QEM_SRC7_EXPORT bool QEM_GetBunkaizuInfo(const QString& catalogue, const QString& component,
                                         const QString& figureNo, QList<QEM_BunkaizuInfoRec>& out);
// 49: the figure-number records of a 12-character key.
QEM_SRC7_EXPORT bool QEM_GetFigNoInfo(const QString& catalogue, const QString& key, QList<QEM_FigNoInfoRec>& out,
                                      const QString& component);
// 59: the image records of an image number.
QEM_SRC7_EXPORT void QEM_GetBunkaizuImg(int imageNo, const QString& catalogue, const QString& component,
                                        QList<QEM_BunkaizuImgRec>& out);
// 67: position and length of an image in its archive (0 and 0 when none).
QEM_SRC7_EXPORT bool QEM_GetBunkaizuPos(const QString& imageKey, const QString& masterFile,
                                        const QString& indexFile, int* position, int* length);
// 60: the text of a note ("" when none).
QEM_SRC7_EXPORT void QEM_GetChukiEx(const QString& noteKey, QString& text);
// 62: code + image key of every block-copy entry of a section (code1 + code2).
QEM_SRC7_EXPORT void QEM_GetFigHansitalist(const QString& code1, const QString& code2, const QString& catalogue,
                                           const QString& component, QStringList& out);
// 47: true when the part-name code exists in the catalogue.
QEM_SRC7_EXPORT bool QEM_HinmeiCode(const QString& catalogue, const QString& partNameCode,
                                    const QString& component);
// 53: the illustration file name (8 characters) of a figure key, or of the
// first record with firstRecord.
QEM_SRC7_EXPORT void QEM_SVGsearch(const QString& figureKey, QString& fileName, const QString& component,
                                   bool firstRecord);

} // extern "C"
