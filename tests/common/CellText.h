// Whether a table draws a cell's text whole, as the style draws it: each
// line, in the fractional width the text layout gives it, within the cell
// less the grid line and the text margins on both sides (a longer line is
// cut to "...", even when it is longer by a fraction of a pixel).
// Header-only; a test module includes it by path ("../common/CellText.h").
#pragma once

#include <QFontMetricsF>
#include <QStyle>
#include <QTableWidget>

namespace celltext {

inline bool showsWhole(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* it = table->item(row, col);
    if (!it)
        return true;
    const QVariant font = it->data(Qt::FontRole);
    const QFontMetricsF fm(font.isValid() ? font.value<QFont>() : table->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int room = table->columnWidth(col) - (table->showGrid() ? 1 : 0) - 2 * margin;
    for (const QString& line : it->text().split(QLatin1Char('\n')))
        if (fm.horizontalAdvance(line) > room)
            return false;
    return true;
}

} // namespace celltext
