// qem_src8: part numbers of the second generation.
//
// The part-number file ("F035", HNB<cat>.DAT) holds 122-byte records indexed
// on the six-character part-name code (offset 0). The records of one code
// come as runs: a main record (kind "1" at offset 36), optionally followed by
// text records (kind "2") and a linked-parts record (kind "3"):
//
//   offset  length  content
//   0       6       part-name code (every kind)
//   6       4       group mark; "ZZZZ" (trimmed) marks a ZZZZ entry
//   10      12      part number
//   22      2       unit quantity
//   24      6       period start "yyyyMM"
//   30      6       period end "yyyyMM"; "999999" or blank = open
//   36      1       record kind
//   kind 1: 37 option code (4), 41 model group code (6), 47 first and 51
//           second switch-over key (4 each, blank = none), 55 ten
//           two-character codes, 75 fifteen three-character codes ("*" at
//           117 = valid for all), 120 order mark, 121 exclusion mark ("0"
//           or blank = not marked / not excluded)
//   kind 2: 37 text kind ("1" first text, else second text), 40 one line of
//           82 bytes
//   kind 3: 37 + 14 t part number t (12), 49 + 14 t its quantity (2), t = 0..3
//
// All exports are C functions (C calling convention) exported by name; the
// importers bind them by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   1        QEM_HinbanKensaku2       part-number information search
//   2        QEM_GetHinbanList2       part-number list of a catalogue
//   3        QEM_HinbanSiborikomi2    narrowing of part-number hits
//   4        QEM_GetKatashikiNoAll3   model-code tables
//   5        QEM_ListHinban2          part list of the result screen (srch803)
//
// A file that is not set up stores code 1000 in qem_src0's error record and
// gives false. Engine failures and exhausted memory are thrown as
// QEM_Exception with the source name ".\srch801" (search and list) or
// ".\srch802" (narrowing and model-code tables).
#pragma once

#include "PartNoInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#define QEM_SRC8_EXPORT __attribute__((visibility("default")))

class CG501310;   // the saved-data record of the result list (G501310Record.h)

enum QemSrc8Ordinal {
    QEM8_ORD_HinbanKensaku2 = 1,
    QEM8_ORD_GetHinbanList2 = 2,
    QEM8_ORD_HinbanSiborikomi2 = 3,
    QEM8_ORD_GetKatashikiNoAll3 = 4,
    QEM8_ORD_ListHinban2 = 5
};

// One raw record of the part-number file.
struct PartFileRecord {
    enum { Bytes = 122 };
    char data[Bytes];
    QByteArray bytes() const { return QByteArray(data, Bytes); }
};
using PartFileRecordList = QList<PartFileRecord>;

// A model-code prefix (three characters) and the 9-byte records of the
// model-code table ("F031": 0-5 model group code, 6-8 prefix) found under it.
struct ModelCodeTable {
    QString prefix;
    QList<QByteArray> records;
};
using ModelCodeTableList = QList<ModelCodeTable>;

