/*
 * Shows a table whose current row is marked by a frame in an overlay instead of a focus rectangle,
 * and whose rows can grow so that long lines fit their cells. Paints, resizes, focus and
 * current-cell changes lead through paintFocus() to paintCurrentLine(), which computes the frame
 * from the scroll position. Changes of data, columns or font lead through scheduleFitRows() to one
 * deferred fitRows() pass, and the delegate draws the same broken text that pass measured. An
 * attached handler takes over the selection. A separate event filter at the end shows tool tips
 * for a range of columns.
 */
#include "Table2.h"

#include "CurrentLineFrame.h"
#include "SpecialTableHandler.h"
#include "TableItem.h"

#include <QApplication>
#include <QDebug>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

// Cells are painted selected exactly when the handler selects their row;
// without a handler the current cell is painted as not selected. No cell
// gets a focus rectangle: the current line marks the current row.
class Table2Delegate : public QStyledItemDelegate {
public:
    explicit Table2Delegate(Table2* table) : QStyledItemDelegate(table), m_table(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        bool selected = opt.state & QStyle::State_Selected;
        if (index.row() == m_table->currentRow() && index.column() == m_table->currentColumn())
            selected = false;
        // The handler's answer replaces both the view's state and the exception for the current
        // cell, so with a handler the current cell is painted selected when its row is.
        if (SpecialTableHandler* h = m_table->m_sptHandler)
            selected = h->isSelected(index.row());
        if (selected)
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call has to come first: it fills in the text and sets the HasDisplay feature
        // tested below.
        QStyledItemDelegate::initStyleOption(option, index);
        // Line feeds as the delegate's own display text has them.
        if (m_table->m_fitLines && (option->features & QStyleOptionViewItem::HasDisplay))
            option->text = m_table->shownText(index.row(), index.column()).replace(QLatin1Char('\n'), QChar::LineSeparator);
    }

private:
    Table2* m_table;
};

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    int n = int(text.size());
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// The line broken where it passes width pixels in the font; blanks at the
// end of a piece do not count, and a piece holds at least one character.
QStringList fitLine(const QString& line, const QFontMetrics& fm, int width)
{
    // The breaks fall between characters, not words, and the pieces joined give the line again.
    // With 10 pixels a character and a width of 35, "ABCDEFG" gives "ABC", "DEF" and "G". Blanks
    // stay on the piece they follow: "ABC  DEF" gives "ABC  " and "DEF".
    QStringList pieces;
    QString rest = line;
    // A surrogate pair counts as one character of length 2, so a break never splits it. The lambda
    // refers to rest and therefore sees it shrink.
    auto charLength = [&rest](int i) {
        return i + 1 < rest.size() && rest.at(i).isHighSurrogate() && rest.at(i + 1).isLowSurrogate() ? 2 : 1;
    };
    while (fm.horizontalAdvance(withoutTrailingBlanks(rest)) > width) {
        int n = charLength(0);
        while (n < rest.size()) {
            const int next = n + charLength(n);
            if (fm.horizontalAdvance(withoutTrailingBlanks(rest.left(next))) > width)
                break;
            n = next;
        }
        // The remaining text is a single character wider than the cell; it is kept whole, since
        // cutting it would leave nothing and the loop would not end.
        if (n >= rest.size())
            break;
        pieces << rest.left(n);
        rest = rest.mid(n);
    }
    pieces << rest;
    return pieces;
}

int lineCount(const QString& text) { return int(text.count(QLatin1Char('\n'))) + 1; }

} // namespace

// ---- Table2EvtFilter ---------------------------------------------------------------

Table2EvtFilter::Table2EvtFilter() : QObject(nullptr) {}

bool Table2EvtFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The filter knows the scroll bar by this name, which the Table2 constructor gives it when it
    // has none.
    if (watched->objectName() == QLatin1String("qt_hbar")) {
        if (event->type() == QEvent::MouseButtonPress) {
            // While this is set, paintFocus() leaves the frame alone. It is cleared before the
            // signal below goes out, so receivers can already paint again. Presses on the bar's
            // arrows and groove count as well as those on the slider.
            sliderPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            sliderPressed = false;
            emit horizontalSliderButtonReleased();
        }
    }
    // The event goes on to the scroll bar, which would not react to the mouse otherwise.
    return false;
}

