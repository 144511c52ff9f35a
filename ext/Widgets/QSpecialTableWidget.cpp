/*
 * Runs a table whose current row is marked by a frame kept in step with scrolling, painting and
 * cell changes. Current-cell changes, focus, horizontal scrolling and a timer started after
 * viewport paints all end in drawCurrentLine(), which computes the row's rectangle, hands it to
 * m_frame and remembers the row in m_lastLineRow. The m_drawingLine flag keeps paints that arrive
 * during this work from starting the timer again. Tab in an editor and the step after an edit move
 * through moveTo(), while mouse presses are remembered so that a release can be reported as a
 * click.
 */
#include "QSpecialTableWidget.h"

#include "CurrentLineFrame.h"
#include "QSpecialHeader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Cells are painted selected exactly when a selection holds them (the
// current cell included) and get no focus rectangle. The editor of an item
// is a frameless line edit "qt_tableeditor", that of a cell without one of
// this table's items "qt_lineeditor".
class SpecialDelegate : public QStyledItemDelegate {
public:
    explicit SpecialDelegate(QSpecialTableWidget* table) : QStyledItemDelegate(table), m_table(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option is const, so a copy is changed. The selected flag is set or cleared from the
        // table's own answer, whatever the view had put there.
        QStyleOptionViewItem opt(option);
        if (m_table->isSelected(index.row(), index.column()))
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // A cell without an item gives a null pointer, whose cast is null too, so it gets the same
        // editor name as a cell with a foreign item.
        const bool own = dynamic_cast<QSpecialTableItem*>(m_table->item(index.row(), index.column())) != nullptr;
        editor->setObjectName(own ? QStringLiteral("qt_tableeditor") : QStringLiteral("qt_lineeditor"));
        return editor;
    }

private:
    QSpecialTableWidget* m_table;
};

const QRegularExpression& numberPattern()
{
    // Accepts a sign, a point or a comma, and blanks around the number: "-3,5", ".5" and " 12. "
    // match. "1,234.5", "1e5", "12 mm" and an empty text do not. The pattern is built once, as
    // alignment() may run for many cells.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return re;
}

} // namespace

// ---- QSpecialTableItem ---------------------------------------------------------------

QSpecialTableItem::QSpecialTableItem(QTable* table, EditType editType, const QString& text)
    : QTableItem(table, editType, text)
{
}

