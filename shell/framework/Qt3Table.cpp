/*
 * Extends the table with anchored selections, columns that widen to their headings and numbers,
 * read-only rules, and its own key movement and cell editing. Changed texts reach fitNumbers
 * through the model's dataChanged, changed headings reach fitHeading through headerDataChanged. A
 * key goes from keyPressEvent either to moveCurrentCell or through cellKey and typeIntoCell to
 * beginEdit. The edit override notes the cell in m_editIndex, on which commitData and endEdit
 * rely, and closeEditor decides which cell becomes current afterwards.
 */
#include "Qt3Table.h"

#include "TableItem.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetricsF>
#include <QtMath>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionHeader>

// ---- QTableSelection ------------------------------------------------------------

QTableSelection::QTableSelection(int startRow, int startCol, int endRow, int endCol)
{
    // init sets the anchor that expandTo measures from, so it must come first. Start (5, 2) and
    // end (3, 4) give rows 3 to 5 and columns 2 to 4.
    init(startRow, startCol);
    expandTo(endRow, endCol);
}

QTableSelection::QTableSelection(const QTableWidgetSelectionRange& r)
    : QTableSelection(r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn())
{
}

// The selection stays inactive, and so contains nothing, until expandTo gives it an end.
void QTableSelection::init(int row, int col)
{
    m_active = false;
    m_anchorRow = m_top = m_bottom = row;
    m_anchorCol = m_left = m_right = col;
}

// Sorting anchor and end keeps top <= bottom and left <= right in whichever direction the
// selection grows. The anchor stays put, so later calls can shrink or flip the range.
void QTableSelection::expandTo(int row, int col)
{
    m_top = qMin(m_anchorRow, row);
    m_bottom = qMax(m_anchorRow, row);
    m_left = qMin(m_anchorCol, col);
    m_right = qMax(m_anchorCol, col);
    m_active = m_anchorRow >= 0 && m_anchorCol >= 0;
}

bool QTableSelection::contains(int row, int col) const
{
    return m_active && row >= m_top && row <= m_bottom && col >= m_left && col <= m_right;
}

// The anchor is left out: rows 5 to 3 and rows 3 to 5 compare equal.
bool QTableSelection::operator==(const QTableSelection& o) const
{
    return m_active == o.m_active && m_top == o.m_top && m_bottom == o.m_bottom && m_left == o.m_left
           && m_right == o.m_right;
}

// ---- Qt3Table -------------------------------------------------------------------

namespace {

// One or more lines of digits, each with "," or "." between them, blanks
// around them; empty lines count for nothing, but one line must hold a
// number.
bool isNumberText(const QString& text)
{
    // "1.250,5" passes; ",5" fails because a separator needs a digit before it on its line, "-5"
    // because of the sign, and blank text because digits stays false.
    bool digits = false;
    bool lineStart = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            lineStart = true;
        } else if (c.isDigit()) {
            digits = true;
            lineStart = false;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !lineStart) {
            continue;
        } else if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    return digits;
}

// The widths of number lines in one font, measured once: a long list holds
// the same running numbers and quantities in every fill. The GUI thread
// only; a font other than the last one measured starts afresh. Never
// destroyed, so that no font outlives the application at the exit.
int numberLineWidth(const QFont& font, const QString& line)
{
    struct Widths {
        QFont font;
        QHash<QString, int> width;
    };
    static auto* measured = new Widths;
    // isCopyOf is a quick test for shared font data that spares the full comparison. The size
    // limit keeps the cache from growing without end.
    if (!(measured->font.isCopyOf(font) || measured->font == font) || measured->width.size() > 8192) {
        measured->font = font;
        measured->width.clear();
    }
    const auto it = measured->width.constFind(line);
    if (it != measured->width.constEnd())
        return it.value();
    // In the fractions of a pixel the text layout lays it out in, rounded
    // up: a line wider than its cell by a fraction is cut to "...".
    const int width = qCeil(QFontMetricsF(font).horizontalAdvance(line));
    measured->width.insert(line, width);
    return width;
}

} // namespace

Qt3Table::Qt3Table(QWidget* parent) : QTable(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The model also emits this while the table's own signals are blocked, as in setText, so the
    // fitting still happens. Blocking the model's signals does stop it, which BulkFill uses.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                fitNumbers(topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column());
            });
    horizontalHeader()->installEventFilter(this);
    connect(model(), &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    for (int col = first; col <= last; ++col)
                        fitHeading(col);
            });
}