// ---- Table2 ------------------------------------------------------------------------

Table2::Table2(QWidget* parent, const char* name) : Qt3Table(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setItemDelegate(new Table2Delegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_overlay = new CurrentLineFrame(this, CurrentLineFrame::OnTop);

    QScrollBar* hbar = horizontalScrollBar();
    QScrollBar* vbar = verticalScrollBar();
    if (hbar->objectName().isEmpty())
        hbar->setObjectName(QStringLiteral("qt_hbar"));
    connect(hbar, &QScrollBar::valueChanged, this, [this](int) { tableContentsMoving(contentsX(), contentsY()); });
    connect(vbar, &QScrollBar::valueChanged, this, [this](int) { tableContentsMoving(contentsX(), contentsY()); });
    connect(hbar, &QScrollBar::sliderPressed, this, &Table2::horizontalSliderPressed);
    connect(hbar, &QScrollBar::sliderReleased, this, &Table2::horizontalSliderReleased);
    connect(hbar, &QScrollBar::valueChanged, this, &Table2::hscrollChanged);
    connect(vbar, &QScrollBar::valueChanged, this, &Table2::vscrollChanged);
    // The filter has no parent, so the destructor must delete it. Its signal also covers releases
    // after a click on an arrow or the groove, for which the scroll bar sends no sliderReleased.
    m_sliderFilter = new Table2EvtFilter;
    hbar->installEventFilter(m_sliderFilter);
    connect(m_sliderFilter, &Table2EvtFilter::horizontalSliderButtonReleased, this,
            &Table2::horizontalSliderReleased);
}

Table2::~Table2()
{
    // The model and the header go with the widget's children, after the
    // members: what they report then reaches no slot of this table.
    setFitLinesToCells(false);
    // Drops the connection to the handler's destroyed signal, so a handler that outlives this
    // point no longer calls into the table.
    detachSPTHandler();
    horizontalScrollBar()->removeEventFilter(m_sliderFilter);
    delete m_sliderFilter;
    m_sliderFilter = nullptr;
}

void Table2::attachSPTHandler(SpecialTableHandler* handler)
{
    // The old handler must be disconnected first; otherwise its later destruction would clear the
    // pointer to the new one. The table does not own either of them, and a null handler simply
    // leaves it without one.
    detachSPTHandler();
    m_sptHandler = handler;
    if (handler)
        connect(handler, &QObject::destroyed, this, &Table2::detachSPTHandler);
    viewport()->update();
}

SpecialTableHandler* Table2::sptHandler() const { return m_sptHandler; }

void Table2::detachSPTHandler(QObject*)
{
    if (m_sptHandler)
        disconnect(m_sptHandler, &QObject::destroyed, this, &Table2::detachSPTHandler);
    m_sptHandler = nullptr;
}

void Table2::setHighlightCurrentLine(bool on)
{
    // The flag is set before the frame is touched because paintCurrentLine() returns at once while
    // it is off. For the same reason switching off has to remove the frame here.
    m_highlightCurrentLine = on;
    if (!on)
        m_overlay->setFrame(QRect());
    repaintRowArea(currentRow());
    if (on)
        paintFocus();
}

// Counts the rows of the widget's own selection, not the rows a handler keeps. A range from row 3
// to row 5 has a difference of 2 and adds 3; a row that lies in two ranges is counted for each.
int Table2::numSelectedRows() const
{
    int rows = 0;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    for (const QTableWidgetSelectionRange& r : ranges) {
        const int difference = r.bottomRow() - r.topRow();
        qDebug("selection:%d -> %d = %d", r.bottomRow(), r.topRow(), difference);
        rows += difference + 1;
    }
    return rows;
}

QRect Table2::currentLineRect() const { return m_overlay->frame(); }

// ---- lines fitted to their cells ----------------------------------------------------

void Table2::setFitLinesToCells(bool on)
{
    // Also keeps the connections below from being made twice.
    if (on == m_fitLines)
        return;
    m_fitLines = on;
    QAbstractItemModel* m = model();
    if (on) {
        connect(m, &QAbstractItemModel::dataChanged, this, &Table2::scheduleFitRows);
        // The remembered heights are keyed by row number and must move before the next pass reads
        // them.
        connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            moveGrownRows(first, last - first + 1);
            scheduleFitRows();
        });
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            moveGrownRows(first, -(last - first + 1));
        });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { m_grownRows.clear(); });
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Table2::scheduleFitRows);
        scheduleFitRows();
    } else {
        disconnect(m, nullptr, this, nullptr);
        disconnect(horizontalHeader(), &QHeaderView::sectionResized, this, &Table2::scheduleFitRows);
        // Each entry holds the base height and the height fitRows() set. Only a row that still has
        // the latter is put back; a height set by someone else since then stays.
        for (auto it = m_grownRows.cbegin(); it != m_grownRows.cend(); ++it)
            if (rowHeight(it.key()) == it.value().second)
                setRowHeight(it.key(), it.value().first);
        m_grownRows.clear();
    }
    viewport()->update();
}

