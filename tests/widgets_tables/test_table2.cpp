#include "TablesFixture.h"

#include "TableItem.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

QLineEdit* cellEditor(Table2* t)
{
    return t->isEditing() ? qobject_cast<QLineEdit*>(QApplication::focusWidget()) : nullptr;
}

} // namespace

// ---- the current-line frame -----------------------------------------------------------

TEST_F(TableTest, FrameCoversTheCurrentRow)
{
    table->setCurrentCell(2, 1);
    const QRect frame = table->currentLineRect();
    ASSERT_FALSE(frame.isNull());
    const QPoint vp = table->viewport()->pos();
    EXPECT_EQ(frame.y(), vp.y() + table->rowViewportPosition(2));
    EXPECT_EQ(frame.height(), 23);
    EXPECT_EQ(frame.x(), vp.x() + 3);
    const int right = vp.x() + table->columnViewportPosition(2) + table->columnWidth(2);
    EXPECT_EQ(frame.width(), qMin(right - 6, table->viewport()->width() - 6));
    EXPECT_EQ(table->lastLineRow(), 2);

    // The frame follows the current row, and is painted red and dotted.
    table->setCurrentCell(4, 0);
    EXPECT_EQ(table->currentLineRect().y(), vp.y() + table->rowViewportPosition(4));
    wait(20);
    const QImage shot = table->grab().toImage();
    const QRect f = table->currentLineRect();
    int red = 0, other = 0;
    for (int x = f.left() + 2; x < f.right() - 2; ++x) {
        const QColor c = shot.pixelColor(x, f.top());
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            ++red;
        else
            ++other;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(other, 10);   // dotted, not solid
}

TEST_F(TableTest, HighlightOffLeavesNoFrame)
{
    table->setCurrentCell(1, 0);
    ASSERT_FALSE(table->currentLineRect().isNull());
    table->setHighlightCurrentLine(false);
    EXPECT_TRUE(table->currentLineRect().isNull());
    table->paintCurrentLine(3, true);
    table->setCurrentCell(3, 0);
    wait(20);
    EXPECT_TRUE(table->currentLineRect().isNull());
    table->setHighlightCurrentLine(true);
    EXPECT_EQ(table->currentLineRect().y(), table->viewport()->pos().y() + table->rowViewportPosition(3));
}

TEST_F(TableTest, HiddenCurrentRowMovesToTheFirstVisibleRow)
{
    table->hideRow(0);
    table->setCurrentCell(3, 2);
    table->hideRow(3);
    table->paintCurrentLine(3, true);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(table->currentColumn(), 0);
}

TEST_F(TableTest, NoFrameForARowScrolledAboveTheView)
{
    table->setNumRows(40);
    table->setCurrentCell(0, 0);
    ASSERT_FALSE(table->currentLineRect().isNull());
    // The scroll range follows the new rows at the view's next layout, which
    // a loaded machine may run later than a fixed wait.
    QScrollBar* bar = table->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar]() { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(QTest::qWaitFor([this]() { return table->currentLineRect().isNull(); }, 5000));
    table->setCurrentCell(39, 0);
    EXPECT_FALSE(table->currentLineRect().isNull());
}

TEST_F(TableTest, NoFrameWhileTheHorizontalSliderIsDragged)
{
    QScrollBar* bar = table->horizontalScrollBar();
    table->setCurrentCell(1, 0);
    const QRect before = table->currentLineRect();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    table->setCurrentCell(4, 0);
    EXPECT_EQ(table->currentLineRect(), before);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    EXPECT_EQ(table->currentLineRect().y(), table->viewport()->pos().y() + table->rowViewportPosition(4));
}

// ---- lines fitted to their cells ----------------------------------------------------------

// A line of a cell wider than its cell shows broken further, and its row
// grows in proportion; the cell's own text stays. A wider column, or the
// fitting switched off, gives the row the height it was given back; a
// height set while the row is grown becomes its new base.
TEST_F(TableTest, LinesWiderThanTheirCellShowBrokenFurtherAndTheRowGrows)
{
    const QString wide(6, QChar(0x5BD2));   // six full-width characters
    const QFontMetrics fm(table->font());
    // Room for five of them in the cell's text area, not for six.
    table->setColumnWidth(0, fm.horizontalAdvance(wide.left(5)) + 12);
    table->setText(0, 0, wide + QStringLiteral("\nab"));
    table->setText(1, 0, QStringLiteral("ab   "));
    table->setRowHeight(0, 48);
    table->setFitLinesToCells(true);
    QCoreApplication::processEvents();

    EXPECT_EQ(table->text(0, 0), wide + QStringLiteral("\nab"));
    EXPECT_EQ(table->shownText(0, 0), wide.left(5) + QStringLiteral("\n") + wide.mid(5) + QStringLiteral("\nab"));
    EXPECT_EQ(table->rowHeight(0), 72);
    // Blanks at the end of a line take no room; other columns and rows stay.
    EXPECT_EQ(table->shownText(1, 0), QStringLiteral("ab   "));
    EXPECT_EQ(table->shownText(0, 1), QStringLiteral("r0c1"));
    EXPECT_EQ(table->rowHeight(1), 24);
    // A cell spanning the columns has the room of them all.
    table->setText(5, 0, wide);
    table->setSpan(5, 0, 1, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->shownText(5, 0), wide);
    EXPECT_EQ(table->rowHeight(5), 24);

    // A new text of the cell is fitted too.
    table->setText(1, 0, wide);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->rowHeight(1), 48);

    table->setColumnWidth(0, fm.horizontalAdvance(wide) + 12);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->shownText(0, 0), table->text(0, 0));
    EXPECT_EQ(table->rowHeight(0), 48);
    EXPECT_EQ(table->rowHeight(1), 24);

    table->setColumnWidth(0, fm.horizontalAdvance(wide.left(5)) + 12);
    QCoreApplication::processEvents();
    ASSERT_EQ(table->rowHeight(1), 48);
    table->setRowHeight(1, 30);
    table->setText(1, 0, wide.left(5) + QChar(0x5BD3));
    QCoreApplication::processEvents();
    EXPECT_EQ(table->rowHeight(1), 60);

    // A row inserted above keeps each grown row's base with its row.
    table->insertRow(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->rowHeight(1), 72);
    table->removeRow(0);

    table->setFitLinesToCells(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->shownText(0, 0), table->text(0, 0));
    EXPECT_EQ(table->rowHeight(0), 48);
    EXPECT_EQ(table->rowHeight(1), 30);
}

