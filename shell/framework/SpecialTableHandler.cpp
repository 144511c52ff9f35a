/*
 * Gives a QTable its own row marking, a one-line cell editor and a fixed handling of keys and
 * clicks, and reports the results to a WindowBaseController. The list selectedRows is the truth
 * about marked rows; the table's selection is only painted from it, because the table itself is
 * set to NoSelection. A change of the current cell picks the editable column, opens the editor
 * there and posts an event that later puts the focus back on it. Clicks wait in pendingClick until
 * a timer delivers them, and keys arrive through the event filter on the table and its editors.
 * Signals and receiver calls can re-enter the handler, move the current cell or remove the editor,
 * which is why table and currentEditor are tested again after many calls.
 */
#include "SpecialTableHandler.h"

#include "ALineEdit.h"
#include "ButtonBar.h"
#include "KeyTimer.h"
#include "Qt3Table.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBaseController.h"

#include "MiscUtil.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>

namespace {

// The click delay is the time a press waits for a possible double click before it is reported. The
// refresh delay is how long a series of row selections may hold back painting. The event number
// lies above QEvent::User (1000), so it cannot clash with Qt's own events.
constexpr int kClickDelayMs = 800;
constexpr int kRefreshDelayMs = 50;
constexpr QEvent::Type kCurrentLineEvent = QEvent::Type(1001);

// Keys of the numeric pad carry KeypadModifier, which would make the exact comparisons with Alt or
// Shift fail.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent* e) { return e->modifiers() & ~Qt::KeypadModifier; }

// The event is one of Shift alone: the Shift key itself (whose modifier
// flags Qt 6 reports as they are after the key) or a key with exactly the
// Shift modifier.
bool shiftAlone(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Shift || modifiersOf(e) == Qt::ShiftModifier;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

} // namespace

SpecialTableHandler::SpecialTableHandler(QTable* t, int mode, WindowBaseController* r)
    : QObject(nullptr), receiver(r), selectionMode(mode), table(t)
{
    // Both timers are single shot: starting one again while it runs only moves its end, so a burst
    // of calls leads to one timeout.
    clickTimer = new QTimer(this);
    clickTimer->setSingleShot(true);
    refreshTimer.setSingleShot(true);
    connect(clickTimer, &QTimer::timeout, this, &SpecialTableHandler::clicktimerEvent);
    connect(&refreshTimer, &QTimer::timeout, this, &SpecialTableHandler::refreshTimeout);
    if (!table)
        return;
    // destroyed comes from the QObject destructor, when the table part of the object is already
    // gone. So only the pointers are dropped here and no table method is called.
    connect(table, &QObject::destroyed, this, [this]() {
        table = nullptr;
        currentEditor = nullptr;
        editors.clear();
        editing = false;
    });
    m_connections << connect(table, &QTableWidget::currentCellChanged, this, &SpecialTableHandler::currentChanged);
    if (receiver) {
        m_connections << connect(this, &SpecialTableHandler::tableLineSelection, receiver,
                                 &WindowBaseController::tableLineSelection);
        m_connections << connect(this, &SpecialTableHandler::enterPressed, receiver,
                                 &WindowBaseController::enterPressed);
    }
    // With NoSelection the user's clicks and keys select nothing in the table; setRangeSelected
    // still works from the program. arrowKey also relies on this mode and leaves the arrows alone
    // when it has been changed.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->installEventFilter(this);
}

SpecialTableHandler::~SpecialTableHandler()
{
    // Must come before the disconnects: clearing toggles each marked row, and the receiver still
    // has to get those signals.
    if (table)
        clearSelection();
    refreshTimer.stop();
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    clickTimer->stop();
    delete clickTimer;
    clickTimer = nullptr;
    // The editors are children of the table.
    for (QLineEdit* e : qAsConst(editors))
        e->removeEventFilter(this);
    editors.clear();
    if (table)
        table->removeEventFilter(this);
    table = nullptr;
}

// ---- read-only rules of the table -----------------------------------------------------

bool SpecialTableHandler::isTableReadOnly() const
{
    // A table that is not a Qt3Table gives a null cast and counts as writable. The row and column
    // checks below follow the same rule.
    const auto* t = qobject_cast<const Qt3Table*>(table);
    return t && t->isReadOnly();
}

bool SpecialTableHandler::isRowReadOnly(int row) const
{
    const auto* t = qobject_cast<const Qt3Table*>(table);
    return t && t->isRowReadOnly(row);
}

bool SpecialTableHandler::isColumnReadOnly(int col) const
{
    const auto* t = qobject_cast<const Qt3Table*>(table);
    return t && t->isColumnReadOnly(col);
}

bool SpecialTableHandler::isCellEditable(int row, int col) const
{
    if (!table)
        return false;
    // A cell that already holds a widget counts as editable even in a read-only column.
    return table->cellWidget(row, col) != nullptr || !isColumnReadOnly(col);
}

int SpecialTableHandler::nextVisibleRow(int row) const
{
    // Hidden rows have height 0. The search goes down from the row and then starts again at the
    // top, so the result can be smaller than the argument: with rows 0 to 4 and rows 2 to 4
    // hidden, row 2 gives 0. When no row is visible the argument comes back unchanged.
    if (!table)
        return row;
    const int rows = table->rowCount();
    if (row >= 0 && row < rows && table->rowHeight(row) > 0)
        return row;
    for (int r = qMax(0, row + 1); r < rows; ++r) {
        if (table->rowHeight(r) > 0)
            return r;
    }
    for (int r = 0; r < rows; ++r) {
        if (table->rowHeight(r) > 0)
            return r;
    }
    return row;
}

// ---- rows ---------------------------------------------------------------------------------

void SpecialTableHandler::setRowEnabled(int row, bool enabled)
{
    // The set holds row numbers, not items, so after rows have been inserted or removed an entry
    // stands for whatever row has that number then.
    if (enabled)
        disabledRows.remove(row);
    else
        disabledRows.insert(row);
}

bool SpecialTableHandler::toggleRow(int row)
{
    // Changes only the list and reports it; painting is left to the caller. In SingleSelection
    // with row 3 marked, toggling 5 leaves just 5 and reports 5 as selected, with no signal for
    // row 3, while toggling 3 again empties the list. KeepSelection also holds one row but never
    // lets it go by toggling.
    bool selected;
    switch (selectionMode) {
    case SingleSelection:
        if (selectedRows.isEmpty()) {
            selectedRows.append(row);
            selected = true;
        } else {
            const bool was = selectedRows.contains(row);
            selectedRows.clear();
            if (!was)
                selectedRows.append(row);
            selected = !was;
        }
        break;
    case ToggleSelection:
        if (selectedRows.contains(row)) {
            selectedRows.removeAll(row);
            selected = false;
        } else {
            selectedRows.append(row);
            selected = true;
        }
        break;
    case KeepSelection:
        if (!selectedRows.contains(row)) {
            selectedRows.clear();
            selectedRows.append(row);
        }
        selected = true;
        break;
    default:
        selected = selectedRows.contains(row);
        break;
    }
    // Sent after the list has changed, so the receiver sees the new state and may change it again.
    // The return value is the state before such a change, so callers that need the final one ask
    // isSelected.
    if (table)
        emit tableLineSelection(*table, row, selected);
    return selected;
}

void SpecialTableHandler::selectRow(int row)
{
    if (!isRowEnabled(row))
        return;
    // A copy, because toggleRow may replace the list. In SingleSelection with row 3 marked,
    // selecting 5 leaves the list with 5, and the loop at the end finds 3 in the copy and takes
    // its table selection away.
    const QList<int> before = selectedRows;
    if (!isSelected(row))
        toggleRow(row);
    // The receiver of the toggle may have let the row go again (a question
    // answered "no"): the row is painted as the marks stand now.
    if (isSelected(row))
        addRowSelection(row);
    else
        removeRowSelection(row);
    // Rows the click rule let go lose their table selection as well, so
    // that the table's selections always show the handler's rows.
    for (int r : before) {
        if (!isSelected(r))
            removeRowSelection(r);
    }
}

void SpecialTableHandler::unselectRow(int row)
{
    if (isSelected(row))
        toggleRow(row);
    removeRowSelection(row);
    if (!table)
        return;
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    for (const QTableWidgetSelectionRange& r : ranges) {
        if (row >= r.topRow() && row <= r.bottomRow())
            table->setRangeSelected(r, false);
    }
}

void SpecialTableHandler::addRowSelection(int row)
{
    if (!table || row < 0 || row >= table->rowCount() || table->columnCount() == 0)
        return;
    // With deferred repainting the viewport stops painting until refreshTimeout turns it on again.
    // Each further row restarts the 50 ms, so marking 20 rows in a loop paints once, after the
    // last.
    if (deferredRepaint) {
        refreshTimer.start(kRefreshDelayMs);
        if (table->viewport()->updatesEnabled())
            table->viewport()->setUpdatesEnabled(false);
    }
    table->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table->columnCount() - 1), true);
}

