// QSpecialTableWidget: the table of the feature-symbol list.
//
// It is a table of its own kind (not a Table2: the screen framework tells
// the two apart by class name and gives this one no SpecialTableHandler),
// with the Qt 3 table interface of Qt3Table, its own headers
// (QSpecialTableWidgetHeader) and Qt's cell selections. Its current row is
// marked by a red dotted frame over the row, drawn on the viewport: at once
// when the current cell changes or the table gains the focus, on every
// change of the horizontal scroll position, and 100 ms after the cells were
// painted.
#pragma once

#include "Qt3Table.h"
#include "TableItem.h"

class CurrentLineFrame;
class QPainter;
class QSpecialTableWidgetHeader;
class QTimer;

// A cell item: text that reads as a whole or a decimal number is aligned
// right, any other text left, both vertically centred.
class QSpecialTableItem : public QTableItem {
public:
    QSpecialTableItem(QTable* table, EditType editType, const QString& text = QString());
    int alignment() const override;
    QTableWidgetItem* clone() const override;
};

// One selection range of the table.
class QSpecialTableSelection : public QTableSelection {
public:
    using QTableSelection::QTableSelection;
};

class QSpecialTableWidget : public Qt3Table {
    Q_OBJECT
public:
    // The selection modes of the table (Qt 3 names): Single one cell, Multi
    // any cells, SingleRow one row, MultiRow any rows, NoSelection none.
    enum SelectionMode { Single, Multi, SingleRow, MultiRow, NoSelection };
    enum FocusStyle { FollowStyle, SpreadSheet };

    explicit QSpecialTableWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~QSpecialTableWidget() override;

    using QAbstractItemView::setSelectionMode;
    void setSelectionMode(SelectionMode mode);
    SelectionMode tableSelectionMode() const;
    void setFocusStyle(FocusStyle style) { m_focusStyle = style; }
    FocusStyle focusStyle() const { return m_focusStyle; }

    QSpecialTableWidgetHeader* verticalHeader() const;
    QSpecialTableWidgetHeader* horizontalHeader() const;

    void addSelectionRange(int row1, int col1, int row2, int col2);
    void removeSelectionRange(int row1, int col1, int row2, int col2);

    void setHighlightCurrentLine(bool on);
    bool highlightCurrentLine() const { return m_highlightCurrentLine; }
    // Draws the frame on the row. The painter of the Qt 3 interface is not
    // used for drawing; when one is given it is ended and deleted.
    void drawCurrentLine(QPainter* painter, int row, int col);
    void drawCurrentLine(int row, int col);

    // The frame on display in viewport coordinates; null when none shows.
    QRect currentLineRect() const;
    int lastLineRow() const { return m_lastLineRow; }
    QTimer* cursorTimer() const { return m_cursorTimer; }

public slots:
    void horizontallScroll(int value);
    void setRowLabels(const QStringList& labels) { Qt3Table::setRowLabels(labels); }

signals:
    void currentChanged(int row, int col);
    void pressed(int row, int col, int button, const QPoint& pos);
    void selectionChanged();
    void contextMenuRequested(int row, int col, const QPoint& globalPos);
    void dropped(QDropEvent* event);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Instead of a focus rectangle: the frame 100 ms later.
    virtual void paintFocus();
    // The keys move with Qt's selection command (Shift extends the
    // selection, the row modes select the row) and pass hidden rows and
    // columns over; F2 opens the cell's editor.
    void moveCurrentCell(int row, int col, QKeyEvent* event) override;
    void cellKey(int row, int col, QKeyEvent* event) override;
    // The move after a confirmed edit passes over hidden rows and columns.
    void activateNextCell() override;
    // Tab and Backtab in the editor open the editor of the cell reached.
    void editorTabbed(int row, int col) override;

private slots:
    void delayedCursorRepaint();

private:
    void moveTo(int row, int col, QKeyEvent* event);

    bool m_highlightCurrentLine = true;
    int m_lastLineRow = -1;
    bool m_drawingLine = false;
    QTimer* m_cursorTimer = nullptr;
    CurrentLineFrame* m_frame = nullptr;
    FocusStyle m_focusStyle = FollowStyle;
    int m_pressedRow = -1;
    int m_pressedCol = -1;
};
