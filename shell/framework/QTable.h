// The project-wide table type of the screens.
//
// Every list table of a screen form derives from QTable (Table2 and
// QSpecialTableWidget among them), and the screen slots tableClicked(...),
// tableDoubleClicked(...) and tableLineSelection(...) take it. It is a
// QTableWidget that also reports clicks with the mouse button and the
// position in contents coordinates, as the screens expect.
#pragma once

#include <QTableWidget>

class QTable : public QTableWidget {
    Q_OBJECT
public:
    explicit QTable(QWidget* parent = nullptr);
    QTable(int rows, int columns, QWidget* parent = nullptr);

    // True unless the selection mode is NoSelection: such tables leave the
    // selection to the screen (the key catcher and table handler).
    bool hasBuiltInSelection() const { return selectionMode() != QAbstractItemView::NoSelection; }

    // Contents position of a viewport position (the scroll offsets added).
    QPoint viewportToContents(const QPoint& viewportPos) const;
    int numRows() const { return rowCount(); }
    int numCols() const { return columnCount(); }

signals:
    // Row, column, mouse button (Qt::MouseButton value), contents position.
    void clicked(int row, int col, int button, const QPoint& pos);
    void doubleClicked(int row, int col, int button, const QPoint& pos);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