void SpecialTableHandler::removeRowSelection(int row)
{
    if (!table || row < 0 || row >= table->rowCount() || table->columnCount() == 0)
        return;
    if (deferredRepaint)
        table->viewport()->setUpdatesEnabled(true);
    table->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table->columnCount() - 1), false);
}

void SpecialTableHandler::clearSelection()
{
    // Works on a copy because toggleRow changes selectedRows during the loop; sorting makes the
    // signals go out from the top row down. The clear at the end drops what toggling leaves
    // behind, as it does in KeepSelection.
    QList<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        toggleRow(r);
    if (table) {
        table->clearSelection();
        table->viewport()->update();
    }
    selectedRows.clear();
}

void SpecialTableHandler::selectAll(bool)
{
    if (!table)
        return;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!isSelected(r)) {
            // Going through toggleRow gives the receiver one tableLineSelection for each row that
            // was not marked before.
            toggleRow(r);
            addRowSelection(r);
        }
    }
}

int SpecialTableHandler::selectedRow() const
{
    // Only the two modes that hold a single row have an answer. In ToggleSelection the result is
    // -1 even when exactly one row is marked.
    if ((selectionMode == SingleSelection || selectionMode == KeepSelection) && !selectedRows.isEmpty())
        return selectedRows.first();
    return -1;
}