bool Qt3Table::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()
        && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        fitHeadings();
    return QTable::eventFilter(watched, event);
}

// The style measures each line as a header section of its own, and the widest counts. Without a
// model or with a blank heading the result is 0, which widens nothing in fitHeading.
int Qt3Table::headingWidth(const QHeaderView* header, int section)
{
    const QAbstractItemModel* m = header ? header->model() : nullptr;
    if (!m)
        return 0;
    const Qt::Orientation orientation = header->orientation();
    const QString text = m->headerData(section, orientation, Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty())
        return 0;
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = section;
    option.orientation = orientation;
    const QVariant own = m->headerData(section, orientation, Qt::FontRole);
    QFont font = header->font();
    if (own.isValid())
        font = qvariant_cast<QFont>(own).resolve(font);
    option.fontMetrics = QFontMetrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        option.text = line;
        widest = qMax(widest, header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width());
    }
    return widest;
}

// Widens a column to its heading and remembers the width it started from. With 50 given and 72
// needed, (50, 72) is stored; if the heading later needs only 60, the width still matches 72, so
// measuring restarts at 50 and gives 60. A width changed otherwise, say to 90, becomes the new
// base.
void Qt3Table::fitHeading(int col)
{
    // Only the headings a screen gave (not the column numbers Qt shows
    // without them).
    if (col < 0 || col >= columnCount() || !horizontalHeaderItem(col) || !mayFitNumbers(col))
        return;
    int base = columnWidth(col);
    const auto widened = m_headingWidened.constFind(col);
    if (widened != m_headingWidened.cend() && widened->second == base)
        base = widened->first;   // its own widening: measured again from the screen's width
    const int width = std::max(base, headingWidth(horizontalHeader(), col));
    // The base class is called because this class's setColumnWidth would drop the m_headingWidened
    // entry and call fitHeading again.
    if (width != columnWidth(col))
        QTable::setColumnWidth(col, width);
    if (width > base)
        m_headingWidened.insert(col, qMakePair(base, width));
    else
        m_headingWidened.remove(col);
}

void Qt3Table::fitHeadings()
{
    for (int col = 0; col < columnCount(); ++col)
        fitHeading(col);
}

// Holds back the model's signals, so that neither fitNumbers nor the view reacts to each cell of a
// long fill. The table must outlive this object.
Qt3Table::BulkFill::BulkFill(Qt3Table* table) : m_table(table), m_wasBlocked(table->model()->blockSignals(true)) {}

Qt3Table::BulkFill::~BulkFill()
{
    QAbstractItemModel* m = m_table->model();
    // A nested BulkFill finds the signals already blocked and leaves them so; only the outermost
    // one announces the fill. Its one dataChanged covers the whole table, but other model signals
    // raised meanwhile are not made up for.
    m->blockSignals(m_wasBlocked);
    if (m_wasBlocked || m_table->rowCount() == 0 || m_table->columnCount() == 0)
        return;
    emit m->dataChanged(m->index(0, 0), m->index(m_table->rowCount() - 1, m_table->columnCount() - 1));
}

// The given width is a new starting point, which the heading and the numbers already present may
// widen at once. Zero or less keeps the column out of all fitting until a positive width is set
// here.
void Qt3Table::setColumnWidth(int col, int width)
{
    QHeaderView* h = horizontalHeader();
    // QHeaderView raises a positive size to its minimum, so a narrower width needs the minimum
    // lowered first. The lower minimum then holds for all columns.
    if (width > 0 && width < h->minimumSectionSize())
        h->setMinimumSectionSize(width);
    if (width > 0)
        m_zeroWidthCols.remove(col);
    else
        m_zeroWidthCols.insert(col);
    m_headingWidened.remove(col);
    QTable::setColumnWidth(col, width);
    if (width > 0)
        fitHeading(col);
    if (width > 0 && rowCount() > 0)
        fitNumbers(0, col, rowCount() - 1, col);
}

// Gate for both heading and number fitting. A stretched column gets its width from the header, not
// from its content.
bool Qt3Table::mayFitNumbers(int col) const
{
    return !isColumnHidden(col) && !m_zeroWidthCols.contains(col) && columnWidth(col) > 0
           && !isColumnStretchable(col);
}