QString Table2::shownText(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    if (!it)
        return QString();
    const QString text = it->text();
    if (!m_fitLines || text.isEmpty())
        return text;
    QFont f = font();
    const QVariant own = it->data(Qt::FontRole);
    // Attributes set in the item's own font win and the table's font supplies the rest, so the
    // text is measured in the font it is drawn in.
    if (own.isValid())
        f = qvariant_cast<QFont>(own).resolve(f);
    const int width = textRoom(row, col);
    if (width <= 0)
        return text;
    const QFontMetrics fm(f);
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << fitLine(line, fm, width);
    return lines.join(QLatin1Char('\n'));
}

int Table2::textRoom(int row, int col) const
{
    // The text area of the cell as the style lays it out: its columns (a
    // spanned cell covers several) less the grid line and the text margins.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The deductions come first and the columns are added to them. With a grid, a style margin of
    // 2 and one column of 100 pixels this is -1 - 6 + 100 = 93. Very narrow columns give zero or
    // less, and callers then leave the text unbroken.
    int width = -(showGrid() ? 1 : 0) - 2 * margin;
    for (int c = col; c < col + qMax(1, columnSpan(row, col)) && c < columnCount(); ++c)
        width += columnWidth(c);
    return width;
}

void Table2::setColumnLineLength(int col, int characters)
{
    if (characters > 0)
        m_lineLengths.insert(col, characters);
    else
        m_lineLengths.remove(col);
    scheduleFitRows();
}

void Table2::fitFontToLines(int row, int col)
{
    QTableWidgetItem* it = item(row, col);
    const int length = m_lineLengths.value(col);
    const int room = textRoom(row, col);
    if (!it || length <= 0 || room <= 0)
        return;
    // Blanks that pad a line to its length count: the line keeps its places.
    const QStringList lines = it->text().split(QLatin1Char('\n'));
    // Lines longer than the agreed length do not count: they may break, and must not shrink the
    // font for the others.
    auto fits = [&lines, length, room](const QFont& f) {
        const QFontMetrics fm(f);
        for (const QString& line : lines)
            if (line.size() <= length && fm.horizontalAdvance(line) > room)
                return false;
        return true;
    };
    // The search starts from the table's font, not the item's, so repeated passes do not shrink an
    // already reduced font further.
    const QFont base = font();
    QFont chosen = base;
    if (!fits(base)) {
        // One pixel smaller at a time, to three quarters of the size at most;
        // what does not fit then breaks further.
        int size = QFontInfo(base).pixelSize();
        // Three quarters rounded up: for 13 pixels (39 + 3) / 4 = 10, so 12, 11 and 10 are tried.
        const int smallest = (size * 3 + 3) / 4;
        QFont f = base;
        while (--size >= smallest) {
            f.setPixelSize(size);
            if (fits(f)) {
                chosen = f;
                break;
            }
        }
    }
    const QVariant own = it->data(Qt::FontRole);
    // This is also the case when no smaller size fitted: the item returns to the full size instead
    // of keeping the smallest. A changed font raises dataChanged and so one more pass; that pass
    // finds the font as it should be and writes nothing, which ends the chain.
    if (chosen == base) {
        if (own.isValid())
            it->setData(Qt::FontRole, QVariant());
    } else if (!own.isValid() || qvariant_cast<QFont>(own) != chosen) {
        it->setData(Qt::FontRole, chosen);
    }
}

