// The first-generation catalogue, the accessory files and the price files of
// the demonstration catalogue.
//
// Files written (JP = root/kaldor/qemdata/JP/, EU = root/VEDAZUV3/qemdata/EU/):
//   JP/0901F1/HNB0901F     part-number file "F035" in its first-generation
//                          form (125-byte records) of the catalogue 0901F1
//                          (アルファ(初代), 2010-2014; a catalogue folder of its
//                          own, not in the catalogue list SHAMEI), with the
//                          part-name codes and part numbers of the domestic
//                          parts (names from HINMEI02)
//   JP/0901F1/HBK0901F     its remarks "F036" (57-byte records, integer key)
//   JP/0901F1/KRK0901F     its switch-over records "F037"
//   JP/KAKAKU.DAT          domestic price file "F009" (KAKAKU.D's 50-byte
//                          layout) of the domestic part numbers
//   JP/RYAKUG02.DAT, EU/RYAKUG01.DAT
//                          abbreviation files "F006" (125-byte lines)
//   root/kaldor/qemdata/YOUHIN/ALPHA/Youhinlist.csv, dat.csv and the pictures
//                          accessory list "F103", accessory data "F104" and
//                          the picture folder "F111" of the car ALPHA, in
//                          the accessory data set Y1 that DOZIRO.INI gets
//   root/VEDAZUV3/PRICE/PRICE3.D   three-price file "FL92" (66 bytes) of the
//                          overseas part numbers; DOZIRO_EU.INI names the
//                          folder as PriceFileDrv
//   root/VEDAZUV3/PRICE1/KAKAKU.D  the same part numbers in the one-price
//                          form "FL91" (50 bytes), for a PriceFileDrv set to
//                          that folder
// each indexed file with its ".IA" index levels.
#pragma once

#include "DemoCatalogue.h"

namespace democat {

// After writeSettings (it adds to DOZIRO.INI and DOZIRO_EU.INI).
bool writeFirstGenerationData(const QString& root, const QList<Area>& areas, QString* error);

} // namespace democat