// Widens columns but never narrows them. With a widest line of 40 pixels and a frame of 7, a
// column of 45 becomes 47 and one of 60 stays as it is.
void Qt3Table::fitNumbers(int top, int left, int bottom, int right)
{
    if (top < 0 || left < 0)
        return;
    QFont base;
    int frame = -1; // the text margins on both sides and the grid line
    for (int col = left; col <= right; ++col) {
        // A single cell: most hold no number, so the text comes first.
        if (top != bottom && !mayFitNumbers(col))
            continue;
        int widest = 0;
        // Several rows had their column checked above; a single cell is checked only once its text
        // proves to be a number, and a refusal leaves widest at 0.
        bool checked = top != bottom;
        for (int row = top; row <= bottom; ++row) {
            const QTableWidgetItem* it = item(row, col);
            if (!it)
                continue;
            const QString text = it->text();
            if (!isNumberText(text))
                continue;
            if (!checked) {
                if (!mayFitNumbers(col))
                    break;
                checked = true;
            }
            if (frame < 0) {
                base = font();
                // A style margin of 2 gives 2 * (2 + 1) = 6, or 7 with the grid line.
                frame = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1)
                        + (showGrid() ? 1 : 0);
            }
            // The cell's own text, measured as the style lays it out: the
            // widest line. (A delegate may show the text otherwise, broken
            // to the width it has now.)
            const QVariant own = it->data(Qt::FontRole);
            const QFont f = own.isValid() ? qvariant_cast<QFont>(own).resolve(base) : base;
            if (!text.contains(QLatin1Char('\n')))
                widest = qMax(widest, numberLineWidth(f, text));
            else
                for (const QString& line : text.split(QLatin1Char('\n')))
                    widest = qMax(widest, numberLineWidth(f, line));
        }
        if (widest > 0 && widest + frame > columnWidth(col))
            QTable::setColumnWidth(col, widest + frame);
    }
}

Qt3Table::~Qt3Table() = default;