// ---- the line editor ---------------------------------------------------------------------

void SpecialTableHandler::setInputColumn(int column, int maxLength, QValidator* validator, const QString& messageId)
{
    // The length and the validator reach an editor only when startInput creates it, so one already
    // open keeps its old settings; the Enter check in tableKeyPress uses the new validator at
    // once. A length of -1 means no limit. prepareInput looks for the column anew and overwrites
    // the one set here.
    inputColumn = column;
    inputMaxLength = maxLength;
    inputValidator = validator;
    invalidInputMessage = messageId;
}

void SpecialTableHandler::prepareInput(int row)
{
    if (!table)
        return;
    // The input column is the first editable one of the row, or -1 when the table or the row is
    // read-only or no cell qualifies.
    inputColumn = -1;
    if (!isTableReadOnly() && !isRowReadOnly(row)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (isCellEditable(row, c)) {
                inputColumn = c;
                break;
            }
        }
    }
    // Must run while editing still has its old value, since only a running input hands its text
    // over. With column -1 no cell matches, so an editor in any cell of the table is closed.
    endEditorElsewhere(row, inputColumn);
    editing = false;
    if (inputColumn == -1) {
        table->setFocus();
    } else {
        editing = true;
        startInput(row);
    }
}

bool SpecialTableHandler::focusInTable() const
{
    if (!table)
        return false;
    // The window remembers its focus widget even while it is not active, so this also works behind
    // another window. No focus widget at all counts as being in the table.
    const QWidget* f = table->window()->focusWidget();
    return !f || f == table || table->isAncestorOf(f);
}

