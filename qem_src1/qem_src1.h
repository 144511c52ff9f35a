// qem_src1: vehicle and catalogue look-ups, frame numbers, language kinds
// and features.
//
// Flat C exports (C calling convention), bound by the programs through
// their ordinals, which stay fixed:
//
//   ordinal  export                              source   data-file ids
//   1        QEM_GetCatalogList                  srch102  F001
//   17       QEM_GetShakataJoho                  srch101  F002 F003 F004 F001
//   18       QEM_GetJOHOKT                       srch101  F002 (or the caller's files)
//   20       QEM_ShakataCheck                    srch101  F002 F003
//   22       QEM_GetSyamei                       srch101  F001
//   31       QEM_GetFRwwwwww                     srch103  F072
//   33       QEM_GetJOHOKT_SHARYO                srch101  F002
//   40       QEM_GetFrameNoKanriInfo             srch103  F005
//   41       QEM_GetCdNo                         srch101  F001
//   52       QEM_readLngkbnFile                  srch104  F014
//   54       QEM_GetTokuchoNameJoho              srch104  F038
//   55       QEM_GetTokuchoKigoJoho              srch104  F039
//   56       QEM_GetTokucho                      srch104  F038 F039
//   57       QEM_GetErrorStatus                  forward of qem_src0
//   65       QEM_AllCloseHandle                  forward of qem_src0
//   66       QEM_ReloadEnvSettings               forward of qem_src0
//   80       QEM_GetShakataJohoOnlyCatalog       srch101  F002 F003 F004 F001
//   81       QEM_GetJOHONK                       srch101  the caller's files (JOHONK)
//   82       QEM_GetFrameNoKanriInfoForRange     srch103  F005
//
// A look-up whose data file is not set up stores code 1000 in qem_src0's
// error record and returns false (or nothing); the caller reads the record
// with QEM_GetErrorStatus right after the call. Every other failure is
// thrown as QEM_Exception (engine codes 5001 ... 5038, 5035 when memory
// runs out) with the source name ".\srch101" ... ".\srch104".
//
// Fields are the records' fixed-width bytes as text, blanks kept. Result
// lists are appended to, not cleared (QEM_GetShakataJohoOnlyCatalog clears
// its list when a catalogue has more than one model). Fixed-width 8-bit
// arguments are read up to their terminating NUL and padded with blanks.
#pragma once

#include "VehicleRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#define QEM_SRC1_EXPORT __attribute__((visibility("default")))

enum QemSrc1Ordinal {
    QEM1_ORD_GetCatalogList = 1,
    QEM1_ORD_GetShakataJoho = 17,
    QEM1_ORD_GetJOHOKT = 18,
    QEM1_ORD_ShakataCheck = 20,
    QEM1_ORD_GetSyamei = 22,
    QEM1_ORD_GetFRwwwwww = 31,
    QEM1_ORD_GetJOHOKT_SHARYO = 33,
    QEM1_ORD_GetFrameNoKanriInfo = 40,
    QEM1_ORD_GetCdNo = 41,
    QEM1_ORD_readLngkbnFile = 52,
    QEM1_ORD_GetTokuchoNameJoho = 54,
    QEM1_ORD_GetTokuchoKigoJoho = 55,
    QEM1_ORD_GetTokucho = 56,
    QEM1_ORD_GetErrorStatus = 57,
    QEM1_ORD_AllCloseHandle = 65,
    QEM1_ORD_ReloadEnvSettings = 66,
    QEM1_ORD_GetShakataJohoOnlyCatalog = 80,
    QEM1_ORD_GetJOHONK = 81,
    QEM1_ORD_GetFrameNoKanriInfoForRange = 82
};

// One record of the feature-name file (22 bytes: code 2, name 20).
struct QEM_TokuchoNameRec {
    QByteArray raw;
};
// One record of the feature-symbol file (82 bytes: code 2, symbol 10, name 70).
struct QEM_TokuchoKigoRec {
    QByteArray raw;
};
// A feature with its symbols and their names (the two lists in step).
struct TokuchoItem {
    QString code;
    QString name;
    QStringList symbols;
    QStringList symbolNames;
};