QString Qt3Table::text(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

// Cells outside the table are ignored. The blocker silences the table's signals, such as
// cellChanged, so filling by program is not reported as a change. An existing item is reused and
// keeps its font and flags.
void Qt3Table::setText(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    const QSignalBlocker blocker(this);
    if (QTableWidgetItem* it = item(row, col))
        it->setText(text);
    else
        setItem(row, col, new QTableItem(this, QTableItem::OnTyping, text));
}

// takeItem hands over ownership, so the item must be deleted here; an empty cell gives null, which
// delete accepts.
void Qt3Table::clearCell(int row, int col)
{
    const QSignalBlocker blocker(this);
    delete takeItem(row, col);
}

// Surplus labels are dropped, and columns beyond the list keep their headings. Each new header
// item makes the model emit headerDataChanged, which fits the column.
void Qt3Table::setColumnLabels(const QStringList& labels)
{
    for (int c = 0; c < labels.size() && c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(labels.at(c)));
}

void Qt3Table::setRowLabels(const QStringList& labels)
{
    for (int r = 0; r < labels.size() && r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(labels.at(r)));
}

void Qt3Table::setLeftMargin(int margin)
{
    QHeaderView* h = verticalHeader();
    h->setVisible(margin > 0);
    if (margin > 0)
        h->setFixedWidth(margin);
}

void Qt3Table::setTopMargin(int margin)
{
    QHeaderView* h = horizontalHeader();
    h->setVisible(margin > 0);
    if (margin > 0)
        h->setFixedHeight(margin);
}

int Qt3Table::leftMargin() const { return verticalHeader()->isVisible() ? verticalHeader()->width() : 0; }
int Qt3Table::topMargin() const { return horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0; }

void Qt3Table::setReadOnly(bool on) { m_readOnly = on; }

void Qt3Table::setRowReadOnly(int row, bool on)
{
    if (on)
        m_readOnlyRows.insert(row);
    else
        m_readOnlyRows.remove(row);
}

void Qt3Table::setColumnReadOnly(int col, bool on)
{
    if (on)
        m_readOnlyCols.insert(col);
    else
        m_readOnlyCols.remove(col);
}

// One refusal is enough. beginEdit and the edit override both ask here, so typing, editCell and
// Qt's own triggers follow the same rules.
bool Qt3Table::mayEditCell(int row, int col) const
{
    if (m_readOnly || isRowReadOnly(row) || isColumnReadOnly(col) || cellWidget(row, col))
        return false;
    const QTableWidgetItem* it = item(row, col);
    if (it && !(it->flags() & Qt::ItemIsEnabled))
        return false;
    return editTypeOf(it) != QTableItem::Never;
}

void Qt3Table::setColumnStretchable(int col, bool on)
{
    if (col >= 0 && col < columnCount())
        horizontalHeader()->setSectionResizeMode(col, on ? QHeaderView::Stretch : QHeaderView::Interactive);
    // fitHeading passes over stretched columns, so the heading is fitted once the mode is back to
    // Interactive.
    if (!on)
        fitHeading(col);
}

bool Qt3Table::isColumnStretchable(int col) const
{
    return col >= 0 && col < columnCount() && horizontalHeader()->sectionResizeMode(col) == QHeaderView::Stretch;
}

void Qt3Table::setRowStretchable(int row, bool on)
{
    if (row >= 0 && row < rowCount())
        verticalHeader()->setSectionResizeMode(row, on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

bool Qt3Table::isRowStretchable(int row) const
{
    return row >= 0 && row < rowCount() && verticalHeader()->sectionResizeMode(row) == QHeaderView::Stretch;
}

// A contents position stays the same while scrolling: with the view scrolled by 150, a row at
// viewport position 50 is at 200.
int Qt3Table::rowPos(int row) const { return rowViewportPosition(row) + verticalOffset(); }
int Qt3Table::columnPos(int col) const { return columnViewportPosition(col) + horizontalOffset(); }
int Qt3Table::visibleWidth() const { return viewport()->width(); }
int Qt3Table::visibleHeight() const { return viewport()->height(); }

QPoint Qt3Table::contentsToViewport(const QPoint& p) const
{
    return QPoint(p.x() - horizontalOffset(), p.y() - verticalOffset());
}

QRect Qt3Table::cellGeometry(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return QRect();
    return QRect(columnPos(col), rowPos(row), columnWidth(col), rowHeight(row));
}

void Qt3Table::ensureCellVisible(int row, int col)
{
    if (row >= 0 && col >= 0 && row < rowCount() && col < columnCount())
        scrollTo(model()->index(row, col));
}

void Qt3Table::updateCell(int row, int col)
{
    if (row >= 0 && col >= 0 && row < rowCount() && col < columnCount())
        viewport()->update(visualRect(model()->index(row, col)));
}

void Qt3Table::repaintCellArea(int row, int col)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    viewport()->update(visualRect(model()->index(row, col)).adjusted(-2, -2, 2, 2));
}

void Qt3Table::repaintRowArea(int row)
{
    for (int c = 0; row >= 0 && c < columnCount(); ++c)
        repaintCellArea(row, c);
}

void Qt3Table::repaintContents() { viewport()->update(); }

// Nothing here clears m_editIndex when an editor closes, so isEditing has to be asked before the
// index means anything.
int Qt3Table::currEditRow() const { return isEditing() && m_editIndex.isValid() ? m_editIndex.row() : -1; }
int Qt3Table::currEditCol() const { return isEditing() && m_editIndex.isValid() ? m_editIndex.column() : -1; }

void Qt3Table::editCell(int row, int col, bool replace)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    if (currentRow() != row || currentColumn() != col)
        setCurrentCell(row, col);
    beginEdit(row, col, replace, nullptr);
}

// commitData needs the open editor, so it comes before closing, and it also emits valueChanged.
// Without accept the typed text is dropped.
void Qt3Table::endEdit(bool accept)
{
    QWidget* editor = openEditor();
    if (!editor)
        return;
    if (accept)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QWidget* Qt3Table::openEditor() const
{
    if (!isEditing() || !m_editIndex.isValid())
        return nullptr;
    // indexWidget also finds the editor that the view opened for the index, not just widgets set
    // for a cell.
    return indexWidget(m_editIndex);
}

// For a cell holding "12" and the key 3, replace leads to "3" and no replace to "123". Without a
// key, replace starts with an empty line edit.
bool Qt3Table::beginEdit(int row, int col, bool replace, QKeyEvent* key)
{
    if (!mayEditCell(row, col))
        return false;
    // An empty cell gets its QTableItem before the editor opens, so the text lands in that item
    // and not in a plain one made by Qt.
    if (!item(row, col)) {
        const QSignalBlocker blocker(this);
        setItem(row, col, new QTableItem(this, QTableItem::OnTyping));
    }
    const QModelIndex index = model()->index(row, col);
    // Qt's edit refuses a trigger that the view has not enabled, so the needed one is set for this
    // call only and the old set restored below.
    const EditTriggers old = editTriggers();
    bool opened;
    if (replace && key) {
        // Qt's own typing start: the editor opens with the typed key
        // replacing the text.
        setEditTriggers(QAbstractItemView::AnyKeyPressed);
        opened = edit(index, QAbstractItemView::AnyKeyPressed, key);
    } else {
        setEditTriggers(QAbstractItemView::AllEditTriggers);
        opened = edit(index, QAbstractItemView::AllEditTriggers, nullptr);
        if (opened) {
            if (auto* le = qobject_cast<QLineEdit*>(openEditor())) {
                if (replace)
                    le->clear();
                // Qt opens a line edit with its text selected; without deselecting, the key sent
                // next would overwrite it.
                le->deselect();
                le->end(false);
                if (key)
                    QApplication::sendEvent(le, key);
            }
        }
    }
    setEditTriggers(old);
    return opened;
}

// Editing that Qt starts itself, as on a double click, passes here too. NoEditTriggers is let
// through because Qt uses it to hand events to the delegate, as for check boxes.
bool Qt3Table::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (index.isValid() && trigger != QAbstractItemView::NoEditTriggers && !mayEditCell(index.row(), index.column()))
        return false;
    const bool opened = QTable::edit(index, trigger, event);
    if (opened)
        m_editIndex = index;
    return opened;
}

int Qt3Table::numSelections() const { return selectedRanges().size(); }

QTableSelection Qt3Table::selection(int n) const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    return n >= 0 && n < ranges.size() ? QTableSelection(ranges.at(n)) : QTableSelection();
}

