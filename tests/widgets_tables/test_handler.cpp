/*
 * Checks how a table's handler turns clicks, keys and program calls into selected rows, line
 * editing and reports to the screen. The fixture supplies a table of six rows and three columns;
 * attach() gives it a handler in one of four selection modes, and takeLog() returns the reports
 * since the last call and empties the log. Columns are mostly set read-only before attach(),
 * because an editable column opens a line editor and changes the column a click is reported for.
 * Tests therefore often call takeLog() just to drop the reports of their own preparation.
 */
#include "TablesFixture.h"

#include "ALineEdit.h"
#include "ButtonBar.h"
#include "KeyTimer.h"
#include "SpecialTableHandler.h"
#include "WindowBase.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

// Works on a copy, so the handler's list is untouched and the comparison does not depend on the
// order in which rows were selected.
QList<int> sorted(QList<int> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

// ---- selection modes ----------------------------------------------------------------

struct ModeCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int mode;
    QList<int> clicks;
    QList<int> selectedAfter;   // sorted
    QStringList lines;          // the tableLineSelection reports
};

// Joins the table fixture with the parameter, so that each ModeCase runs on a fresh table.
class SelectionModes : public TableTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SelectionModes, ClicksFollowTheModeAndReportEveryRow)
{
    const ModeCase& c = GetParam();
    // With no editable column left, a click opens no editor and the selection is tested alone.
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(1, true);
    table->setColumnReadOnly(2, true);
    attach(c.mode);
    for (int row : c.clicks)
        click(row, 1);
    EXPECT_EQ(sorted(handler->selectedRows), c.selectedAfter);
    QStringList lines;
    // The log also holds other reports, such as "clicked"; only those of the selection are
    // compared here, in the order they came.
    for (const QString& l : takeLog())
        if (l.startsWith("line"))
            lines << l;
    EXPECT_EQ(lines, c.lines);
    // What the table paints and counts follows the handler's set.
    for (int r = 0; r < table->numRows(); ++r)
        EXPECT_EQ(table->isRowSelected(r), c.selectedAfter.contains(r)) << "row " << r;
    EXPECT_EQ(table->numSelectedRows(), c.selectedAfter.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionModes,
    ::testing::Values(
        ModeCase{"single_second_click_deselects", 0, {1, 1}, {}, {"line 1 on", "line 1 off"}},
        ModeCase{"single_other_row_moves", 0, {1, 3}, {3}, {"line 1 on", "line 3 on"}},
        ModeCase{"toggle_any_rows", 1, {1, 3, 4, 1}, {3, 4}, {"line 1 on", "line 3 on", "line 4 on", "line 1 off"}},
        ModeCase{"none_never_selects", 2, {1, 2}, {}, {"line 1 off", "line 2 off"}},
        ModeCase{"keep_second_click_keeps", 3, {2, 2}, {2}, {"line 2 on", "line 2 on"}},
        ModeCase{"keep_other_row_moves", 3, {2, 5}, {5}, {"line 2 on", "line 5 on"}}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(TableTest, ClearSelectionReportsEveryRowByTheClickRule)
{
    attach(3);
    handler->selectRow(2);
    takeLog();
    handler->clearSelection();
    // The report is the one a second click would give in this mode, so it says "on" although the
    // row has just left the selection.
    EXPECT_EQ(takeLog(), QStringList{"line 2 on"});
    EXPECT_TRUE(handler->selectedRows.isEmpty());
    EXPECT_EQ(table->numSelections(), 0);

    SpecialTableHandler* toggle = attach(1);
    // Row 4 is selected before row 1 so that the expected order, 1 then 4, shows the reports go by
    // row number and not by time of selection.
    toggle->selectRow(4);
    toggle->selectRow(1);
    takeLog();
    toggle->clearSelection();
    EXPECT_EQ(takeLog(), (QStringList{"line 1 off", "line 4 off"}));   // rows in order
    EXPECT_EQ(toggle->selectedRow(), -1);
}

TEST_F(TableTest, SelectedRowOnlyInTheOneRowModes)
{
    attach(1);
    handler->selectRow(2);
    handler->selectRow(3);
    // With any number of rows allowed there is no single selected row, so the result is -1 even
    // while two rows are selected.
    EXPECT_EQ(handler->selectedRow(), -1);
    EXPECT_EQ(table->numSelectedRows(), 2);
    // The new handler starts without the two rows selected above; otherwise the count of 1 below
    // would not come out.
    attach(0);
    handler->selectRow(2);
    handler->selectRow(3);
    EXPECT_EQ(handler->selectedRow(), 3);
    // The row the click rule let go keeps no table selection.
    EXPECT_EQ(table->numSelectedRows(), 1);
    EXPECT_FALSE(table->isRowSelected(2));
}

TEST_F(TableTest, NumSelectedRowsCountsEveryRowOfARange)
{
    // The arguments are top row, left column, bottom row and right column: rows 1 to 3 count as
    // three although they are one selection, and row 5 makes four.
    table->addSelection(QTableSelection(1, 0, 3, 2));
    EXPECT_EQ(table->numSelectedRows(), 3);
    table->addSelection(QTableSelection(5, 0, 5, 2));
    EXPECT_EQ(table->numSelectedRows(), 4);
}

TEST_F(TableTest, DeferredRepaintBatchesSelections)
{
    attach(1);
    handler->setDeferredRepaint(true);
    for (int r = 0; r < 6; ++r)
        handler->selectRow(r);
    // The first selection switches off the painting of the viewport and starts the timer; when it
    // ends, all six rows appear in one repaint. Painting must come on again by itself, or the
    // table would stay frozen.
    EXPECT_FALSE(table->viewport()->updatesEnabled());
    EXPECT_TRUE(handler->refreshTimer.isActive());
    wait(80);
    EXPECT_TRUE(table->viewport()->updatesEnabled());
    EXPECT_EQ(table->numSelectedRows(), 6);
    handler->setDeferredRepaint(false);
}

TEST_F(TableTest, SelectAllAndUnselectRow)
{
    attach(1);
    // Row 2 is selected beforehand to show that selectAll() does not enter it twice: a duplicate
    // would survive the sorting and break the comparison.
    handler->selectRow(2);
    handler->selectAll(false);
    EXPECT_EQ(sorted(handler->selectedRows), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(table->numSelectedRows(), 6);
    handler->unselectRow(2);
    EXPECT_FALSE(handler->isSelected(2));
    EXPECT_FALSE(table->isRowSelected(2));
    EXPECT_EQ(table->numSelectedRows(), 5);
}

// ---- clicks and the click timer -------------------------------------------------------------

TEST_F(TableTest, SingleClickIsReportedAfter800Milliseconds)
{
    table->setColumnReadOnly(1, true);
    // The false keeps the delay of the click report. Tests that leave it out read the report
    // straight after the click.
    attach(0, false);
    click(2, 1);
    wait(300);
    EXPECT_TRUE(takeLog().filter("clicked").isEmpty());
    // 300 + 650 = 950 ms is past the limit of 800, with room for a slow machine. The first
    // takeLog() already shows that nothing was sent early.
    wait(650);
    EXPECT_EQ(takeLog().filter("clicked"), QStringList{"clicked 2 1"});
}

TEST_F(TableTest, ClickOnAnEditableCellIsReportedForTheCellBeside)
{
    // The press would start the table's editing: it counts for the column
    // to the left (the second column from column 0).
    table->setColumnReadOnly(2, true);
    attach(0);
    click(2, 1);
    click(3, 0);
    click(4, 2);
    EXPECT_EQ(takeLog().filter("clicked"), (QStringList{"clicked 2 0", "clicked 3 1", "clicked 4 2"}));
}

TEST_F(TableTest, DoubleClickGivesOnlyTheDoubleClickWithTheRowSelected)
{
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(1, true);
    table->setColumnReadOnly(2, true);
    attach(1, false);
    // Each press taken as a click of its own would switch row 3 on and off again in this mode; the
    // row must be selected once and stay so.
    doubleClick(3, 1);
    // Longer than the 800 ms of the click timer, so a single click still pending would show up in
    // the log.
    wait(900);
    const QStringList log = takeLog();
    EXPECT_TRUE(log.filter("clicked").isEmpty()) << log.join(", ").toStdString();
    EXPECT_EQ(log.filter("double"), QStringList{"double 3 1"});
    EXPECT_TRUE(handler->isSelected(3));
}

TEST_F(TableTest, PressOnAnotherRowDeliversThePendingClickAtOnce)
{
    table->setColumnReadOnly(1, true);
    attach(0, false);
    // Press and release are sent one by one because the log is read between them: the press on row
    // 4 alone must bring out the click on row 1.
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 1));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 1));
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 1));
    EXPECT_EQ(takeLog().filter("clicked"), QStringList{"clicked 1 1"});
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(4, 1));
    wait(900);
    EXPECT_EQ(takeLog().filter("clicked"), QStringList{"clicked 4 1"});
}

