// The parts of the demonstration catalogue: for every catalogue of both
// areas, the parts drawn in its figures with part numbers, names, periods,
// model groups, switch-overs and options, and the dealer parts file.
//
// Files written (cat = the first five characters of the catalogue code):
//   <area>/HINMEI<lang>.DAT   part names "F008" (66-byte records)
//   <area>/<code>/HCD<cat>    part-name codes and their figures "F041"
//                             (this replaces the short list written with the
//                             diagram data)
//   <area>/<code>/HNB<cat>    part-number file "F035", 122-byte form
//   <area>/<code>/KPT<cat>    model-code table "F031" (in model-code order,
//                             indexed on the model code)
//   <area>/<code>/KRK<cat>    switch-over records "F037"
//   <area>/SIYOPT/OP01.DAT    specification options "F012" of the code OP01
//   <qemdata>/BRAXI/BRAXI.DAT dealer parts file "FL31" in the second engine's
//                             form, with its primary (BRAXI.IA) and secondary
//                             (BRAXI.IS) index; DOZIRO.INI and DOZIRO_EU.INI
//                             get the data set S1 that points at it.
//
// A part-name code is the first five characters of the part numbers of its
// parts, as the diagrams print them ("1104154G10": code "11041").
#pragma once

#include "DemoCatalogue.h"

namespace democat {

bool writeParts(const QString& root, const Area& area, QString* error);
// The dealer parts files of both areas and the S1 data set in the settings
// files (after writeSettings).
bool writeDealerParts(const QString& root, const QList<Area>& areas, QString* error);

} // namespace democat