int Qt3Table::addSelection(const QTableSelection& s)
{
    if (!s.isActive())
        return -1;
    setRangeSelected(s.range(), true);
    return numSelections() - 1;
}

void Qt3Table::removeSelection(const QTableSelection& s)
{
    if (s.isActive())
        setRangeSelected(s.range(), false);
}

void Qt3Table::removeSelection(int n) { removeSelection(selection(n)); }

void Qt3Table::clearSelection(bool repaint)
{
    QAbstractItemView::clearSelection();
    if (repaint)
        viewport()->update();
}

bool Qt3Table::isSelected(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return false;
    return selectionModel()->isSelected(model()->index(row, col));
}

// With full every cell must be selected, otherwise one is enough. The loop leaves at the first
// cell that decides; a table without columns gives false.
bool Qt3Table::isRowSelected(int row, bool full) const
{
    if (row < 0 || row >= rowCount())
        return false;
    for (int c = 0; c < columnCount(); ++c) {
        const bool s = isSelected(row, c);
        if (full && !s)
            return false;
        if (!full && s)
            return true;
    }
    return full && columnCount() > 0;
}

bool Qt3Table::isColumnSelected(int col, bool full) const
{
    if (col < 0 || col >= columnCount())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        const bool s = isSelected(r, col);
        if (full && !s)
            return false;
        if (!full && s)
            return true;
    }
    return full && rowCount() > 0;
}

// ---- the keys of the list tables ----------------------------------------------------------

bool Qt3Table::skipOnTab(int row, int col) const
{
    if (isColumnReadOnly(col))
        return true;
    const QTableWidgetItem* it = item(row, col);
    return it && !(it->flags() & Qt::ItemIsEnabled);
}

// Stays in the row and does not wrap. With four columns and 1 and 2 read-only, Tab goes from 0 to
// 3. The edge column is not tested, so it is reached even when read-only.
int Qt3Table::tabTarget(int row, int col, bool forward) const
{
    const int last = columnCount() - 1;
    if (forward) {
        if (col >= last)
            return col;
        int target = col + 1;
        while (target < last && skipOnTab(row, target))
            ++target;
        return target;
    }
    if (col <= 0)
        return col;
    int target = col - 1;
    while (target > 0 && skipOnTab(row, target))
        --target;
    return target;
}

// Looks one visible height away in contents coordinates. With rows of 20 pixels and 100 visible,
// PageUp from row 10, at 200, looks at 100 and finds row 5.
int Qt3Table::pageTarget(int row, bool down) const
{
    const int lastRow = rowCount() - 1;
    if (!down) {
        int r = contentsRowAt(rowPos(row) - visibleHeight());
        if (r < 0)
            r = 0;
        return r < row ? r : row;
    }
    int r = contentsRowAt(rowPos(row) + visibleHeight());
    if (r < 0 || r > lastRow)
        r = lastRow;
    return r > row ? r : lastRow;
}

// With m_keysPassHidden off, hidden lines count as ordinary ones and the keys can land on them.
bool Qt3Table::hiddenLine(int index, bool rows) const
{
    return m_keysPassHidden && (rows ? isRowHidden(index) : isColumnHidden(index));
}