void SpecialTableHandler::endEditorElsewhere(int row, int col)
{
    // One editor at a time: one open in another cell ends before the next
    // opens; an input still running keeps its text in its own cell.
    QLineEdit* open = currentEditor;
    if (!open || !table || table->cellWidget(row, col) == open)
        return;
    // Only an editor standing in a cell of this table: a screen's own
    // widget taken as the editor is left to the screen.
    const QModelIndex at = table->indexAt(open->geometry().center());
    if (!at.isValid() || table->cellWidget(at.row(), at.column()) != open)
        return;
    // An accepted end clears currentEditor, so the next check then returns and the rest of the
    // method is only for an editor that is still there.
    if (editing)
        endInput(true);
    if (currentEditor != open)
        return;
    // Left without taking its text (or the end did not come): it only goes.
    currentEditor = nullptr;
    editing = false;
    editors.removeAll(open);
    open->removeEventFilter(this);
    open->hide();
    // Asked again because hiding a focused editor moves the focus, and handlers run by that can
    // change the cell.
    if (table->cellWidget(at.row(), at.column()) == open)
        table->removeCellWidget(at.row(), at.column());
}

void SpecialTableHandler::startInput(int row)
{
    // Called back from the focus move of endInput (a screen starting the
    // input on the table's focus-in): the input is ending, not starting.
    if (m_ending)
        return;
    if (!table || inputColumn == -1 || row < 0 || row >= table->rowCount()) {
        currentEditor = nullptr;
        return;
    }
    endEditorElsewhere(row, inputColumn);
    // Moving the current cell runs currentChanged, which calls prepareInput and through it this
    // method a second time for the same cell. The nested call may change inputColumn, hence the
    // check that follows, and usually puts the editor in place, so the outer call then finds it as
    // the cell's widget.
    if (table->currentRow() != row || table->currentColumn() != inputColumn)
        table->setCurrentCell(row, inputColumn);
    if (inputColumn == -1 || !table) {
        currentEditor = nullptr;
        return;
    }
    const QTableWidgetItem* it = table->item(row, inputColumn);
    const QString text = it ? it->text() : QString();
    editing = true;
    // A widget already in the cell is used only if it is a line edit. For another kind the cast
    // gives null: no editor is focused and inputStart is not sent.
    if (QWidget* w = table->cellWidget(row, inputColumn)) {
        currentEditor = qobject_cast<QLineEdit*>(w);
    } else {
        auto* editor = new ALineEdit(table, nullptr);
        editors.append(editor);
        // The captured pointer is only compared here, never used, as the editor is being
        // destroyed.
        connect(editor, &QObject::destroyed, this, [this, editor]() {
            editors.removeAll(editor);
            if (currentEditor == editor)
                currentEditor = nullptr;
        });
        if (inputMaxLength != -1)
            editor->setMaxLength(inputMaxLength);
        if (inputValidator) {
            editor->setValidator(nullptr);
            editor->setValidator(inputValidator);
        }
        editor->setText(text);
        table->setCellWidget(row, inputColumn, editor);
        currentEditor = editor;
    }
    if (currentEditor) {
        {
            // setFocus sends the focus-out to the previous widget before it returns. The flag
            // makes endInput ignore a call from there, and the rollback restores it on leaving the
            // block.
            const QScopedValueRollback<bool> focusing(m_focusingEditor, true);
            currentEditor->setFocus();
        }
        if (!currentEditor)
            return;
        // Puts the cursor behind the text without selecting it, so typing adds to the text instead
        // of replacing it. Installing the filter again on a reused editor does not double it,
        // since Qt keeps one entry per filter object.
        currentEditor->end(false);
        currentEditor->installEventFilter(this);
        MiscUtil::setImeMode(currentEditor, 0);
        emit inputStart(currentEditor);
    }
}

