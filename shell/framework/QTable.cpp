/*
 * Hands mouse releases and double clicks to QTableWidget first, then emits them with the cell, the
 * button and a contents position that does not depend on scrolling.
 */
#include "QTable.h"

#include <QMouseEvent>
#include <QScrollBar>

QTable::QTable(QWidget* parent) : QTableWidget(parent) {}

QTable::QTable(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}

QPoint QTable::viewportToContents(const QPoint& p) const
{
    return QPoint(p.x() + horizontalOffset(), p.y() + verticalOffset());
}

void QTable::mouseReleaseEvent(QMouseEvent* e)
{
    QTableWidget::mouseReleaseEvent(e);
    const QPoint vp = e->position().toPoint();
    // rowAt and columnAt give -1 beyond the last row or column, so receivers must expect it.
    const int row = rowAt(vp.y());
    const int col = columnAt(vp.x());
    emit clicked(row, col, int(e->button()), viewportToContents(vp));
}

void QTable::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    const QPoint vp = e->position().toPoint();
    emit doubleClicked(rowAt(vp.y()), columnAt(vp.x()), int(e->button()), viewportToContents(vp));
}
