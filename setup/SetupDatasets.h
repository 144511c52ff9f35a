// The catalogue data sets as the data set-up G90200 and the data
// environment G90210 show them: the component codes of each family and
// the fields of a data-set value ("source,target,kind,date").
#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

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

// The destination list of the form reads "国内", "海外"; the screens show
// "海外" first. Swaps the texts of its two items.
void swapDestinationTexts(QListWidget* destinations);

// The pairing of the area list (欧州, 一般地, 北米, 日本) with the
// destination list (海外, 国内): "日本" goes with "国内", every other area
// with "海外". The echo flags stop the selection that one side makes from
// bouncing back through the other; the screens clear the other side's flag
// when the current item of a list changes.
struct ListPairing {
    bool areaEcho = false;
    bool destEcho = false;
    // The area list's selection changed: select the destination of the area.
    void areaSelected(QListWidget* areas, QListWidget* destinations);
    // The destination list's selection changed: select 日本 or 欧州.
    void destinationSelected(QListWidget* areas, QListWidget* destinations);
};

} // namespace SetupDatasets