void SpecialTableHandler::endInput(bool accept)
{
    // The focus-out of the widget that the editor is taking the focus from
    // (a screen that ends the input there) does not end the input just begun.
    if (!editing || m_focusingEditor)
        return;
    // Cleared before anything is sent, so a second call caused by the signal or the focus moves
    // below returns at once and inputDone is not repeated.
    editing = false;
    if (!table)
        return;
    if (!currentEditor)
        return;
    QLineEdit* editor = currentEditor;
    // The editor's own cell (the current one unless the table moved on): the
    // edit is reported for it and its text goes there.
    int er = table->currentRow(), ec = table->currentColumn();
    const QModelIndex at = table->indexAt(editor->geometry().center());
    if (at.isValid() && table->cellWidget(at.row(), at.column()) == editor) {
        er = at.row();
        ec = at.column();
    }
    emit inputDone(er, ec, editor->text());
    // Without accept the editor stays in its cell and the cell's text is left alone. The method
    // also stops when a slot of inputDone has closed the editor or started another one.
    if (!accept || currentEditor != editor)
        return;

    editor->removeEventFilter(this);
    // Read again because a slot of inputDone may have corrected the text in the editor.
    const QString text = editor->text();
    {
        // The program writes the cell: no change of the user to report.
        const QSignalBlocker blocker(table);
        if (QTableWidgetItem* item = table->item(er, ec))
            item->setText(text);
        else if (er >= 0 && ec >= 0 && er < table->rowCount() && ec < table->columnCount())
            table->setItem(er, ec, new QTableItem(table, QTableItem::OnTyping, text));
    }
    editors.removeAll(editor);
    currentEditor = nullptr;
    // The focus goes to the table first: hiding the focused editor would
    // let the table move on to the next cell.
    if (editor->hasFocus()) {
        const QScopedValueRollback<bool> ending(m_ending, true);
        table->setFocus(Qt::OtherFocusReason);
    }
    editor->hide();
    // Deleted when control is back in the event loop.
    table->removeCellWidget(er, ec);
    table->viewport()->update();
}

void SpecialTableHandler::ensureRowVisible(int row, int col)
{
    if (!table || row < 0 || row >= table->rowCount() || col < 0 || col >= table->columnCount())
        return;
    // scrollTo may also scroll sideways, so the horizontal bar is put back to 0. The column
    // therefore only has to be valid and does not affect the final position.
    table->scrollTo(table->model()->index(row, col));
    table->horizontalScrollBar()->setValue(0);
}

// ---- the current line -------------------------------------------------------------------------

void SpecialTableHandler::currentChanged(int row, int)
{
    if (!table)
        return;
    if (row < 0) {
        currentLineRow = -1;
        return;
    }
    // A hidden row cannot take the input, so the next visible one does; startInput then moves the
    // current cell there.
    const int visible = nextVisibleRow(row);
    prepareInput(visible);
    if (currentLineRow != -1 && table) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (currentLineRow < table->rowCount())
                table->viewport()->update(table->visualRect(table->model()->index(currentLineRow, c)));
        }
    }
    currentLineRow = visible;
    // Posted, not called, so that the table finishes its own handling of the row change before the
    // focus moves. currentLineRow is read on delivery, so after several quick changes every event
    // works on the last row.
    QCoreApplication::postEvent(this, new QEvent(kCurrentLineEvent));
}

void SpecialTableHandler::customEvent(QEvent* event)
{
    if (event->type() == kCurrentLineEvent)
        doRepaintCurrentLine();
}

void SpecialTableHandler::doRepaintCurrentLine()
{
    // The screen has put the focus elsewhere since the current row changed
    // (IN001 after a row was added, say): it stays there.
    if (!table || !focusInTable())
        return;
    // The editor is normally open already; startInput then finds it in the cell and only gives it
    // the focus again.
    if (inputColumn != -1) {
        startInput(currentLineRow);
        ensureRowVisible(currentLineRow, 0);
    } else {
        table->setFocus();
    }
}

void SpecialTableHandler::doRedraw() { doRepaintCurrentLine(); }