// ---- keys ---------------------------------------------------------------------------------

TEST_F(TableTest, TabSkipsReadOnlyColumnsAndNeverWraps)
{
    table->setNumCols(5);
    table->setColumnReadOnly(1, true);
    table->setColumnReadOnly(2, true);
    table->setColumnReadOnly(4, true);
    table->setCurrentCell(2, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(table->currentColumn(), 3);
    key(Qt::Key_Tab);   // only read-only columns to the right: the last one
    EXPECT_EQ(table->currentColumn(), 4);
    key(Qt::Key_Tab);   // at the last column: nothing
    EXPECT_EQ(table->currentColumn(), 4);
    EXPECT_EQ(table->currentRow(), 2);
    key(Qt::Key_Backtab);
    EXPECT_EQ(table->currentColumn(), 3);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(table->currentColumn(), 0);
    key(Qt::Key_Backtab);
    EXPECT_EQ(table->currentColumn(), 0);
    EXPECT_EQ(table->currentRow(), 2);
    // A disabled item is skipped like a read-only column.
    auto* disabled = new QTableItem(table, QTableItem::OnTyping, "x");
    disabled->setEnabled(false);
    table->setItem(2, 3, disabled);
    key(Qt::Key_Tab);
    EXPECT_EQ(table->currentColumn(), 4);
}

TEST_F(TableTest, KeysThatDoNotMoveAndKeysThatDo)
{
    table->setNumRows(30);
    for (int r = 0; r < 30; ++r)
        table->setRowHeight(r, 24);
    // The table on its own, without the screen's key catcher.
    table->removeEventFilter(ctrl->keyCatcher());
    table->setCurrentCell(3, 1);
    for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2, Qt::Key_Escape, Qt::Key_F5}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(table, &e);
        EXPECT_TRUE(e.isAccepted()) << "key " << k;   // never passed on to the parent
        EXPECT_EQ(table->currentRow(), 3);
        EXPECT_EQ(table->currentColumn(), 1);
        EXPECT_FALSE(table->isEditing());
    }
    key(Qt::Key_End);
    EXPECT_EQ(table->currentRow(), 29);
    EXPECT_EQ(table->currentColumn(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 29);
    key(Qt::Key_Home);
    EXPECT_EQ(table->currentRow(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(table->currentRow(), 0);
    key(Qt::Key_PageDown);
    const int page = table->currentRow();
    EXPECT_GT(page, 3);
    EXPECT_EQ(page, table->contentsRowAt(table->visibleHeight()));
    key(Qt::Key_PageUp);
    EXPECT_EQ(table->currentRow(), 0);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(table->currentColumn(), 0);
}

TEST_F(TableTest, PrintableKeyStartsEditing)
{
    table->clearCell(1, 0);
    table->setCurrentCell(1, 0);
    key(Qt::Key_A);
    QLineEdit* editor = cellEditor(table);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "a");   // no item: the typed key replaces
    key(editor, Qt::Key_Escape);
    EXPECT_FALSE(table->isEditing());

    // A replaceable item is replaced, another one edited at its end.
    table->setCurrentCell(2, 0);
    key(Qt::Key_B);
    ASSERT_NE(cellEditor(table), nullptr);
    EXPECT_EQ(cellEditor(table)->text(), "b");
    key(cellEditor(table), Qt::Key_Escape);
    auto* keep = new QTableItem(table, QTableItem::OnTyping, "abc");
    keep->setReplaceable(false);
    table->setItem(3, 0, keep);
    table->setCurrentCell(3, 0);
    key(Qt::Key_D);
    ASSERT_NE(cellEditor(table), nullptr);
    EXPECT_EQ(cellEditor(table)->text(), "abcd");
    key(cellEditor(table), Qt::Key_Escape);

    // Items not edited on typing, and read-only columns, take no key.
    table->setItem(4, 0, new QTableItem(table, QTableItem::Never, "n"));
    table->setCurrentCell(4, 0);
    key(Qt::Key_E);
    EXPECT_FALSE(table->isEditing());
    table->setColumnReadOnly(1, true);
    table->setCurrentCell(4, 1);
    key(Qt::Key_E);
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(table->text(4, 1), "r4c1");
}

TEST_F(TableTest, ConfirmedEditReportsTheValueAndMovesDownThenOn)
{
    QSignalSpy values(table, &Table2::valueChanged);
    table->setText(0, 0, "program");   // the program's own writes are not reported
    EXPECT_EQ(values.count(), 0);
    table->setCurrentCell(5, 1);
    key(Qt::Key_X);
    ASSERT_NE(cellEditor(table), nullptr);
    key(cellEditor(table), Qt::Key_Return);
    wait(10);
    EXPECT_EQ(table->text(5, 1), "x");
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toInt(), 5);
    EXPECT_EQ(values.at(0).at(1).toInt(), 1);
    // Past the last row: the top of the next column.
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 2);
}