void Table2::shareRowHeights(const QList<Table2*>& others)
{
    for (Table2* other : others) {
        if (!other || other == this)
            continue;
        QPointer<Table2> target(other);
        // Works in one direction and for later changes only; heights that differ now stay until a
        // row is resized. The comparison stops two tables that share with each other from
        // answering back and forth. With target as the context, the connection ends when that
        // table is destroyed.
        connect(verticalHeader(), &QHeaderView::sectionResized, target, [target](int row, int, int height) {
            if (target && row < target->rowCount() && target->rowHeight(row) != height)
                target->setRowHeight(row, height);
        });
    }
}

void Table2::scheduleFitRows()
{
    // Many changes in a row, such as the filling of a list, end in a single pass once control is
    // back in the event loop.
    if (!m_fitLines || m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, &Table2::fitRows);
}

void Table2::fitRows()
{
    // Cleared before the work, so a change made during the pass can schedule the next one.
    m_fitPending = false;
    if (!m_fitLines)
        return;
    for (int r = 0; r < rowCount(); ++r) {
        const int height = rowHeight(r);
        if (height <= 0 || isRowHidden(r))
            continue;
        int textLines = 1;
        int shownLines = 1;
        for (int c = 0; c < columnCount(); ++c) {
            // The font has to be settled before shownText() measures the line breaks with it.
            if (m_lineLengths.contains(c))
                fitFontToLines(r, c);
            if (const QTableWidgetItem* it = item(r, c)) {
                textLines = qMax(textLines, lineCount(it->text()));
                shownLines = qMax(shownLines, lineCount(shownText(r, c)));
            }
        }
        // A height the screen set since the row grew is the new base.
        const auto grown = m_grownRows.constFind(r);
        // Without the remembered base a grown row would grow again on every pass. A row of 20
        // shown in three lines becomes 60; the next pass sees 60, takes 20 as the base and arrives
        // at 60 again. If the screen has set 30 meanwhile, 30 is the base and the row becomes 90.
        const int base = grown != m_grownRows.cend() && grown->second == height ? grown->first : height;
        if (shownLines > textLines) {
            // The base is taken as room for the text's own lines and scaled to the lines shown,
            // rounded up: base 25 with two lines shown as three gives (75 + 1) / 2 = 38.
            const int wanted = (base * shownLines + textLines - 1) / textLines;
            if (wanted != height)
                setRowHeight(r, wanted);
            m_grownRows.insert(r, qMakePair(base, wanted));
        } else {
            if (base != height)
                setRowHeight(r, base);
            m_grownRows.remove(r);
        }
    }
}

void Table2::moveGrownRows(int first, int count)
{
    // A negative count means rows were removed. With first 3 and count -2 the entries of rows 3
    // and 4 are dropped and row 5 becomes 3; with count 2 row 3 becomes 5. A new hash is filled so
    // that a moved entry cannot overwrite one not yet moved.
    QHash<int, QPair<int, int>> moved;
    for (auto it = m_grownRows.cbegin(); it != m_grownRows.cend(); ++it) {
        if (it.key() < first)
            moved.insert(it.key(), it.value());
        else if (count > 0)
            moved.insert(it.key() + count, it.value());
        else if (it.key() >= first - count)
            moved.insert(it.key() + count, it.value());
    }
    m_grownRows = moved;
}

void Table2::changeEvent(QEvent* event)
{
    Qt3Table::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        scheduleFitRows();
}

void Table2::eraseLastLine()
{
    m_overlay->setFrame(QRect());
    if (m_lastLineRow < 0)
        return;
    // Cell widgets paint themselves, so each one in the row is asked to repaint. m_lastLineRow
    // keeps its value.
    for (int c = 0; c < columnCount(); ++c) {
        if (QWidget* w = cellWidget(m_lastLineRow, c))
            w->update();
    }
}