void SpecialTableHandler::doSelectionRepaint()
{
    if (!table)
        return;
    // The table and both headers are kept from painting while the ranges are set, then get the
    // table's earlier state back. Selections are only added here, so a caller that wants stale
    // ones gone clears the table first, as mouseEvent does.
    const bool updates = table->updatesEnabled();
    QHeaderView* top = table->horizontalHeader();
    QHeaderView* left = table->verticalHeader();
    table->setUpdatesEnabled(false);
    top->setUpdatesEnabled(false);
    left->setUpdatesEnabled(false);
    if (table->columnCount() > 0) {
        for (int r : qAsConst(selectedRows)) {
            if (r >= 0 && r < table->rowCount())
                table->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, table->columnCount() - 1), true);
        }
    }
    table->setUpdatesEnabled(updates);
    top->setUpdatesEnabled(updates);
    left->setUpdatesEnabled(updates);
    table->viewport()->update();
}

void SpecialTableHandler::refreshTimeout()
{
    if (!table)
        return;
    // Ends the pause begun in addRowSelection. Scrolling is made up for here, and while an input
    // runs the view also returns to the leftmost columns.
    table->viewport()->setUpdatesEnabled(true);
    if (editing)
        ensureRowVisible(table->currentRow(), table->currentColumn());
    else if (table->currentIndex().isValid())
        table->scrollTo(table->currentIndex());
    table->viewport()->update();
}

void SpecialTableHandler::repaintCurrentCell()
{
    if (table && table->currentIndex().isValid())
        table->viewport()->update(table->visualRect(table->currentIndex()));
}

void SpecialTableHandler::clickedHandler(int, int, int, const QPoint&) {}
void SpecialTableHandler::doubleClickedHandler(int, int, int, const QPoint&) {}

// ---- clicks -----------------------------------------------------------------------------------------

void SpecialTableHandler::deliverClick(const PendingClick& click)
{
    if (receiver && table)
        receiver->tableClicked(*table, click.row, click.col, click.button, QPoint(click.x, click.y));
}

void SpecialTableHandler::clicktimerEvent()
{
    if (!table)
        return;
    // A copy, because a receiver that runs its own event loop can take a new click, which
    // overwrites pendingClick.
    const PendingClick click = pendingClick;
    if (click.kind == 2) {
        // The first press of the double click has already toggled the row, so a marked row may be
        // unmarked by now. Selecting it again makes a double click end with the row marked
        // whatever its state was before.
        if (isRowEnabled(click.row))
            selectRow(click.row);
        if (receiver)
            receiver->tableDoubleClicked(*table, click.row, click.col, click.button, QPoint(click.x, click.y));
    } else {
        deliverClick(click);
    }
}