TEST_F(TableTest, TabInTheEditorEndsTheEditAndMovesWithinTheRow)
{
    QSignalSpy values(table, &Table2::valueChanged);
    table->setColumnReadOnly(1, true);
    table->setCurrentCell(2, 0);
    key(Qt::Key_Y);
    ASSERT_NE(cellEditor(table), nullptr);
    key(cellEditor(table), Qt::Key_Tab);   // the read-only column 1 is passed over
    wait(10);
    EXPECT_EQ(table->text(2, 0), "y");
    EXPECT_EQ(values.count(), 1);
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->currentColumn(), 2);

    // At the last column the edit ends and the cell stays.
    key(Qt::Key_Z);
    ASSERT_NE(cellEditor(table), nullptr);
    key(cellEditor(table), Qt::Key_Tab);
    wait(10);
    EXPECT_EQ(table->text(2, 2), "z");
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(table->currentColumn(), 2);
    // Backtab from there passes over column 1 again.
    key(Qt::Key_W);
    ASSERT_NE(cellEditor(table), nullptr);
    key(cellEditor(table), Qt::Key_Backtab);
    wait(10);
    EXPECT_EQ(table->currentColumn(), 0);
    EXPECT_EQ(values.count(), 3);
}

TEST_F(TableTest, DoubleClickNeitherEditsNorSelects)
{
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setCurrentCell(0, 0);
    doubleClick(2, 1);
    EXPECT_FALSE(table->isEditing());
}

TEST_F(TableTest, WhenCurrentItemOpensItsEditor)
{
    table->setItem(2, 2, new FormattedTableItem(table, QTableItem::WhenCurrent, "w", Qt::AlignRight | Qt::AlignTop));
    EXPECT_EQ(table->item(2, 2)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignTop));
    table->setCurrentCell(2, 2);
    EXPECT_TRUE(table->isEditing());
    table->setColumnReadOnly(2, true);
    table->setCurrentCell(3, 2);
    table->setCurrentCell(2, 2);
    EXPECT_FALSE(table->isEditing());
}

// ---- the column tooltip -----------------------------------------------------------------------

TEST_F(TableTest, ColumnTipShowsItsTextInA120By30Area)
{
    ChumonListItem tip(table, {"first", "second"}, 1, 2, 4);
    const QPoint at = cellCentre(2, 2);
    ASSERT_TRUE(tip.maybeTip(at));
    EXPECT_EQ(tip.lastTipText(), "second");
    EXPECT_EQ(tip.lastTipRect(), QRect(at.x(), at.y(), 120, 30));
    EXPECT_FALSE(tip.maybeTip(cellCentre(2, 0)));   // column outside the range
    EXPECT_FALSE(tip.maybeTip(cellCentre(5, 1)));   // row past the counted rows
    EXPECT_TRUE(tip.maybeTip(QPoint(cellCentre(0, 1).x(), 3), true));
    EXPECT_EQ(tip.lastTipText(), "first");
}
