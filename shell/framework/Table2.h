// Table2: the table class of every list form of the catalogue viewer.
//
// On top of Qt's table it marks the current row with a red dotted frame
// over the whole row (the current line), paints a row as selected exactly
// when its SpecialTableHandler has it selected, navigates with its own keys
// (Tab and Backtab skip read-only columns and never wrap, Return and Enter
// stay on the cell, a printable key starts editing), starts nothing on a
// double click, and counts its selected rows.
//
// The frame is painted by a transparent overlay widget above the cells and
// cell widgets; it is recomputed after every change of the current cell,
// after painting and scrolling, and when the horizontal slider is let go.
#pragma once

#include "Qt3Table.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QStringList>

class CurrentLineFrame;
class SpecialTableHandler;
class QScrollBar;

// Watches the horizontal scroll bar of a Table2: knows while its slider is
// pressed and reports its release.
class Table2EvtFilter : public QObject {
    Q_OBJECT
public:
    Table2EvtFilter();
    bool sliderPressed = false;

signals:
    void horizontalSliderButtonReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Table2 : public Qt3Table {
    Q_OBJECT
public:
    explicit Table2(QWidget* parent = nullptr, const char* name = nullptr);
    ~Table2() override;

    void attachSPTHandler(SpecialTableHandler* handler);
    SpecialTableHandler* sptHandler() const;

    // Draws (true) or removes (false) the current-line frame.
    void setHighlightCurrentLine(bool on);
    bool highlightCurrentLine() const { return m_highlightCurrentLine; }
    // Renews the frame whenever the table scrolls.
    void setRepaintOnScroll(bool on) { m_repaintOnScroll = on; }
    bool repaintOnScroll() const { return m_repaintOnScroll; }
    // The rows covered by all selections of the table; every selection is
    // written to the debug channel.
    int numSelectedRows() const;
    // Places the current-line frame on the row; forced also draws it while
    // the table is scrolled horizontally.
    void paintCurrentLine(int row, bool forced);

    // The row of the frame last placed, -1 before the first.
    int lastLineRow() const { return m_lastLineRow; }
    // The frame on display in the table widget's coordinates; a null
    // rectangle when no frame shows.
    QRect currentLineRect() const;

    // For cell texts broken into lines by bytes: a line still wider than
    // its cell in the cell's font is shown broken further, before the
    // first character that would pass the cell's edge, and its row grows
    // to show every line (from the height the screen gave it, in the same
    // proportion). The cell's text itself stays as it was set. Off by
    // default.
    void setFitLinesToCells(bool on);
    bool fitLinesToCells() const { return m_fitLines; }
    // The text of the cell as it shows: with the further breaks while the
    // lines are fitted, else the cell's text.
    QString shownText(int row, int col) const;
    // A column whose lines the screen broke at a count of characters: while
    // the lines are fitted, a cell whose line of no more characters than
    // that is wider than the cell shows in a smaller size of the table's
    // font (one pixel at a time, to three quarters of the size), so that
    // each such line shows whole; longer lines, or lines that do not fit
    // even so, break further. 0 for none (the default).
    void setColumnLineLength(int col, int characters);
    // Tables that show further columns of this table's rows beside it: each
    // of their rows takes the height of the same row here whenever that
    // changes (the fitting of lines included).
    void shareRowHeights(const QList<Table2*>& others);

public slots:
    void tableContentsMoving(int x, int y);
    void horizontalSliderPressed();
    void horizontalSliderReleased();
    void hscrollChanged(int value);
    void vscrollChanged(int value);
    void detachSPTHandler(QObject* handler = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // In place of a focus rectangle: the current-line frame.
    virtual void paintFocus();

private:
    friend class Table2Delegate;
    void eraseLastLine();
    void schedulePaintFocus();
    void scheduleFitRows();
    void fitRows();
    // The width of the cell's text area.
    int textRoom(int row, int col) const;
    // The cell's font for the column's line length (setColumnLineLength).
    void fitFontToLines(int row, int col);
    // Rows moved by an insertion (count > 0) or removal (count < 0) at first.
    void moveGrownRows(int first, int count);

    QPointer<SpecialTableHandler> m_sptHandler;
    Table2EvtFilter* m_sliderFilter = nullptr;
    bool m_highlightCurrentLine = true;
    int m_lastLineRow = -1;
    bool m_repaintOnScroll = false;
    CurrentLineFrame* m_overlay = nullptr;
    bool m_focusPending = false;
    bool m_fitLines = false;
    bool m_fitPending = false;
    QHash<int, int> m_lineLengths;   // column, characters per line
    // Rows grown for fitted lines: the height the screen gave, the height
    // after growing.
    QHash<int, QPair<int, int>> m_grownRows;
};

// A tooltip over a table: over the columns firstColumn ... firstColumn +
// columnCount - 1 of its first rowCount rows (and over their header
// sections) it shows the text of that column, tips[column - firstColumn].
class ChumonListItem : public QObject {
    Q_OBJECT
public:
    ChumonListItem(QTable* table, const QStringList& tips, int firstColumn, int columnCount, int rowCount);

    // The tip for a point of the table's viewport (header true: a point of
    // the top header); false when there is none.
    bool maybeTip(const QPoint& point, bool header = false);
    // The text and the area (in the coordinates of the widget asked) of the
    // last tip shown.
    QString lastTipText() const { return m_lastText; }
    QRect lastTipRect() const { return m_lastRect; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTable* m_table;
    QStringList m_tips;
    int m_firstColumn;
    int m_columnCount;
    int m_rowCount;
    QString m_lastText;
    QRect m_lastRect;
    QPoint m_globalPos;
    QWidget* m_tipWidget = nullptr;
};
