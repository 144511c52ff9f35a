// Production and registration years as the clerk types them: on a domestic
// package a two-digit era year stands for a Western year.
#pragma once

#include <QString>

// The year text as a four-digit year: on the domestic package 1 to 29 are
// years of the present era (1989 to 2017), 30 to 64 years of the era before
// it (1955 to 1989) and 65 to 999 invalid ("ERR"); on the overseas package
// 1 to 999 are invalid. Other numbers stay; 0 or a text that is not a number
// gives "".
QString eraYearToYear(const QString& text, bool domesticPackage);
