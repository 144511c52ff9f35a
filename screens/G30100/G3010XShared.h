// What the files of the vehicle information input share among themselves.
#pragma once

#include "VehicleRecords.h"

#include <QString>

namespace g3010x {

// The error status of the search libraries for data that is not set up.
inline constexpr int kErrorNotSetUp = 1000;

// Letters, digits, "-" and "@": the characters of values that become
// parts of file names (frame models, serials, catalogue codes, VINs).
inline constexpr char kCodePattern[] = "[A-Za-z0-9@-]*";
// The feature symbols of a vehicle.
inline constexpr int kFeatureCount = 23;

// The text cut or padded with blanks to the width.
inline QString padTo(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// True when the two model records agree in every field a candidate list
// compares.
inline bool sameRecord(const QEM_ShakataJohoRec& a, const QEM_ShakataJohoRec& b)
{
    return a.catalogCode == b.catalogCode && a.designationNo == b.designationNo && a.modelCode == b.modelCode
           && a.productionFrom == b.productionFrom && a.productionTo == b.productionTo && a.frameModel == b.frameModel
           && a.frameCode == b.frameCode && a.extraCode == b.extraCode && a.codes10 == b.codes10
           && a.featureSymbols == b.featureSymbols;
}

} // namespace g3010x
