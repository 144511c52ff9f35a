// What the files of the vehicle information input share among themselves.
#pragma once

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

} // namespace g3010x