int QSpecialTableItem::alignment() const
{
    const bool number = numberPattern().match(text()).hasMatch();
    return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QTableWidgetItem* QSpecialTableItem::clone() const
{
    // The copy belongs to no table yet. The base assignment below copies data and flags only, so
    // the edit type goes in through the constructor and the replaceable flag is set separately.
    auto* c = new QSpecialTableItem(nullptr, editType(), text());
    *static_cast<QTableWidgetItem*>(c) = *this;
    c->setReplaceable(isReplaceable());
    return c;
}

// ---- QSpecialTableWidget ----------------------------------------------------------------

QSpecialTableWidget::QSpecialTableWidget(QWidget* parent, const char* name) : Qt3Table(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Single shot: it fires once after the last start, and only the next paint arms it again.
    m_cursorTimer = new QTimer(this);
    m_cursorTimer->setSingleShot(true);
    connect(m_cursorTimer, &QTimer::timeout, this, &QSpecialTableWidget::delayedCursorRepaint);

    auto* left = new QSpecialTableWidgetHeader(0, this, this, "left table header", Qt::Vertical);
    auto* top = new QSpecialTableWidgetHeader(0, this, this, "right table header", Qt::Horizontal);
    setVerticalHeader(left);
    setHorizontalHeader(top);
    top->setDefaultSectionSize(100);
    left->setDefaultSectionSize(20);
    // The minimum equals the default height, so a row cannot be dragged smaller than 20 pixels.
    left->setMinimumSectionSize(20);
    top->setSectionsClickable(true);
    left->setSectionsClickable(true);
    resize(640, 480);

    // The view does not take ownership of a delegate; this one is freed because the table is its
    // parent.
    setItemDelegate(new SpecialDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setKeysPassHidden(true);
    // Under the cell widgets, as a frame painted on the viewport is.
    m_frame = new CurrentLineFrame(viewport(), CurrentLineFrame::Underneath);

    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &QSpecialTableWidget::horizontallScroll);
    connect(this, &QTableWidget::itemSelectionChanged, this, &QSpecialTableWidget::selectionChanged);
    connect(this, &QTableWidget::cellPressed, this, [this](int row, int col) {
        // cellPressed carries no button, so the buttons held at this moment are sent, which can be
        // more than one. The position is worked out from the cell's column and row, not from the
        // mouse point.
        emit pressed(row, col, int(QApplication::mouseButtons()), QPoint(columnPos(col), rowPos(row)));
    });
}

QSpecialTableWidget::~QSpecialTableWidget()
{
    // Deleted before the base classes are torn down, so that no pending timeout can reach a
    // half-destroyed table.
    delete m_cursorTimer;
    m_cursorTimer = nullptr;
}

QSpecialTableWidgetHeader* QSpecialTableWidget::verticalHeader() const
{
    // Gives null when the installed header is of another class. currentChanged() uses the result
    // without a test, so both headers must remain QSpecialTableWidgetHeader objects.
    return qobject_cast<QSpecialTableWidgetHeader*>(QTableWidget::verticalHeader());
}

QSpecialTableWidgetHeader* QSpecialTableWidget::horizontalHeader() const
{
    return qobject_cast<QSpecialTableWidgetHeader*>(QTableWidget::horizontalHeader());
}

void QSpecialTableWidget::setSelectionMode(SelectionMode mode)
{
    // Each mode is stored as a pair of Qt settings, the selection behaviour (cells or rows) and
    // Qt's mode; tableSelectionMode() reads the pair back.
    switch (mode) {
    case Single:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        QAbstractItemView::setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case Multi:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        QAbstractItemView::setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    case SingleRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        QAbstractItemView::setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case MultiRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        QAbstractItemView::setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    case NoSelection:
        // The behaviour is left as it was, since tableSelectionMode() does not look at it for this
        // mode.
        QAbstractItemView::setSelectionMode(QAbstractItemView::NoSelection);
        break;
    }
}

QSpecialTableWidget::SelectionMode QSpecialTableWidget::tableSelectionMode() const
{
    const bool rows = selectionBehavior() == QAbstractItemView::SelectRows;
    switch (QAbstractItemView::selectionMode()) {
    case QAbstractItemView::NoSelection:
        return NoSelection;
    case QAbstractItemView::SingleSelection:
        return rows ? SingleRow : Single;
    // Any other Qt mode, such as one set through the base class overload, is reported as Multi or
    // MultiRow.
    default:
        return rows ? MultiRow : Multi;
    }
}

void QSpecialTableWidget::addSelectionRange(int row1, int col1, int row2, int col2)
{
    addSelection(QTableSelection(row1, col1, row2, col2));
}

void QSpecialTableWidget::removeSelectionRange(int row1, int col1, int row2, int col2)
{
    removeSelection(QTableSelection(row1, col1, row2, col2));
}

// ---- the current-line frame ---------------------------------------------------------------

void QSpecialTableWidget::setHighlightCurrentLine(bool on)
{
    // The flag comes first, because drawCurrentLine() returns at once while it is off.
    m_highlightCurrentLine = on;
    if (!on)
        m_frame->setFrame(QRect());
    const int row = currentRow();
    repaintRowArea(row);
    if (on && row >= 0)
        drawCurrentLine(row, currentColumn());
}

QRect QSpecialTableWidget::currentLineRect() const { return m_frame->frame(); }

void QSpecialTableWidget::drawCurrentLine(QPainter* painter, int row, int col)
{
    // The painter must have been made with new, and the caller must not touch it after this call.
    // It is ended before the delete so that it releases its device in order.
    if (painter) {
        if (painter->isActive())
            painter->end();
        delete painter;
    }
    drawCurrentLine(row, col);
}

void QSpecialTableWidget::drawCurrentLine(int row, int)
{
    if (!m_highlightCurrentLine)
        return;
    // While this is set, paintFocus() ignores paint events, so drawing the frame does not start
    // the timer that would draw it again.
    m_drawingLine = true;
    QRect frame;
    if (row >= 0 && row < rowCount() && columnCount() > 0) {
        // The frame spans from the first column to the right edge of the last one, even outside
        // the viewport. With three columns of 100 pixels scrolled by 50, the left edge is -50, the
        // right edge 150 + 100 = 250 and the width 300.
        const int last = columnCount() - 1;
        const QPoint a(columnViewportPosition(0), rowViewportPosition(row));
        const QPoint b(columnViewportPosition(last) + columnWidth(last), rowViewportPosition(row) + rowHeight(row));
        frame = QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
    }
    // The old frame is erased only when the frame moves: an unchanged frame
    // causes no paint (which would arm the cursor timer again).
    if (frame != m_frame->frame() && m_lastLineRow != -1)
        repaintRowArea(m_lastLineRow);
    // For a row out of range, or a table without columns, the rectangle is still null, which takes
    // the frame away.
    m_frame->setFrame(frame);
    m_drawingLine = false;
    // Without a current cell this becomes -1, and the next call then has no old row to repaint.
    m_lastLineRow = row;
}

void QSpecialTableWidget::paintFocus()
{
    if (!m_drawingLine)
        m_cursorTimer->start(100);
}

void QSpecialTableWidget::delayedCursorRepaint() { drawCurrentLine(currentRow(), currentColumn()); }

void QSpecialTableWidget::horizontallScroll(int) { drawCurrentLine(currentRow(), currentColumn()); }

bool QSpecialTableWidget::viewportEvent(QEvent* event)
{
    // The base class handles the event first, so the cells are already painted when the timer
    // starts.
    const bool result = Qt3Table::viewportEvent(event);
    if (event->type() == QEvent::Paint)
        paintFocus();
    else if (event->type() == QEvent::Resize)
        m_frame->setGeometry(viewport()->rect());
    return result;
}

void QSpecialTableWidget::resizeEvent(QResizeEvent* event)
{
    Qt3Table::resizeEvent(event);
    m_frame->setGeometry(viewport()->rect());
}

void QSpecialTableWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    Qt3Table::currentChanged(current, previous);
    drawCurrentLine(current.row(), current.column());
    // The headers work out bold and selected sections while painting, so both must be repainted
    // when the current cell moves.
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    emit currentChanged(current.row(), current.column());
}

