// The order interface files for the dealer ordering programs, written from
// the link-order lines of the common data (order marks, part numbers,
// quantities, texts, group numbers):
//
//   ../WORK/INTFACE.FIL  one 20-character record per line, no line ends:
//       0   1  " " for a line of kind " " or empty, "X" otherwise
//       1  14  the part number (hyphens removed on " " lines), blank-filled
//      15   5  the quantity, blank-filled on the left (its last five characters)
//   ../WORK/INTFACE.RMK  per line the order text blank-filled and cut to 10,
//       then the group number as stored; not written when the dealer set-up
//       file ../SETFIL/SETUP.FIL has "0" at offset 668
//
// Each write replaces the file whole.
#pragma once

#include <QByteArray>
#include <QString>

class CommonData;

namespace orderlink {

QByteArray intfaceRecords(const CommonData& data);
QByteArray remarkRecords(const CommonData& data);

// INTFACE.FIL alone; false when it cannot be written.
bool writeIntfaceFile(const CommonData& data);
// INTFACE.FIL and, unless SETUP.FIL turns it off, INTFACE.RMK.
bool writeLinkFiles(const CommonData& data);

} // namespace orderlink