bool SpecialTableHandler::mouseEvent(QMouseEvent* event)
{
    if (!table)
        return false;
    const QPoint global = event->globalPosition().toPoint();
    // Below the last row of a table that is not scrolled: swallowed.
    const QHeaderView* top = table->horizontalHeader();
    const int y = table->mapFromGlobal(global).y() - (top->isVisible() ? top->height() : 0);
    if (table->rowAt(y - table->viewportToContents(QPoint(0, 0)).y()) == -1)
        return true;

    const QPoint vp = table->viewport()->mapFromGlobal(global);
    const int row = table->rowAt(vp.y());
    int col = table->columnAt(vp.x());
    // A press on an editable cell would start the table's own editing: the
    // click goes to the cell beside it (the line editor opens anyway).
    if (row >= 0 && col >= 0 && !isTableReadOnly() && !isRowReadOnly(row) && isCellEditable(row, col)) {
        // Column 3 becomes 2 and column 0 becomes 1; in a table with one column the click stays
        // where it is. The receiver gets the shifted column as well.
        if (col > 0)
            --col;
        else if (table->columnCount() > 1)
            col = 1;
    }
    if (row == -1 || col == -1)
        return false;

    // pendingClick holds one click only. Pressing row 2 and then row 5 within the delay delivers
    // the click on row 2 here, before row 5 takes its place.
    if (clickTimer->isActive() && row != pendingClick.row) {
        clickTimer->stop();
        deliverClick(pendingClick);
    }

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pendingClick = PendingClick{1, row, col, int(event->button()), vp.x(), vp.y()};
        if (immediateClicks)
            clicktimerEvent();
        else
            clickTimer->start(kClickDelayMs);
        prepareInput(row);
        break;
    case QEvent::MouseButtonRelease:
        return false;
    case QEvent::MouseButtonDblClick:
        // The timer started by the first press keeps running. When it fires it finds kind 2, so
        // the receiver gets the double click and not a single click before it. With
        // immediateClicks the press has been reported already and the double click follows at
        // once.
        pendingClick = PendingClick{2, row, col, int(event->button()), vp.x(), vp.y()};
        if (immediateClicks)
            clicktimerEvent();
        return true;
    default:
        return true;
    }

    // Reached only by a press. A disabled row has its click reported and its input prepared, but
    // it is not marked.
    if (table && isRowEnabled(row)) {
        table->setCurrentCell(row, col);
        if (!noClickSelection && table) {
            // toggleRow changes only the list, so the table's selection is wiped and painted again
            // from it. This also removes the row that SingleSelection has just let go.
            toggleRow(row);
            table->clearSelection();
            table->viewport()->update();
            doSelectionRepaint();
        }
    }
    return true;
}

// ---- keys -------------------------------------------------------------------------------------------

bool SpecialTableHandler::arrowKey(QWidget*, QKeyEvent* event)
{
    if (!table || table->selectionMode() != QAbstractItemView::NoSelection)
        return false;
    const int r = table->currentRow();
    const int c = table->currentColumn();
    const Qt::KeyboardModifiers mods = modifiersOf(event);
    // True means the key is used up, false lets the table move by itself. Alt with an arrow is
    // handed on as a signal and never moves the current cell.
    if (mods == Qt::AltModifier && isArrow(event->key())) {
        emit altArrow(event);
        return true;
    }
    if (shiftAlone(event))
        emit shiftPressed(event->type() == QEvent::KeyPress);
    switch (event->key()) {
    case Qt::Key_Up:
        return r <= 0 || table->rowHeight(r - 1) <= 0;
    case Qt::Key_Down:
        // nextVisibleRow starts again at the top when nothing visible follows, so a result not
        // below the current row means the end. In row 1 with all later rows hidden it gives 0, and
        // the key is swallowed.
        return r >= table->rowCount() - 1 || nextVisibleRow(r + 1) <= r;
    case Qt::Key_Left:
        return r <= 0 || c <= 0;
    case Qt::Key_Right:
        return c >= table->columnCount() - 1;
    default:
        return false;
    }
}

bool SpecialTableHandler::tableKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape:
        if (receiver)
            receiver->escapePressedDispatcher();
        return true;
    case Qt::Key_Home:
        if (receiver)
            receiver->homePressedDispatcher();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int r = table->currentRow();
        if (!isRowEnabled(r)) {
            emit enterPressed();
            return true;
        }
        // Text the validator does not accept stops the marking and inputDone, but enterPressed is
        // still sent. The message appears only when an id was set.
        if (editing && currentEditor && inputValidator) {
            QString text = currentEditor->text();
            int pos = 0;
            if (inputValidator->validate(text, pos) != QValidator::Acceptable) {
                if (!invalidInputMessage.isNull() && receiver)
                    receiver->showMessage(invalidInputMessage);
                emit enterPressed();
                return true;
            }
        }
        // Reports the text without ending the input; the editor stays open. The slots may move the
        // current line, so the code below keeps to the row in which Enter was pressed.
        if (editing && currentEditor)
            emit inputDone(table->currentRow(), table->currentColumn(), currentEditor->text());
        if (table && enterSelects && isRowEnabled(r)) {
            if (isSelected(r))
                unselectRow(r);
            else
                selectRow(r);
        }
        if (table && (selectionMode == SingleSelection || selectionMode == KeepSelection))
            table->viewport()->update();
        emit enterPressed();
        return true;
    }
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        const int n = key - Qt::Key_F1 + 1;
        ButtonBar* bar = receiver ? receiver->getButtonBar() : nullptr;
        QPushButton* button = bar ? bar->getButton(n) : nullptr;
        // The clock is restarted after ignored presses too, so a key repeating at short intervals
        // fires once and is then ignored until there is a pause. As the restart follows fkeyEvent,
        // presses queued during a slow handler are dropped as well.
        if (button && button->isEnabled() && FKeyClock::elapsed() > 100)
            receiver->fkeyEvent(n);
        FKeyClock::restart();
        return true;
    }
    return false;
}

