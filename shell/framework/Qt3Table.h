// The Qt 3 table interface of the list tables on a Qt 6 table.
//
// Table2 and QSpecialTableWidget build on this class: the screens address
// their tables through the names they have always used (numRows, setText,
// setColumnReadOnly, selection ranges, editCell ...), and the two share
// here the Tab walk, the start of typing, the moves after an edit and its
// report. Positions named
// "contents" count from the top-left corner of the whole table (scroll
// offsets added); Qt 6's rowAt/columnAt keep their viewport meaning.
#pragma once

#include "QTable.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QTableWidgetSelectionRange>

class QHeaderView;
class QKeyEvent;

// One rectangular selection of cells: an anchor and the cell it was
// expanded to.
class QTableSelection {
public:
    QTableSelection() = default;
    QTableSelection(int startRow, int startCol, int endRow, int endCol);
    explicit QTableSelection(const QTableWidgetSelectionRange& range);

    void init(int row, int col);
    void expandTo(int row, int col);
    bool isActive() const { return m_active; }
    bool isEmpty() const { return !m_active || m_top < 0; }
    int anchorRow() const { return m_anchorRow; }
    int anchorCol() const { return m_anchorCol; }
    int topRow() const { return m_top; }
    int bottomRow() const { return m_bottom; }
    int leftCol() const { return m_left; }
    int rightCol() const { return m_right; }
    int numRows() const { return m_active ? m_bottom - m_top + 1 : 0; }
    int numCols() const { return m_active ? m_right - m_left + 1 : 0; }
    bool contains(int row, int col) const;
    QTableWidgetSelectionRange range() const { return {m_top, m_left, m_bottom, m_right}; }
    bool operator==(const QTableSelection& o) const;
    bool operator!=(const QTableSelection& o) const { return !(*this == o); }

private:
    bool m_active = false;
    int m_anchorRow = -1, m_anchorCol = -1;
    int m_top = -1, m_left = -1, m_bottom = -1, m_right = -1;
};

class Qt3Table : public QTable {
    Q_OBJECT
public:
    explicit Qt3Table(QWidget* parent = nullptr);
    ~Qt3Table() override;

    using QAbstractItemView::clearSelection;
    using QAbstractItemView::edit;

    // ---- size, cells and labels
    void setNumRows(int rows) { setRowCount(rows); }
    void setNumCols(int cols) { setColumnCount(cols); }
    QString text(int row, int col) const;
    // Writes the text without reporting it as a change of the user (no
    // cellChanged or itemChanged); a cell without item gets a QTableItem.
    virtual void setText(int row, int col, const QString& text);
    void clearCell(int row, int col);
    void clearCellWidget(int row, int col) { removeCellWidget(row, col); }
    void setColumnLabels(const QStringList& labels);
    void setRowLabels(const QStringList& labels);
    // 0 hides the left (top) header; another value shows it that wide (high).
    void setLeftMargin(int margin);
    void setTopMargin(int margin);
    int leftMargin() const;
    int topMargin() const;

    // ---- read-only rules
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setRowReadOnly(int row, bool on);
    bool isRowReadOnly(int row) const { return m_readOnlyRows.contains(row); }
    void setColumnReadOnly(int col, bool on);
    bool isColumnReadOnly(int col) const { return m_readOnlyCols.contains(col); }
    // Qt's editor may open on the cell: nothing read-only, no cell widget,
    // an item that is enabled and not of edit type Never (or no item).
    bool mayEditCell(int row, int col) const;

    // ---- filling many cells
    // While a BulkFill lives, the model's report of each cell set is held
    // back; when it ends, one report of the whole table follows, so that the
    // view and the number fit look at every cell once instead of once per
    // setItem. Rows are neither added nor removed while it lives, and no
    // events are processed (end it first).
    class BulkFill {
    public:
        explicit BulkFill(Qt3Table* table);
        ~BulkFill();
        BulkFill(const BulkFill&) = delete;
        BulkFill& operator=(const BulkFill&) = delete;

    private:
        Qt3Table* m_table;
        bool m_wasBlocked;
    };

    // ---- geometry
    // The width is kept even when it is narrower than the header's minimum
    // section size, which follows the font (Qt would widen the column to
    // it): the minimum is lowered to the width. 0 hides the column's width
    // as Qt does and lowers nothing. A column that holds numbers is never
    // narrower than its widest number (see fitNumbers).
    //
    // A column is never narrower than its heading either: the header's
    // measure of the heading (its font, the style's margins; the widest
    // line), looked at again when the header's font, style or texts change.
    void setColumnWidth(int col, int width);
    // Widens each shown, sized, not stretched column to the heading the
    // table was given.
    void fitHeadings();
    // The width a header section needs to show its text whole, as the
    // header's style lays it out; 0 for a section without text.
    static int headingWidth(const QHeaderView* header, int section);
    void setColumnStretchable(int col, bool on);
    bool isColumnStretchable(int col) const;
    void setRowStretchable(int row, bool on);
    bool isRowStretchable(int row) const;
    void adjustColumn(int col) { resizeColumnToContents(col); }
    void adjustRow(int row) { resizeRowToContents(row); }
    int rowPos(int row) const;
    int columnPos(int col) const;
    int contentsX() const { return horizontalOffset(); }
    int contentsY() const { return verticalOffset(); }
    int visibleWidth() const;
    int visibleHeight() const;
    QPoint contentsToViewport(const QPoint& contentsPos) const;
    // The row (column) at a contents position, -1 when none.
    int contentsRowAt(int y) const { return rowAt(y - verticalOffset()); }
    int contentsColumnAt(int x) const { return columnAt(x - horizontalOffset()); }
    // The cell's rectangle in contents coordinates.
    QRect cellGeometry(int row, int col) const;
    void ensureCellVisible(int row, int col);
    void updateCell(int row, int col);
    // Repaints the cell's area grown by 2 pixels on every side.
    void repaintCellArea(int row, int col);
    // The same for every cell of the row.
    void repaintRowArea(int row);
    void repaintContents();