TEST_F(TableTest, PressBelowTheLastRowChangesNothing)
{
    attach(0);
    table->setCurrentCell(1, 0);
    takeLog();
    // A point 34 pixels below the top of the last row, which is under the table's rows as long as
    // that row is no higher than that.
    const QPoint below(50, table->rowViewportPosition(5) + 24 + 10);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_TRUE(handler->selectedRows.isEmpty());
}

TEST_F(TableTest, NoClickSelectionMovesTheCellButNotTheSelection)
{
    table->setColumnReadOnly(1, true);
    attach(1);
    // Switches off only the selecting by mouse: the current cell still moves and the click is
    // still reported.
    handler->noClickSelection = true;
    click(2, 1);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_TRUE(handler->selectedRows.isEmpty());
    EXPECT_EQ(takeLog().filter("clicked"), QStringList{"clicked 2 1"});
}

// ---- disabled rows ---------------------------------------------------------------------------

TEST_F(TableTest, DisabledRowIsClickedButNeverSelected)
{
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(2, true);
    attach(1);
    handler->setRowEnabled(3, false);
    // Starts in another row, so that the move to row 3 checked below can only come from the click.
    table->setCurrentCell(0, 1);
    click(3, 2);
    // The pattern lets both kinds of report through, so an unwanted "line" entry would make the
    // comparison fail.
    EXPECT_EQ(takeLog().filter(QRegularExpression("clicked|line")), QStringList{"clicked 3 2"});
    EXPECT_FALSE(handler->isSelected(3));
    // The row's editable column still opens its line editor.
    ASSERT_NE(handler->currentEditor, nullptr);
    EXPECT_EQ(table->currentRow(), 3);
    EXPECT_EQ(table->currentColumn(), 1);

    // The program cannot select a disabled row either; the call is ignored without a report.
    handler->selectRow(3);
    EXPECT_FALSE(handler->isSelected(3));
    key(handler->currentEditor, Qt::Key_Return);
    EXPECT_EQ(takeLog(), QStringList{"enter"});
    EXPECT_FALSE(handler->isSelected(3));
    EXPECT_FALSE(handler->isRowEnabled(3));
    handler->setRowEnabled(3, true);
    EXPECT_TRUE(handler->isRowEnabled(3));
}