extern "C" {

// 1: part-number information of every input: an input of more than six
// characters is a part number (one entry of kind 2); otherwise a part-name
// code, looked up in "F035" (entries of kind 1; with withDetails an entry of
// kind 0 when the code has no hits). namePart1 / namePart2: catalogue and
// data-set component of "F035". names: one part name per input (with
// withDetails, blank ones are fetched and copied into the entries);
// quantities: one per input ("  " becomes "01"). zzzzOnly without
// withDetails keeps only the ZZZZ entries of a code that has some.
// orderSwitch other than "", "0" (trimmed) puts order-marked entries first.
// Appends to result. False when "F035" or the part-name file is not set up.
QEM_SRC8_EXPORT bool QEM_HinbanKensaku2(const QString& namePart1, const QString& namePart2,
                                        const QString& orderSwitch, QStringList* inputs, QStringList* names,
                                        QStringList* quantities, QEM_PartNoInfoList* result, bool zzzzOnly,
                                        bool withDetails);

// 2: entries of "F035": mode 1 those of partNameCode ("" = the whole file),
// mode 2 the same reduced to the part number partNoOrStart (12 characters,
// blank-padded; the whole result list is filtered), mode 3 a paged
// sequential listing from the start month partNoOrStart ("yyyyMM"): a first
// call with pageSize > 0 either converts everything (*position 0 afterwards)
// or stops before the main record that would pass the page, keeping the raw
// records read in *pageRecords and the file offset in *position; a second
// call with pageSize 0 reads on from *position (> 0) or converts only the
// page already read (*position 0). A code with ZZZZ entries gives only
// those. False only when "F035" is not set up.
QEM_SRC8_EXPORT bool QEM_GetHinbanList2(const QString& namePart1, const QString& partNameCode, int mode,
                                        const QString& partNoOrStart, QEM_PartNoInfoList* result,
                                        const QString& namePart2, bool withDetails, int pageSize, int* position,
                                        PartFileRecordList* pageRecords);

// 3: judges every entry of the part list against the vehicle and writes its
// matchLevel ('3' fits or was not judged, '2' fits partly, '1' does not fit,
// '0' excluded) and switchOverResult ('1' frame-number check passed, '3' a
// general switch-over record exists, '2' no deciding record).
//   catalogue, component    name parts of "F031", "F037" and "F012"
//   selectionValue          7-character selection value of the switch-over records
//   frameNo                 frame number
//   year, month             production year and month
//   vehicleCode3            three-character code of the vehicle
//   vehicleCodeText         code text of the vehicle (from its third character on)
//   optionKey               option key of the vehicle
//   skipBoundary            "1" skips the boundary and options tests
//   modelCodes              the vehicle's model codes
//   optionCodes             four-character codes of the vehicle's option values
//   unused                  not read
//   zzzzRuleOff             1: the ZZZZ rule is off
//   comparePeriods          1: compare the periods of switched-over entries last
// The result is always false, whatever happened; callers do not test it.
QEM_SRC8_EXPORT bool QEM_HinbanSiborikomi2(QEM_PartNoInfoList* parts, const QString& catalogue,
                                           const QString& component, const QString& selectionValue,
                                           const QString& frameNo, const QString& year, const QString& month,
                                           const QString& vehicleCode3, const QString& vehicleCodeText,
                                           const QString& optionKey, const QString& skipBoundary,
                                           QStringList* modelCodes, QStringList* optionCodes, char unused,
                                           char zzzzRuleOff, char comparePeriods);

// 4: for the first three characters of every model code (blank-padded, each
// prefix once), the "F031" records under that prefix; a prefix with records
// becomes one table appended to tables. False when "F031" is not set up.
QEM_SRC8_EXPORT bool QEM_GetKatashikiNoAll3(const QString& namePart1, QStringList* modelCodes,
                                            const QString& namePart2, ModelCodeTableList* tables);

// 5 (srch803.cpp): the rows of the result-list table for record's part
// list, 14 texts a row appended to rows: part rows with switch-over notes
// ("F037" of setKey and namePart2) and substitute lines, local ("FL41") or
// dealer ("FL31") alternatives, local part sets ("FL42", inserted into the
// part list as entries of kind 4, or one of kind 6), "no part" and separator
// rows. Look-up results stay in the entries, so a second call does not
// search again. The listing stops before the next entry once 3,000 part rows
// exist; record->listTruncated() then says that entries were left out.
// False when a side file is not set up (code 1000).
QEM_SRC8_EXPORT bool QEM_ListHinban2(QStringList* rows, CG501310* record, const QString& switchOver, int threshold,
                                     bool braxiMode, bool readBraxi, bool unused7, bool insertSets, bool readLocal,
                                     const QString& setKey, const QString& namePart2, const QString& selection,
                                     const QString& noPartLabel, const QString& localLabel,
                                     const QString& directLocalLabel, const QString& braxiLabel,
                                     const QString& directText, const QString& kind3Text, const QString& unused19,
                                     const QString& notesHeading, const QString& key1Caption,
                                     const QString& key2Caption, const QString& note1Caption,
                                     const QString& note2Caption, const QString& substituteNoPartLabel,
                                     const QString& substitute01Label, const QString& substitute02FirstLabel,
                                     const QString& substitute02NextLabel, const QString& substitute04Label,
                                     QStringList* serialRanges);

} // extern "C"

// The ranges of frame numbers that the range records of one switch-over key
// leave (each range "start-end", texts compared as they stand): the
// intersections of overlapping records and the ranges of records that
// overlap no other, laid over the full range "0000000" ... "Z999999".
struct FrameRange {
    QString start;
    QString end;
};
QEM_SRC8_EXPORT QList<FrameRange> qemSwitchOverRanges(const QList<FrameRange>& records);