extern "C" {

// 1: catalogues. Mode 0 searches the code (six bytes) through the index;
// mode 1 reads the whole file and filters by car name (texts[0], up to 20
// characters, contained in the car name) and CD number; other modes read
// the whole file and filter by CD number. Hidden catalogues only with
// includeHidden. At most 15 CD numbers take part; none keeps nothing
// (mode 1: the name alone decides).
QEM_SRC1_EXPORT bool QEM_GetCatalogList(const char* catalogue, const QStringList& texts,
                                        const QStringList& cdNumbers, bool includeHidden, int mode,
                                        QEM_CatalogRecList& out);
// 22: car name of a catalogue ("" when none).
QEM_SRC1_EXPORT bool QEM_GetSyamei(const QString& catalogue, QString& carName);
// 41: CD number of a catalogue ("" when none); the caller reads the error record.
QEM_SRC1_EXPORT void QEM_GetCdNo(const char* catalogue, QString& cdNo);
// 18: model records between two 20-byte keys, narrowed by catalogue code,
// VIN prefix, engine codes and feature codes. An empty master takes F002.
QEM_SRC1_EXPORT bool QEM_GetJOHOKT(const char* lowerKey, const char* upperKey, const QString& catalogue,
                                   const QString& vinPrefix, const QStringList& engineCodes,
                                   const QStringList& featureCodes, QString masterFile, QString indexFile,
                                   QList<QEM_ShakataJohoRec>& out);
// 81: the model records of a model code in the given files.
QEM_SRC1_EXPORT bool QEM_GetJOHONK(const QString& modelCode, const QString& masterFile,
                                   const QString& indexFile, QList<QEM_ShakataJohoRec>& out);
// 33: the model records of a model code whose vehicle code is the given one.
QEM_SRC1_EXPORT bool QEM_GetJOHOKT_SHARYO(const char* modelCode, const QString& vehicleCode,
                                          QList<QEM_ShakataJohoRec>& out);
// 17: vehicle models by catalogue, VIN prefix or model code ("#" ends a
// prefix, "+" a prefix of the exact remaining text); modelCode is edited in
// place.
QEM_SRC1_EXPORT bool QEM_GetShakataJoho(const QString& catalogue, const QString& vinPrefix, QString& modelCode,
                                        const QStringList& engineCodes, const QStringList& featureCodes,
                                        const QStringList& cdNumbers, QList<QEM_ShakataJohoRec>& out);
// 80: as 17 for a catalogue that has one model; "+" has no meaning.
QEM_SRC1_EXPORT bool QEM_GetShakataJohoOnlyCatalog(const QString& catalogue, const QString& vinPrefix,
                                                   QString& modelCode, const QStringList& engineCodes,
                                                   const QStringList& featureCodes, const QStringList& cdNumbers,
                                                   QList<QEM_ShakataJohoRec>& out);
// 20: true when the catalogue has a model with these engine and feature codes.
QEM_SRC1_EXPORT bool QEM_ShakataCheck(const QString& catalogue, const QStringList& engineCodes,
                                      const QStringList& featureCodes);

// 31: the frame-number records of a serial: modelPart names the file (frame
// model "/" serial head), serialKey its four-byte key, number the serial's
// last digits; component the frame-number data set ("F1" when empty).
QEM_SRC1_EXPORT bool QEM_GetFRwwwwww(const QString& modelPart, const char* serialKey, const QString& number,
                                     const QString& component, QList<CSharyoKata>& out);
// 40: production months of a serial: "yyyyMM" + the line letters, one per group.
QEM_SRC1_EXPORT bool QEM_GetFrameNoKanriInfo(const QString& frameModel, QString serial, QStringList& out);
// 82: serial ranges of a production month: lower start + upper bound.
QEM_SRC1_EXPORT bool QEM_GetFrameNoKanriInfoForRange(const QString& frameModel, const QString& year,
                                                     const QString& month, const QString& letter,
                                                     QStringList& out);

// 52: language code + name of every language-kind record of this kind.
QEM_SRC1_EXPORT void QEM_readLngkbnFile(QStringList& out, int kind);
// 54 / 55: the records of the feature-name / feature-symbol file.
QEM_SRC1_EXPORT bool QEM_GetTokuchoNameJoho(const QString& catalogue, const QString& component,
                                            QList<QEM_TokuchoNameRec>& out);
QEM_SRC1_EXPORT bool QEM_GetTokuchoKigoJoho(const QString& catalogue, const QString& component,
                                            QList<QEM_TokuchoKigoRec>& out);
// 56: the features with their symbols (code "02" joins the symbols of "01").
QEM_SRC1_EXPORT bool QEM_GetTokucho(const QString& catalogue, const QString& component, QList<TokuchoItem>& out);

// 57, 65, 66: forwards of qem_src0's exports of the same names.
QEM_SRC1_EXPORT int QEM_GetErrorStatus(int* detail, QString* source, QString* text);
QEM_SRC1_EXPORT void QEM_AllCloseHandle();
QEM_SRC1_EXPORT void QEM_ReloadEnvSettings();

} // extern "C"