// ---- the line editor -------------------------------------------------------------------------

TEST_F(TableTest, PressOpensTheEditorInTheFirstEditableColumn)
{
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(2, true);
    attach(0);
    // The spy is set up after attach(), since it needs the new handler, and before the click that
    // opens the editor.
    QSignalSpy starts(handler, &SpecialTableHandler::inputStart);
    click(2, 2);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->currentColumn(), 1);
    ASSERT_NE(handler->currentEditor, nullptr);
    EXPECT_TRUE(handler->editing);
    EXPECT_NE(qobject_cast<ALineEdit*>(handler->currentEditor), nullptr);
    EXPECT_EQ(table->cellWidget(2, 1), handler->currentEditor);
    EXPECT_EQ(handler->currentEditor->text(), "r2c1");
    // The start may be reported more than once, so the last report is compared with the open
    // editor.
    ASSERT_GE(starts.count(), 1);
    EXPECT_EQ(starts.last().at(0).value<QLineEdit*>(), handler->currentEditor);
}

TEST_F(TableTest, EnterChecksTheValidatorAndReportsTheInput)
{
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(2, true);
    attach(0);
    // Accepts 1 to 9, 01 to 09 and 10 to 99. A lone "0" can be typed as the start of "05" but is
    // not acceptable on Enter.
    QRegularExpressionValidator quantity(QRegularExpression("0[1-9]|[1-9][0-9]|[1-9]"));
    handler->startInput(1);   // before the column is known: nothing opens
    EXPECT_EQ(handler->currentEditor, nullptr);
    // Gives the input column, its maximum length, the validator and the id of the message for a
    // wrong input. Until then startInput() has no column to open.
    handler->setInputColumn(1, 2, &quantity, "ME304001");
    handler->startInput(1);
    QLineEdit* editor = handler->currentEditor;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 2);
    EXPECT_EQ(editor->validator(), &quantity);
    QSignalSpy done(handler, &SpecialTableHandler::inputDone);

    // "0" is not acceptable: the message, Enter, nothing else.
    editor->setText("0");
    // Drops what opening the editor put into the log, so that only the Enter key is compared.
    takeLog();
    key(editor, Qt::Key_Return);
    EXPECT_EQ(takeLog(), QStringList{"enter"});
    EXPECT_EQ(window->messageText(), "ME304001");
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(handler->currentEditor, editor);
    EXPECT_FALSE(handler->isSelected(1));

    // Without a message id nothing is shown.
    window->showMessage("MG000000");
    handler->invalidInputMessage = QString();
    key(editor, Qt::Key_Enter);
    EXPECT_EQ(window->messageText(), "MG000000");

    editor->setText("12");
    key(editor, Qt::Key_Return);
    ASSERT_EQ(done.count(), 1);
    // The arguments are row, column and text. An accepted Enter selects the row and reports the
    // input, but does not yet close the editor or write the cell.
    EXPECT_EQ(done.at(0).at(0).toInt(), 1);
    EXPECT_EQ(done.at(0).at(1).toInt(), 1);
    EXPECT_EQ(done.at(0).at(2).toString(), "12");
    EXPECT_TRUE(handler->isSelected(1));
    EXPECT_EQ(handler->currentEditor, editor);   // the editor stays open

    // endInput writes the cell as the program: no cellChanged.
    wait(10);
    QSignalSpy changed(table, &QTableWidget::cellChanged);
    handler->endInput(true);
    EXPECT_EQ(table->text(1, 1), "12");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(handler->currentEditor, nullptr);
    EXPECT_FALSE(handler->editing);
    // currentEditor is cleared at once, but the cell widget is looked at only after the event loop
    // has run.
    wait(10);
    EXPECT_EQ(table->cellWidget(1, 1), nullptr);
}