void Table2::paintCurrentLine(int row, bool forced)
{
    if (!m_highlightCurrentLine || !viewport()->updatesEnabled())
        return;
    m_lastLineRow = row;
    if (row < 0 || row >= rowCount() || columnCount() == 0) {
        m_overlay->setFrame(QRect());
        return;
    }
    if (rowHeight(row) <= 0) {
        // A hidden row cannot carry the frame: the first visible row does.
        m_overlay->setFrame(QRect());
        for (int r = 0; r < rowCount(); ++r) {
            if (rowHeight(r) > 0) {
                // Changing the current cell leads back here through currentChanged() and
                // paintFocus() with the visible row, so this call has nothing more to draw. If
                // every row is hidden, there is no frame.
                setCurrentCell(r, 0);
                break;
            }
        }
        return;
    }

    // Table-widget coordinates: contents -> viewport -> table.
    const QPoint vp = viewport()->pos();
    const int last = columnCount() - 1;
    const int left = columnViewportPosition(0) + vp.x();
    const int top = rowViewportPosition(row) + vp.y();
    const int right = columnViewportPosition(last) + columnWidth(last) + vp.x();
    const int h0 = rowHeight(row) - 1;
    const QPoint first(columnViewportPosition(0) + vp.x(), rowViewportPosition(0) + vp.y());

    // Adding the offset cancels the horizontal scrolling, so the frame stays 3 pixels inside the
    // visible area. Scrolled by 40, column 0 lies at -40 and x is the viewport's left edge plus 3.
    const int x = left + horizontalOffset() + 3;
    const int y = top;
    int width = right - 6;
    if (width > visibleWidth())
        width = visibleWidth() - 6;
    int height = h0;
    const QScrollBar* hbar = horizontalScrollBar();
    const bool hbarShown = hbar->isVisible();
    const int hbarHeight = hbarShown ? hbar->height() : 0;
    // Near the lower edge the frame is shortened so that it closes inside the table. With a row
    // height of 20, h0 is 19. At y 190, visible height 200 and table height 204 without a scroll
    // bar, 203 exceeds 200, the height becomes 20, 210 exceeds 204, and 17 remains. The local
    // height hides the member function, hence this->height().
    if (y + height - 6 > visibleHeight()) {
        height = h0 + 1;
        if (y + height > this->height()) {
            height = h0 - 2;
            update();
        } else if (y + height > this->height() - hbarHeight - 3) {
            height = h0 - 2;
        }
    }

    bool draw = true;
    if (hbarShown) {
        // The overlay covers the whole table including its scroll bars, so a frame that reaches
        // the horizontal bar would be drawn across it.
        const int barTop = hbar->mapTo(this, QPoint(0, 0)).y();
        if (y >= barTop || y + height >= barTop)
            draw = false;
    }
    if (!forced && left < first.x() + horizontalOffset())
        draw = false;
    // The first row's position plus the offset is the viewport's top at any scroll position. A row
    // that starts above it is partly scrolled out and gets no frame: at offset 110 with rows of
    // 20, row 5 starts at -10.
    if (top < first.y() + verticalOffset())
        draw = false;
    m_overlay->setFrame(draw ? QRect(x, y, width, height) : QRect());
}

void Table2::paintFocus()
{
    // The frame stays as it is during an edit or while the horizontal bar is pressed;
    // closeEditor() and horizontalSliderReleased() bring it up to date afterwards.
    if (isEditing() || (m_sliderFilter && m_sliderFilter->sliderPressed))
        return;
    paintCurrentLine(currentRow(), true);
}

void Table2::schedulePaintFocus()
{
    if (m_focusPending)
        return;
    m_focusPending = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared first, so a paint caused by the new frame can schedule again. The timer is bound
        // to the table and does not fire once the table is gone.
        m_focusPending = false;
        paintFocus();
    });
}

void Table2::tableContentsMoving(int, int) {}
void Table2::horizontalSliderPressed() {}

void Table2::horizontalSliderReleased()
{
    eraseLastLine();
    verticalScrollBar()->update();
    paintCurrentLine(currentRow(), true);
}

void Table2::hscrollChanged(int)
{
    if (!m_repaintOnScroll)
        return;
    eraseLastLine();
    paintCurrentLine(currentRow(), true);
}

void Table2::vscrollChanged(int)
{
    // Only removes the frame. The scrolled viewport is painted next, and viewportEvent() then
    // schedules the frame at its new place.
    if (m_repaintOnScroll && m_lastLineRow != -1 && columnCount() > 0)
        eraseLastLine();
}