void QSpecialTableWidget::focusInEvent(QFocusEvent* event)
{
    Qt3Table::focusInEvent(event);
    drawCurrentLine(currentRow(), currentColumn());
}

// ---- keys ---------------------------------------------------------------------------------

void QSpecialTableWidget::moveTo(int row, int col, QKeyEvent* event)
{
    // Nothing is selected anew when the cell is already current.
    if (row == currentRow() && col == currentColumn())
        return;
    const QModelIndex index = model()->index(row, col);
    // Shift extends the selection, the row modes select the current row:
    // Qt's own selection command for the key.
    selectionModel()->setCurrentIndex(index, selectionCommand(index, event));
}

void QSpecialTableWidget::moveCurrentCell(int row, int col, QKeyEvent* event) { moveTo(row, col, event); }

void QSpecialTableWidget::cellKey(int row, int col, QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2)
        beginEdit(row, col, false, nullptr);
    else
        Qt3Table::cellKey(row, col, event);
}

void QSpecialTableWidget::editorTabbed(int row, int col)
{
    // The edit ended accepted; the editor opens on the cell reached.
    moveTo(row, col, nullptr);
    // Runs even when moveTo() had nothing to do, so the editor also reopens on an unchanged cell.
    beginEdit(row, col, false, nullptr);
}

void QSpecialTableWidget::activateNextCell()
{
    if (rowCount() == 0 || columnCount() == 0)
        return;
    // Moves down the column and wraps to the top of the next one. In a table of 3 rows and 2
    // columns, (2, 0) leads to (0, 1) and (2, 1) back to (0, 0). Without a current cell, -1 + 1
    // starts the search at row 0, and the column is raised to 0.
    int row = currentRow() + 1;
    int col = qMax(0, currentColumn());
    while (row < rowCount() && isRowHidden(row))
        ++row;
    if (row >= rowCount()) {
        row = 0;
        // Stops at the last row at the latest, so the row stays a valid index even when every row
        // is hidden.
        while (row < rowCount() - 1 && isRowHidden(row))
            ++row;
        ++col;
        while (col < columnCount() && isColumnHidden(col))
            ++col;
        if (col >= columnCount())
            col = 0;
    }
    moveTo(row, col, nullptr);
}

// ---- mouse, context menu, drops ------------------------------------------------------------------

void QSpecialTableWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Kept for mouseReleaseEvent(). Both are read before the base handler, whose signals may
    // change the table; a press outside the cells gives -1.
    m_pressedRow = rowAt(p.y());
    m_pressedCol = columnAt(p.x());
    QTableWidget::mousePressEvent(event);
}

void QSpecialTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Compared before the base handler, which may run slots that move the current cell. A click
    // needs the pressed cell to be the current one; where the button is released does not matter.
    const bool onCurrent = m_pressedRow >= 0 && m_pressedRow == currentRow() && m_pressedCol == currentColumn();
    QTableWidget::mouseReleaseEvent(event);
    if (onCurrent) {
        qDebug("qspecialtablewidget: emit clicked");
        emit clicked(currentRow(), currentColumn(), int(event->button()),
                     viewportToContents(event->position().toPoint()));
    }
}

void QSpecialTableWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&QSpecialTableWidget::contextMenuRequested)))
        event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key has no mouse point, so the centre of the current cell stands in for it.
        const QRect r = visualRect(currentIndex());
        emit contextMenuRequested(currentRow(), currentColumn(), viewport()->mapToGlobal(r.center()));
    } else {
        // The cell is looked up in viewport coordinates. Off the cells the row or column is -1,
        // and the signal is sent all the same, so receivers must expect that.
        const QPoint p = viewport()->mapFromGlobal(event->globalPos());
        emit contextMenuRequested(rowAt(p.y()), columnAt(p.x()), event->globalPos());
    }
}

void QSpecialTableWidget::dropEvent(QDropEvent* event)
{
    Qt3Table::dropEvent(event);
    // Sent after the table has handled the drop. The event lives only during this call, so a
    // receiver must be connected directly and must not keep the pointer.
    emit dropped(event);
}