bool SpecialTableHandler::editorEventFilter(QLineEdit* editor, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = modifiersOf(ke);
        if (mods == Qt::AltModifier && isArrow(ke->key())) {
            emit altArrow(ke);
            return true;
        }
        if (shiftAlone(ke))
            emit shiftPressed(true);
        switch (ke->key()) {
        case Qt::Key_Home:
            if (receiver)
                receiver->homePressedDispatcher();
            return true;
        case Qt::Key_Left:
            // One character, also between a kana and its voiced mark.
            editor->deselect();
            editor->setCursorPosition(qMax(0, editor->cursorPosition() - 1));
            return true;
        case Qt::Key_Right:
            editor->deselect();
            editor->setCursorPosition(qMin(editor->text().length(), editor->cursorPosition() + 1));
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The same edge rules as in the table: true stops the key in the first or last visible
            // line, false lets it go on.
            return arrowKey(table, ke);
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The keys of the list, as if the editor had passed them on to
            // its table.
            return tableKeyPress(ke);
        default:
            if (ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F12)
                return tableKeyPress(ke);
            return false;
        }
    }
    case QEvent::KeyRelease:
        if (shiftAlone(static_cast<QKeyEvent*>(event)))
            emit shiftPressed(false);
        return false;
    case QEvent::FocusOut:
        // OtherFocusReason is what a plain setFocus() and endInput itself use, so focus moves made
        // that way leave the input open. Leaving by Tab or by a mouse click ends it and stores the
        // text.
        if (editing && static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason)
            endInput(true);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Only the left button reaches the editor; together with the swallowed context menu this
        // keeps its edit menu from opening.
        return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool SpecialTableHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (!table)
        return false;
    if (auto* editor = qobject_cast<QLineEdit*>(watched))
        return editorEventFilter(editor, event);
    if (watched != table || event->type() != QEvent::KeyPress)
        return false;
    // A class name limits the key handling to tables of that class or one derived from it; an
    // empty name accepts any table. The line editors are served before this check.
    if (!m_className.isEmpty() && !table->inherits(m_className.toLatin1().constData()))
        return false;
    return tableKeyPress(static_cast<QKeyEvent*>(event));
}

// ---- the controller base's table handlers ----------------------------------------------

SpecialTableHandler* WindowBaseController::createSpecialTableHandler(QTable* table, int selectionMode)
{
    if (!table) {
        qWarning("WindowBaseController::createSpecialTableHandler: table==NULL");
        return nullptr;
    }
    // The handler has no QObject parent, so deleting the controller or the table does not delete
    // it through Qt's object tree.
    auto* handler = new SpecialTableHandler(table, selectionMode, this);
    registerTableHandler(table, handler);
    if (auto* t2 = qobject_cast<Table2*>(table))
        t2->attachSPTHandler(handler);
    handler->setTableClassName(QStringLiteral("Table2"));
    return handler;
}

SpecialTableHandler* WindowBaseController::getSpecialTableHandler(QTable* table) const
{
    // A handler of another type registered for the table gives null, so callers have to check the
    // result.
    return dynamic_cast<SpecialTableHandler*>(getTableHandler(table));
}
