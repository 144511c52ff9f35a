// Whether a table draws a cell's text whole, as the style draws it: each
// line within the cell less the grid line and the text margins on both
// sides (a longer line is cut to "..."). Header-only; a test module
// includes it by path ("../common/CellText.h").
#pragma once

#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>

namespace celltext {

inline bool showsWhole(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* it = table->item(row, col);
    if (!it)
        return true;
    const QVariant font = it->data(Qt::FontRole);
    const QFontMetrics fm(font.isValid() ? font.value<QFont>() : table->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int room = table->columnWidth(col) - (table->showGrid() ? 1 : 0) - 2 * margin;
    for (const QString& line : it->text().split(QLatin1Char('\n')))
        if (fm.horizontalAdvance(line) > room)
            return false;
    return true;
}

} // namespace celltext
