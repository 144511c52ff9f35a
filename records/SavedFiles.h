// The file layouts of saved look-ups, shared by the saved-data record
// (CG501310) and the recall screen's access to the saved entries
// (LCG501301):
//   - the vehicle file "<id>_<nn>.swk" (ini form, sections [INF],
//     [Characteristics10], [Characteristics5], [CarCD], [ModelNo]);
//   - the part-number file "<id>_<nn>.hwk" (also the work files Hinban.wk
//     and FW41.csv): one block per QEM_PartNoInfo;
//   - the management file SAVEINF.WRK: 102-byte lines without separators.
#pragma once

#include "PartNoInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SavedVehicleInfo;

namespace savedfiles {

// --- SAVEINF.WRK --------------------------------------------------------------
enum KanriLayout {
    KanriLineBytes = 102,
    KanriIdOffset = 0, KanriIdBytes = 14,
    KanriNumberOffset = 14, KanriNumberBytes = 2,
    KanriExportOffset = 16, KanriExportBytes = 5,
    KanriCatalogOffset = 21, KanriCatalogBytes = 6,
    KanriVinOffset = 27, KanriVinBytes = 17,
    KanriFrameKOffset = 44, KanriFrameKBytes = 7,
    KanriFrameOffset = 51, KanriFrameBytes = 7,
    KanriMemoOffset = 58, KanriMemoBytes = 30,
    KanriDateOffset = 88, KanriDateBytes = 8,
    KanriTimeOffset = 96, KanriTimeBytes = 6
};

QString kanriFileName();   // "SAVEINF.WRK"
// The management file of a save folder: the folder directly followed by
// the file name ("/" put between when the folder does not end in one).
QString kanriPath(const QString& saveDir);
// The complete 102-byte lines of the file in file order; a short last
// line is dropped. *opened (when given) tells whether the file could be
// opened; a missing file gives an empty list.
QList<QByteArray> readKanri(const QString& path, bool* opened = nullptr);
// Replaces the file with exactly these lines through a temporary file in
// the same folder, so that a failed write leaves the old file whole.
enum class WriteResult { Written, NotOpened, NotWritten };
WriteResult writeKanri(const QString& path, const QList<QByteArray>& lines);
// One line: every field left-aligned, padded with blanks and cut to its
// width on a character boundary of the encoded bytes.
QByteArray makeKanriLine(const QString& saveId, const QString& saveNumber, const QString& exportNumber,
                         const SavedVehicleInfo& vehicle, const QString& date, const QString& time);
// Sort key of a line: save id followed by save number (bytes 0 ... 15).
QByteArray kanriKey(const QByteArray& line);
// The memo of a line, stripped: in the set of the clerk's text that its
// entry's vehicle file names (memoCodecOf), in the file codec when that is
// empty (entries written before the set was named, and every entry whose
// set is the file codec's).
QString kanriMemo(const QByteArray& line, const QByteArray& memoCodec);
// A field of a line as text, as stored (not stripped).
QString kanriField(const QByteArray& line, int offset, int bytes);
// The memo of the first of the lines with id and number ("" when there is
// no such line or its memo is blank), as kanriMemo gives it.
QString kanriMemoOf(const QList<QByteArray>& lines, const QString& saveId, const QString& saveNumber,
                    const QByteArray& memoCodec);

// The fields from which file names are built: a save id of 14 digits, a
// save number of 2 digits, an export number of 5 digits or 5 blanks.
bool isSaveId(const QString& s);
bool isSaveNumber(const QString& s);
bool isExportNumber(const QString& s);
// A line whose name fields all pass the tests above.
bool isValidKanriLine(const QByteArray& line);

// --- Vehicle file ----------------------------------------------------------------
struct VehicleLists {
    QStringList* characteristics10;
    QStringList* characteristics5;
    QStringList* carCodes;
    QStringList* modelNumbers;
};
// The memo is the clerk's text: the vehicle file and the entry's
// SAVEINF.WRK line hold it in the clerk-text codec, and when that is not
// the file codec, [INF] names it in the key "MemoCodec" (files without the
// key hold it in the file codec, as every file did before the key).
// The codec the file names: "" for the file codec.
QByteArray memoCodecOf(const QString& vehicleFilePath);
// The bytes of the whole file.
QByteArray vehicleFileBytes(const SavedVehicleInfo& vehicle, const QStringList& characteristics10,
                            const QStringList& characteristics5, const QStringList& carCodes,
                            const QStringList& modelNumbers);
// Writes the whole file; false when it cannot be opened or written.
bool writeVehicleFile(const QString& path, const SavedVehicleInfo& vehicle, const QStringList& characteristics10,
                      const QStringList& characteristics5, const QStringList& carCodes,
                      const QStringList& modelNumbers);
// Reads the file (a missing file reads as empty): the [INF] keys, memo
// (in the codec the file names) replaced by memoOverride when that is not
// empty; the two long and the
// twenty-one short characteristics (lists emptied first); the car codes and
// model numbers appended.
void readVehicleFile(const QString& path, const QString& memoOverride, SavedVehicleInfo* vehicle,
                     const VehicleLists& lists);

// --- Part-number file -----------------------------------------------------------
// The block of one record.
QByteArray encodePartBlock(const QEM_PartNoInfo& info);
// Appends the records of the blocks in data to out; keep sets the keep flag
// of every record. False when the data end inside a block or a count does
// not fit the bytes that remain (the complete blocks before it are kept).
bool decodePartBlocks(const QByteArray& data, bool keep, QEM_PartNoInfoList* out);

} // namespace savedfiles