// With rows 3 and 4 hidden, Down from 2 gives 5; if row 4 is the last, the start row is returned
// and nothing moves.
int Qt3Table::arrowTarget(int index, int step, bool rows) const
{
    const int count = rows ? rowCount() : columnCount();
    int target = index + step;
    while (target >= 0 && target < count && hiddenLine(target, rows))
        target += step;
    return target >= 0 && target < count ? target : index;
}

// QTableWidget's own key handling is not called. Accepting first keeps even unused keys, Enter
// among them, from going on to the parent widget.
void Qt3Table::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (isEditing())
        return;
    if (rowCount() == 0 || columnCount() == 0)
        return;
    // Without a current cell both are -1, and movement starts from row and column 0.
    int row = qMax(0, currentRow());
    int col = qMax(0, currentColumn());
    const int lastRow = rowCount() - 1;
    const bool shift = event->modifiers() & Qt::ShiftModifier;

    switch (event->key()) {
    case Qt::Key_Tab:
        moveCurrentCell(row, tabTarget(row, col, !shift), nullptr);
        return;
    case Qt::Key_Backtab:
        moveCurrentCell(row, tabTarget(row, col, false), nullptr);
        return;
    case Qt::Key_Left:
        col = arrowTarget(col, -1, false);
        break;
    case Qt::Key_Right:
        col = arrowTarget(col, 1, false);
        break;
    case Qt::Key_Up:
        row = arrowTarget(row, -1, true);
        break;
    case Qt::Key_Down:
        row = arrowTarget(row, 1, true);
        break;
    case Qt::Key_Home:
        row = 0;
        // The bound ends the search on the last row when all rows are hidden.
        while (row < lastRow && hiddenLine(row, true))
            ++row;
        break;
    case Qt::Key_End:
        row = lastRow;
        while (row > 0 && hiddenLine(row, true))
            --row;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        row = pageTarget(row, event->key() == Qt::Key_PageDown);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        cellKey(row, col, event);
        return;
    }
    moveCurrentCell(row, col, event);
}

void Qt3Table::cellKey(int row, int col, QKeyEvent* event) { typeIntoCell(row, col, event); }

// The key is not used here. Setting only a changed cell leaves the selection alone when a key at
// the edge moves nothing.
void Qt3Table::moveCurrentCell(int row, int col, QKeyEvent*)
{
    if (row != currentRow() || col != currentColumn())
        setCurrentCell(row, col);
}

// Function keys have no text and control combinations give unprintable characters, so neither
// opens an editor. For an empty cell own is null, which counts as replace.
void Qt3Table::typeIntoCell(int row, int col, QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return;
    QTableWidgetItem* it = item(row, col);
    if (!it || editTypeOf(it) == QTableItem::OnTyping) {
        const auto* own = dynamic_cast<QTableItem*>(it);
        beginEdit(row, col, !own || own->isReplaceable(), event);
    }
}

// The cell is read before the base call, because slots run by the change may close the editor or
// open another. valueChanged follows once the editor's data has been handed over.
void Qt3Table::commitData(QWidget* editor)
{
    const int row = currEditRow();
    const int col = currEditCol();
    QTable::commitData(editor);
    if (row >= 0 && col >= 0)
        emit valueChanged(row, col);
}

// Enter arrives as SubmitModelCache, Tab and Backtab as the next and previous hints. The base
// class gets NoHint instead, so that Qt does not open an editor in a neighbouring cell by itself.
void Qt3Table::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache:
        QTable::closeEditor(editor, QAbstractItemDelegate::NoHint);
        activateNextCell();
        break;
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem: {
        QTable::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const int row = currentRow();
        const int col = currentColumn();
        const int target = tabTarget(row, col, hint == QAbstractItemDelegate::EditNextItem);
        // At the edge of the row the cell stays current and editorTabbed is not called.
        if (target != col)
            editorTabbed(row, target);
        break;
    }
    default:
        QTable::closeEditor(editor, hint);
        break;
    }
}

// Goes down the column, then to the top of the next. In 3 rows and 2 columns, (2, 0) leads to (0,
// 1) and (2, 1) back to (0, 0).
void Qt3Table::activateNextCell()
{
    if (rowCount() == 0 || columnCount() == 0)
        return;
    int row = currentRow() + 1;
    int col = qMax(0, currentColumn());
    if (row >= rowCount()) {
        row = 0;
        ++col;
        if (col >= columnCount())
            col = 0;
    }
    setCurrentCell(row, col);
}

void Qt3Table::editorTabbed(int row, int col) { setCurrentCell(row, col); }