    // ---- editing with Qt's cell editor
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    int currEditRow() const;
    int currEditCol() const;
    // Opens the editor of the cell: replace true starts with an empty text,
    // otherwise the cell's text is edited with the cursor at its end.
    void editCell(int row, int col, bool replace = false);
    // Closes an open editor, writing its text when accept is true.
    void endEdit(bool accept);

    // ---- selections
    int numSelections() const;
    QTableSelection selection(int n) const;
    int addSelection(const QTableSelection& s);
    void removeSelection(const QTableSelection& s);
    void removeSelection(int n);
    void clearSelection(bool repaint);
    bool isSelected(int row, int col) const;
    bool isRowSelected(int row, bool full = false) const;
    bool isColumnSelected(int col, bool full = false) const;

signals:
    // The user changed the cell's text with the table's own editor (not
    // sent for texts the program writes).
    void valueChanged(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Opens Qt's editor on the cell when the read-only rules allow it; with
    // a key event the key is passed on to the editor. True when it opened.
    bool beginEdit(int row, int col, bool replace, QKeyEvent* key);
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // The editor widget of the cell that is being edited, or null.
    QWidget* openEditor() const;

    // ---- the keys of the list tables
    // The keys on the cells while no editor is open: Tab and Backtab go to
    // the column tabTarget gives, the arrows one cell, Home and End to the
    // first and last row, PageUp and PageDown as pageTarget gives, Return
    // and Enter stay on the cell; any other key goes to cellKey. Every move
    // goes through moveCurrentCell. An empty table takes the keys and does
    // nothing.
    void keyPressEvent(QKeyEvent* event) override;
    // A key that moves nothing: a printable one starts typing (typeIntoCell).
    virtual void cellKey(int row, int col, QKeyEvent* event);
    // Makes the cell current when it is not; event is the key that moved
    // there, null for Tab and Backtab.
    virtual void moveCurrentCell(int row, int col, QKeyEvent* event);
    // The arrows, Home and End pass hidden rows and columns over (off by
    // default: they step on every row and column).
    void setKeysPassHidden(bool on) { m_keysPassHidden = on; }
    // The column Tab (forward) or Backtab reaches from col in the row:
    // read-only columns and disabled items are passed over up to the edge,
    // the move never wraps; col itself at the edge.
    int tabTarget(int row, int col, bool forward) const;
    // The row PageUp (down false) or PageDown reaches from row.
    int pageTarget(int row, bool down) const;
    // A printable key typed on the cell starts its editor when the cell has
    // no item or one edited on typing: a replaceable item (or none) is
    // replaced by the key, another one edited at its end.
    void typeIntoCell(int row, int col, QKeyEvent* event);

    // A confirmed edit (Return) goes on with activateNextCell; Tab and
    // Backtab in the editor end the edit accepted and, unless the row's
    // edge is reached, go on with editorTabbed to the column tabTarget
    // gives. valueChanged reports every edit written.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The move after a confirmed edit: down the column, then to the top of
    // the next column, after the last column back to column 0.
    virtual void activateNextCell();
    // Tab or Backtab in the editor of the row reached column col.
    virtual void editorTabbed(int row, int col);

private:
    // A number cut to "..." reads as nothing: a column whose cell holds a
    // number (running numbers, quantities, amounts; one or more lines of
    // digits with "," or ".") widens until the number shows whole. Hidden,
    // zero-width and stretched columns are left as they are; no column is
    // made narrower. For the cells of a range, each column is looked at
    // once.
    void fitNumbers(int top, int left, int bottom, int right);
    // A column that may be widened for its numbers.
    bool mayFitNumbers(int col) const;
    void fitHeading(int col);
    bool skipOnTab(int row, int col) const;
    bool hiddenLine(int index, bool rows) const;
    // The row (column) an arrow reaches from index by step; index itself
    // when the move would leave the table.
    int arrowTarget(int index, int step, bool rows) const;

    bool m_readOnly = false;
    bool m_keysPassHidden = false;
    QSet<int> m_readOnlyRows;
    QSet<int> m_readOnlyCols;
    // Columns that their heading widened: the width the screen gave and the
    // width the heading took, so that a heading measured again in another
    // font (the window's, once the table is in it) starts from the former.
    QHash<int, QPair<int, int>> m_headingWidened;
    QSet<int> m_zeroWidthCols;   // given the width 0: hidden by the screen
    QPersistentModelIndex m_editIndex;
};
