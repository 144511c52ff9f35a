// The dealer link files as text: the readers of the files that the dealer
// systems leave for kmain (SYARYO.DAT, RENKEI.FIL) and the builders of the
// files kmain leaves for them (HONYAKU.DAT, INTFACE.FIL, INTFACE.RMK,
// BUPKG.FIL and the export file of a link pattern), all on the link-order
// lines of the common data. No file is touched here: Tasystem reads and
// writes the files.
//
// Widths count characters of the built text (a double-byte character takes
// two bytes once the text is encoded); cuts never split a character.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

class CEnvSettings;

class CommonData;

namespace linkfiles {

// ---- the dealer systems' vehicle files ---------------------------------------

// SYARYO.DAT of the kp58 dealer system: its first line (at most 43 bytes,
// up to the line end), fields by character position. A short line gives
// short or empty fields.
struct Kp58Vehicle {
    bool lookUp = false;   // request flag "1"
    QString modelCode, frameNo, yearMonth, colourCode, trimCode;
};
Kp58Vehicle parseSyaryo(const QByteArray& firstLine);

// RENKEI.FIL of the overseas link system: the record kind, the vehicle
// fields (each stripped) and, unless the kind is "1", the part-name code and
// quantity pairs. Fields that the line does not reach are missing (the
// lists are shorter).
struct OverseasCall {
    QString kind;
    QStringList vehicleFields;   // VIN, model code, frame number, year and month, colour, trim
    QStringList partNameCodes, quantities;
};
OverseasCall parseRenkei(const QString& line);

// The first line of a file's bytes (without CR or LF), at most maxBytes.
QByteArray firstLine(const QByteArray& content, int maxBytes);

// ---- files for the dealer programs -------------------------------------------

// A part number as HONYAKU.DAT writes it (kind " ": hyphens put back at
// the fifth and tenth character).
QString honyakuPartNumber(const QString& partNo, const QString& kind);
// HONYAKU.DAT: one 112-character line per part line.
QString honyakuText(const CommonData& data);

// INTFACE.FIL: one 20-character record per part line; with a request kind,
// its 20-character header record first.
QString intfaceText(const CommonData& data, const QString& requestKind = QString());
// The header record of a request kind ("WEXH ", "A01  ", "I78 ").
QString requestHeader(const QString& requestKind);
// INTFACE.RMK: model code (10) and group key per part line.
QString remarksText(const CommonData& data);

// The group key of the i-th vehicle entry: the result list makes one
// vehicle entry per page, in page order, and keys the part lines of page p
// with p as three digits.
QString vehicleGroupKey(int vehicleIndex);
// The part lines (indexes into the link-order lines) of the i-th vehicle.
QList<int> vehicleLines(const CommonData& data, int vehicleIndex);

// BUPKG.FIL: per vehicle with part lines a 501-byte vehicle record (its
// fields filled to their widths in bytes) and its part records of 501
// characters; today is the date the vehicle records carry.
QString bupkgText(const CommonData& data, const QDate& today);

// ---- the pattern export -------------------------------------------------------

// What the export needs of a link pattern file ([HEADER] and the sections
// "01" ... "19").
// The longest item field the pattern editor takes.
constexpr int kMaxItemLength = 999;

struct Pattern {
    QString dir, fileName, fkbn, token, programName;
    QStringList ids;     // ID of the sections 1 ... 19 ("" where none)
    QList<int> lengths;  // LEN of the sections 1 ... 19 (at most kMaxItemLength)
    bool tokenForm() const { return fkbn == QLatin1String("2"); }
    QString exportPath() const;   // Dir with "\" made "/", then FileName
};
// The export file's text for the link-order lines.
QString patternExportText(const CommonData& data, const Pattern& pattern);

// True for a link pattern name that names a file in the pattern folder and
// nothing else: not empty, no separator, no "..", no drive.
bool isPlainPatternName(const QString& name);
// Reads a pattern file's header and items. The items up to the first one
// without an ID must have lengths the editor takes (0 to kMaxItemLength, a
// number); otherwise false, with the item named in *badItem ("[NN] LEN=x").
bool readPattern(const CEnvSettings& settings, Pattern* pattern, QString* badItem);

// Helpers of the fixed fields: at most n characters (never half a pair),
// blank-filled on the right; the last n characters blank-filled on the left.
QString leftField(const QString& s, int n);
QString rightField(const QString& s, int n);

} // namespace linkfiles