TEST_F(TableTest, EditorKeysOfTheList)
{
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(2, true);
    attach(0);
    // Moving to row 2 is enough to open the editor in column 1, the only editable one; no click is
    // needed.
    table->setCurrentCell(2, 0);
    QLineEdit* editor = handler->currentEditor;
    ASSERT_NE(editor, nullptr);
    editor->setText("abc");
    editor->setCursorPosition(3);
    takeLog();
    key(editor, Qt::Key_Left);
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_FALSE(editor->hasSelectedText());
    // Shift with an arrow must not mark text in the editor. Home and Escape below go to the screen
    // as reports.
    key(editor, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(editor->hasSelectedText());
    key(editor, Qt::Key_Home);
    key(editor, Qt::Key_Escape);
    EXPECT_EQ(takeLog(), (QStringList{"home", "escape"}));

    // A spy stores signal arguments as QVariant, which needs their type to be known, so this comes
    // before the spies.
    qRegisterMetaType<QKeyEvent*>();
    QSignalSpy alt(handler, &SpecialTableHandler::altArrow);
    QSignalSpy shift(handler, &SpecialTableHandler::shiftPressed);
    key(editor, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(alt.count(), 1);
    // The two events go straight to the editor, to test the press (true) and the release (false)
    // of Shift separately.
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(editor, &shiftDown);
    QCoreApplication::sendEvent(editor, &shiftUp);
    ASSERT_EQ(shift.count(), 2);
    EXPECT_TRUE(shift.at(0).at(0).toBool());
    EXPECT_FALSE(shift.at(1).at(0).toBool());
}

// ---- arrow keys at the edges ------------------------------------------------------------------

TEST_F(TableTest, ArrowKeysAtTheEdgesAreSwallowed)
{
    for (int c = 0; c < 3; ++c)
        table->setColumnReadOnly(c, true);
    attach(0);
    struct Case {
        int row, col, key;
        bool consumed;
    };
    // True means the handler swallows the key so the table does not act on it. Up, Down, Right and
    // Left are swallowed in the first or last row or column; Left is also swallowed in column 2 of
    // row 0, but not of row 2.
    const Case cases[] = {
        {0, 1, Qt::Key_Up, true},    {2, 1, Qt::Key_Up, false},  {5, 1, Qt::Key_Down, true},
        {2, 1, Qt::Key_Down, false}, {2, 2, Qt::Key_Right, true}, {2, 1, Qt::Key_Right, false},
        {2, 0, Qt::Key_Left, true},  {0, 2, Qt::Key_Left, true},  {2, 2, Qt::Key_Left, false},
    };
    for (const Case& c : cases) {
        table->setCurrentCell(c.row, c.col);
        QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(handler->arrowKey(table, &e), c.consumed) << c.row << "," << c.col << " key " << c.key;
    }
    // Hidden rows: no visible row below row 3 once 4 and 5 are hidden.
    table->hideRow(4);
    table->hideRow(5);
    table->setCurrentCell(3, 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(handler->arrowKey(table, &down));
    table->showRow(4);
    // A row of height 0 counts like a hidden one: Up from row 3 is swallowed although rows 0 and 1
    // are still visible.
    table->setRowHeight(2, 0);
    table->setCurrentCell(3, 1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    EXPECT_TRUE(handler->arrowKey(table, &up));
    // The key catcher asks the handler: Up in row 0 does not move.
    table->setCurrentCell(0, 1);
    key(Qt::Key_Up);
    EXPECT_EQ(table->currentRow(), 0);
}

TEST_F(TableTest, MovingOntoAHiddenRowMakesTheNextVisibleRowTheCurrentLine)
{
    attach(0);
    table->hideRow(2);
    table->setCurrentCell(2, 0);
    EXPECT_EQ(handler->currentLineRow, 3);
    EXPECT_EQ(handler->nextVisibleRow(2), 3);
    table->hideRow(5);
    // With no visible row below, the search ends at row 0.
    EXPECT_EQ(handler->nextVisibleRow(5), 0);
}

// ---- function keys and the keys of the table ---------------------------------------------------

TEST_F(TableTest, FunctionKeysWithin100MillisecondsFireOnce)
{
    qint64 now = 10000;
    // The key timer reads this variable instead of the real clock, so the test sets the times
    // exactly. The function refers to a local variable and must be removed again before the test
    // ends.
    setKeyTimerSource([&now]() { return now; });
    resetKeyTimer();
    attach(0);
    key(Qt::Key_F5);
    // The second F5 comes at 10050, 50 ms after the first, and is dropped. F6 at 10151 is 101 ms
    // later and fires.
    now += 50;
    key(Qt::Key_F5);
    now += 101;
    key(Qt::Key_F6);
    EXPECT_EQ(takeLog(), (QStringList{"fkey 5", "fkey 6"}));
    // A disabled key does not fire but restarts the clock.
    window->getButtonBar()->setButtonEnabled(7, false);
    now += 200;
    key(Qt::Key_F7);
    now += 50;
    key(Qt::Key_F8);
    EXPECT_TRUE(takeLog().isEmpty());
    setKeyTimerSource(nullptr);
    resetKeyTimer();
}

TEST_F(TableTest, EnterTogglesTheCurrentRowEscapeAndHomeGoToTheScreen)
{
    table->setColumnReadOnly(0, true);
    table->setColumnReadOnly(1, true);
    table->setColumnReadOnly(2, true);
    attach(1);
    table->setCurrentCell(4, 0);
    takeLog();
    key(Qt::Key_Return);
    EXPECT_TRUE(handler->isSelected(4));
    key(Qt::Key_Enter);
    EXPECT_FALSE(handler->isSelected(4));
    key(Qt::Key_Escape);
    key(Qt::Key_Home);
    // The selection is reported before the key itself, so a screen that reacts to "enter" already
    // finds the row in its new state.
    EXPECT_EQ(takeLog(), (QStringList{"line 4 on", "enter", "line 4 off", "enter", "escape", "home"}));
    EXPECT_EQ(table->currentRow(), 4);

    // A screen that selects on Enter itself: the key is reported and the
    // row left as it is.
    handler->enterSelects = false;
    key(Qt::Key_Return);
    EXPECT_FALSE(handler->isSelected(4));
    EXPECT_EQ(takeLog(), QStringList{"enter"});
}

TEST_F(TableTest, HandlerIsRegisteredUnderTheTableName)
{
    attach(2);
    EXPECT_EQ(ctrl->getSpecialTableHandler(table), handler);
    EXPECT_TRUE(ctrl->hasSpecialTableHandler(table));
    EXPECT_EQ(table->sptHandler(), handler);
    EXPECT_EQ(handler->tableClassName(), "Table2");
    // Qt's own selection is switched off, so that the handler alone decides which rows are
    // selected.
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(ctrl->getSpecialTableHandler(nullptr), nullptr);
}
