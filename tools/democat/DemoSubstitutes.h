// Substitutes, procurement parts, part colours, the local parts and the
// figure index of the demonstration catalogue, for the parts that
// writeParts put into the part-number files.
//
// Files written (cat = the first five characters of the catalogue code):
//   <area>/DAIHIN.DAT        substitutes "F015" (41-byte records)
//   <area>/CHOHIN.DAT        procurement parts "F016" (43-byte records)
//   <area>/HINCLR.DAT        part colours "F011" (37-byte records)
//   <area>/<code>/FGI<cat>   figure index "F040": the records written with the
//                            diagram data, and one per part of the catalogue
//                            (its part number, part-name code and figure)
//   <qemdata>/Local/LOCALP1.D  local parts "FL41", LOCALP2.D local part sets
//                            "FL42" (62-byte records, two-digit years);
//                            DOZIRO.INI and DOZIRO_EU.INI get [DataFile]
//                            LocalFileDrv pointing at the folder.
//
// The distributors: HanbaiCode 1000 (JP) and 2000 (EU) with the distributor
// number "000" (characters 2 to 4), and the code 99999 of every distributor.
#pragma once

#include "DemoCatalogue.h"

namespace democat {

// After writeParts (it reads the part-number and part-name-code files) and
// writeSettings.
bool writeSubstitutes(const QString& root, const QList<Area>& areas, QString* error);

} // namespace democat
