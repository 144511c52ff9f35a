// The pieces of the accessory part-number list G70500 that stand apart
// from its table: the grade heads of tag.csv and the price of an order
// line.
#pragma once

#include <QString>
#include <QStringList>

class CCSVReader;

namespace accessoryparts {

// The grade rows of tag.csv: the rows whose column 0 equals the key in
// column 0 of the last row.
struct GradeRows {
    QString key;
    QStringList names;   // column 3 of every grade row, in file order
};
GradeRows gradeRows(const CCSVReader& tag);

// The tooltip texts of the grade columns: the head cells of tag.csv laid
// into a grid of L lines x g columns (L from column 0 of row n - g - 1),
// then read down each column. Cells that fall outside the grid are
// dropped; lines is set to L.
QStringList gradeHeadTips(const CCSVReader& tag, int gradeCount, int* lines = nullptr);

// The price of an order line: the last nine digits grouped by commas,
// leading zeros and commas dropped ("12500" -> "12,500", "" -> "0").
QString orderPrice(const QString& price);
// False for a price of more than nine digits, which an order line cannot
// carry (leading zeros do not count).
bool priceFits(const QString& price);

} // namespace accessoryparts
