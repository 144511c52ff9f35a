// Fixed-width export files of a saved result list, in the export folder
// "../HOZON/": a header file "<nnnnn>.NYU" with one 526-byte record of the
// vehicle, and a line file "<nnnnn>.HIN" with one record for every selected
// part or selected dealer-parts entry. No program of the system reads them
// back; the recall screen deletes them together with the saved entry.
//
// Every field is padded with blanks to its width and a longer value is cut
// to it on a character boundary of the encoded bytes; only the quantity
// field of a line keeps the length of the quantity text.
#pragma once

#include "PartNoInfo.h"

#include <QString>

struct SavedVehicleInfo;
namespace kaldor {
class FileGroupReplacement;
}

// The export folder, ".." + "/HOZON/".
QString listExportFolder();

// Writes both export files of a list under a new export number and gives
// the number in *exportNumber. The ".NYU" file is always written, the
// ".HIN" file only when a line was made. parts: the result list's part list;
// vehicle: the values the list saves under the [INF] keys. False, with
// nothing written, when every export number is taken. A file that cannot be
// written raises QEM_Exception (5023 open, 5012 write); with a group of
// files the two are handed to it instead, to land with the saved entry
// (CG501310::setFileGroup), and a failure fails the group.
bool writeListExport(const QEM_PartNoInfoList& parts, const SavedVehicleInfo& vehicle, QString* exportNumber,
                     kaldor::FileGroupReplacement* files = nullptr);