bool Table2::viewportEvent(QEvent* event)
{
    const bool result = Qt3Table::viewportEvent(event);
    // Every paint of the cells is followed by the frame (outside the paint
    // event: the frame may move the current cell).
    if (event->type() == QEvent::Paint)
        schedulePaintFocus();
    return result;
}

void Table2::resizeEvent(QResizeEvent* event)
{
    Qt3Table::resizeEvent(event);
    // The overlay must keep the size of the whole table, since paintCurrentLine() works in table
    // coordinates.
    m_overlay->setGeometry(rect());
    schedulePaintFocus();
}

void Table2::focusInEvent(QFocusEvent* event)
{
    Qt3Table::focusInEvent(event);
    paintFocus();
}

void Table2::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    Qt3Table::currentChanged(current, previous);
    // Has to come before an editor opens below, because paintFocus() does nothing while an item is
    // edited.
    paintFocus();
    // An item edited when current opens its editor now (the handler's
    // tables have their own line editor).
    if (!m_sptHandler && current.isValid()) {
        const QTableItem::EditType type = editTypeOf(item(current.row(), current.column()));
        if ((type == QTableItem::WhenCurrent || type == QTableItem::Always) && item(current.row(), current.column())
            && !isEditing())
            beginEdit(current.row(), current.column(), false, nullptr);
    }
}

// The base class does not see the double click, so its own reaction to it does not take place, and
// accepting the event keeps it from a parent widget.
void Table2::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void Table2::mouseReleaseEvent(QMouseEvent* event)
{
    // A handler reports the clicks of its table itself.
    if (m_sptHandler)
        QTableWidget::mouseReleaseEvent(event);
    else
        Qt3Table::mouseReleaseEvent(event);
}

void Table2::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    Qt3Table::closeEditor(editor, hint);
    // Comes after the base call, since paintFocus() returns early as long as isEditing() holds.
    paintFocus();
}

// ---- ChumonListItem --------------------------------------------------------------------

ChumonListItem::ChumonListItem(QTable* table, const QStringList& tips, int firstColumn, int columnCount,
                               int rowCount)
    : QObject(table), m_table(table), m_tips(tips), m_firstColumn(firstColumn), m_columnCount(columnCount),
      m_rowCount(rowCount)
{
    // Cells and header sections belong to different widgets, so both are watched; eventFilter()
    // tells them apart.
    table->viewport()->installEventFilter(this);
    table->horizontalHeader()->installEventFilter(this);
}

bool ChumonListItem::maybeTip(const QPoint& p, bool header)
{
    const int column = header ? m_table->horizontalHeader()->logicalIndexAt(p.x()) : m_table->columnAt(p.x());
    const int row = header ? -1 : m_table->rowAt(p.y());
    qDebug("maybetip: col->%d/row->%d/_nPos->%d/_nCnt->%d/Gyo=%d", column, row, m_firstColumn, m_columnCount,
           m_rowCount);
    // With first column 3 and a count of 2 only columns 3 and 4 pass. A position outside every
    // column gives -1 and fails as well, provided the first column is not negative.
    if (column < m_firstColumn || column > m_firstColumn + m_columnCount - 1)
        return false;
    // Over the header sections the tip shows too.
    if (!header && (row < 0 || row > m_rowCount - 1))
        return false;
    // Tips are counted from the first column of the range: column 4 with first column 3 takes tip
    // 1. The list may be shorter than the range; columns beyond it have no tip.
    const int n = column - m_firstColumn;
    if (n >= m_tips.size())
        return false;
    m_lastText = m_tips.at(n);
    // The tip disappears when the mouse leaves this area, which starts at the pointer.
    m_lastRect = QRect(p.x(), p.y(), 120, 30);
    qDebug().noquote() << m_lastText;
    // The widget is set only while eventFilter() runs; a direct call just records text and area
    // and gives the answer.
    if (m_tipWidget)
        QToolTip::showText(m_globalPos, m_lastText, m_tipWidget, m_lastRect);
    return true;
}

bool ChumonListItem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const bool header = watched == m_table->horizontalHeader();
    m_tipWidget = qobject_cast<QWidget*>(watched);
    m_globalPos = help->globalPos();
    if (!maybeTip(help->pos(), header))
        QToolTip::hideText();
    m_tipWidget = nullptr;
    // Tool tip events end here even when no tip applies, so the table's own item tips do not show.
    return true;
}
