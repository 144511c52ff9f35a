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

// The number of head lines L of the grade columns: the integer in column
// 0 of row n - g - 1 (0 without grades or without that row).
int headLines(const CCSVReader& tag, int gradeCount);
// The rows that can hold head cells, rows 1 ... n - g - 1. A head has at
// most one line per such row: a larger L is damaged data.
int headRows(const CCSVReader& tag, int gradeCount);

// The tooltip texts of the grade columns: the head cells of tag.csv laid
// into a grid of L lines x g columns, then read down each column. Cells
// that fall outside the grid are dropped; L is bounded by headRows.
QStringList gradeHeadTips(const CCSVReader& tag, int gradeCount, int lines);

} // namespace accessoryparts
