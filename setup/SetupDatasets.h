// The catalogue data sets as the data set-up G90200 and the data
// environment G90210 show them: the component codes of each family and
// the fields of a data-set value ("source,target,kind,date").
#pragma once

#include <QString>
#include <QStringList>

namespace SetupDatasets {

// 1 catalogue (A1, A2, B1 ... B9), 2 frame-number data (F1 ... F9),
// 3 accessory and PLOV catalogues (Y1 ... Y3, T1 ... T3), 4 N-KOV data
// (M1 ... M3); empty for any other number.
QStringList componentCodes(int family);

// Field index (0 ... 3) of a value split at ","; a field 0 or 1 of one
// character gets ":" appended ("D" becomes "D:"); "" when the field is
// missing.
QString valueField(const QString& value, int index);

// The key of a component in DOZIRO.INI: "QZ" for the satellite row "衛星".
QString keyOf(const QString& code);

// The satellite row's code, "衛星".
QString satelliteCode();

} // namespace SetupDatasets
