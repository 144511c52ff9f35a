/*
 * Checks a table widget with a frame around its current line, and a scroll view that fits pictures
 * to its size. Each part has a fixture that shows a real window, because painting, focus and
 * timers are tested through their effects. The table tests send keys and clicks and read back the
 * current cell, the open editor and the frame rectangle. The scroll view tests resize the parent,
 * let the events arrive with settle() and then run the pending re-fit with fireRescale() instead
 * of waiting for its timer.
 */
#include "QSpecialHeader.h"
#include "QSpecialTableWidget.h"
#include "ScrollView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Keeps events and timers running while it waits; a sleep would hold up the very things the tests
// wait for.
void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the key presses that reach the widget.
class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        // False passes the event on, so counting does not change how the watched widget behaves.
        return false;
    }
};

class SpecialTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new QDialog;
        form->resize(500, 300);
        table = new QSpecialTableWidget(form, "table1");
        table->setGeometry(0, 0, 500, 300);
        table->setNumRows(5);
        table->setNumCols(4);
        // Each cell holds its own row and column, so that row 4, column 3 reads "4.3" and a wrong
        // cell shows at once.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                table->setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        form->show();
        // The focus needs a window that is really on the screen. When this fails, the test body is
        // not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        table->setFocus();
    }
    // The table is a child of the form and is deleted with it.
    void TearDown() override { delete form; }

    // The expected frame, worked out apart from the table's own code: from the left edge of column
    // 0 to the right edge of the last column, as high as the row. It is in viewport coordinates,
    // so x turns negative when the table is scrolled to the right.
    QRect rowFrame(int row) const
    {
        const int last = table->numCols() - 1;
        const int x = table->columnViewportPosition(0);
        return QRect(x, table->rowViewportPosition(row),
                     table->columnViewportPosition(last) + table->columnWidth(last) - x, table->rowHeight(row));
    }
    // The open editor is found through the focus. The result is null when the focus is on
    // something other than a line edit.
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    QDialog* form = nullptr;
    QSpecialTableWidget* table = nullptr;
};

} // namespace

TEST_F(SpecialTableTest, HeadersAndItems)
{
    ASSERT_NE(table->horizontalHeader(), nullptr);
    ASSERT_NE(table->verticalHeader(), nullptr);
    EXPECT_EQ(table->verticalHeader()->objectName(), "left table header");
    EXPECT_EQ(table->horizontalHeader()->objectName(), "right table header");
    EXPECT_EQ(table->horizontalHeader()->orientation(), Qt::Horizontal);
    EXPECT_EQ(table->verticalHeader()->orientation(), Qt::Vertical);
    EXPECT_STREQ(table->metaObject()->className(), "QSpecialTableWidget");
    EXPECT_FALSE(table->inherits("Table2"));

    // The alignment follows the text: what reads as a number stands right, other text left.
    QSpecialTableItem number(table, QTableItem::OnTyping, "12.5");
    QSpecialTableItem word(table, QTableItem::OnTyping, "ABC");
    EXPECT_EQ(number.alignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(word.alignment(), int(Qt::AlignLeft | Qt::AlignVCenter));

    table->horizontalHeader()->setLabel(1, "Model");
    EXPECT_EQ(table->horizontalHeader()->label(1), "Model");
    // The headers mark the row and column of the current cell as Bold. A fully selected row is
    // Selected, and a row that is neither stays Normal.
    table->setCurrentCell(2, 1);
    EXPECT_EQ(table->verticalHeader()->sectionState(2), QSpecialTableWidgetHeader::Bold);
    EXPECT_EQ(table->horizontalHeader()->sectionState(1), QSpecialTableWidgetHeader::Bold);
    EXPECT_EQ(table->verticalHeader()->sectionState(3), QSpecialTableWidgetHeader::Normal);
    // The arguments are top row, left column, bottom row, right column, so this is the whole of
    // row 4.
    table->addSelectionRange(4, 0, 4, 3);
    EXPECT_EQ(table->verticalHeader()->sectionState(4), QSpecialTableWidgetHeader::Selected);
    QSignalSpy sized(table->horizontalHeader(), &QSpecialTableWidgetHeader::sectionSizeChanged);
    QSignalSpy sizeChange(table->horizontalHeader(), &QSpecialHeader::sizeChange);
    table->setColumnWidth(2, 140);
    EXPECT_EQ(sized.count(), 1);
    EXPECT_EQ(sizeChange.count(), 1);
}

TEST_F(SpecialTableTest, SelectionRanges)
{
    table->addSelectionRange(1, 1, 2, 2);
    EXPECT_TRUE(table->isSelected(1, 1));
    EXPECT_TRUE(table->isSelected(2, 2));
    // Row 1 is in the range but column 3 is not: a range covers its cells and not whole rows.
    EXPECT_FALSE(table->isSelected(1, 3));
    EXPECT_EQ(table->numSelections(), 1);
    table->removeSelectionRange(1, 1, 2, 2);
    EXPECT_FALSE(table->isSelected(1, 1));
    table->addSelectionRange(0, 0, 0, 3);
    table->clearSelection(true);
    EXPECT_EQ(table->numSelections(), 0);
}

TEST_F(SpecialTableTest, FrameAtOnceAndAgain100MillisecondsAfterAPaint)
{
    // Moving the current cell draws the frame without waiting for a paint event.
    table->setCurrentCell(3, 1);
    EXPECT_EQ(table->currentLineRect(), rowFrame(3));
    EXPECT_EQ(table->lastLineRow(), 3);

    table->viewport()->update();
    // The timer belongs to the table. A paint of the viewport can wipe out the frame, which is why
    // it is drawn anew when the timer ends.
    QTimer* timer = table->cursorTimer();
    // The paint starts the timer; the frame is drawn again when it ends.
    EXPECT_TRUE(QTest::qWaitFor([timer] { return timer->isActive(); }, 5000));
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000));
    EXPECT_EQ(table->currentLineRect(), rowFrame(3));

    // Switching off removes the frame, and an explicit draw call must not bring it back. Switching
    // on draws it at once, without a move of the cell.
    table->setHighlightCurrentLine(false);
    EXPECT_TRUE(table->currentLineRect().isNull());
    table->drawCurrentLine(new QPainter, 1, 0);
    EXPECT_TRUE(table->currentLineRect().isNull());
    table->setHighlightCurrentLine(true);
    EXPECT_EQ(table->currentLineRect(), rowFrame(3));
}

TEST_F(SpecialTableTest, FrameFollowsTheHorizontalScroll)
{
    // Four columns of 300 make 1200 pixels, more than the 500 of the table, so there is something
    // to scroll.
    for (int c = 0; c < 4; ++c)
        table->setColumnWidth(c, 300);
    // The range of the scroll bar is brought up to date by later events. Without the wait, the
    // value 250 could be cut to the old range.
    wait(20);
    table->setCurrentCell(1, 0);
    const QRect before = table->currentLineRect();
    table->horizontalScrollBar()->setValue(250);
    const QRect after = table->currentLineRect();
    EXPECT_EQ(after, rowFrame(1));
    EXPECT_EQ(after.x(), before.x() - 250);
}

TEST_F(SpecialTableTest, FocusDrawsTheFrame)
{
    // Takes the focus away from the table, so that setFocus() below is a real change and sends a
    // focus event.
    QLineEdit other(form);
    other.show();
    other.setFocus();
    table->setHighlightCurrentLine(false);
    table->setCurrentCell(2, 0);
    table->setHighlightCurrentLine(true);
    table->setHighlightCurrentLine(false);
    ASSERT_TRUE(table->currentLineRect().isNull());
    // Switched on again only through the focus.
    table->blockSignals(true);
    table->setHighlightCurrentLine(true);
    table->blockSignals(false);
    // Row -1 stands for no row and leaves the rectangle empty, so the frame found at the end can
    // only come from the focus.
    table->drawCurrentLine(-1, 0);
    ASSERT_TRUE(table->currentLineRect().isNull());
    table->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(table->currentLineRect(), rowFrame(2));
}

TEST_F(SpecialTableTest, SingleRowSelectionPaintsTheCurrentCellSelected)
{
    table->setSelectionMode(QSpecialTableWidget::SingleRow);
    EXPECT_EQ(table->tableSelectionMode(), QSpecialTableWidget::SingleRow);
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 1);
    // The whole row is selected, although only the current cell moved.
    EXPECT_TRUE(table->isRowSelected(1, true));
    wait(20);
    const QImage shot = table->viewport()->grab().toImage();
    const QRect cell = table->visualRect(table->model()->index(1, 0));
    const QColor highlight = table->palette().color(QPalette::Active, QPalette::Highlight);
    // Sampled 3 pixels inside the left edge at half height, off the cell's border. By default Qt
    // paints a current cell with a focus mark only; here it must have the full selection colour.
    EXPECT_EQ(shot.pixelColor(cell.left() + 3, cell.center().y()), highlight);
}

TEST_F(SpecialTableTest, KeysOfTheTable)
{
    KeyCounter parentKeys;
    // Key presses the table does not accept travel on to its parent, where this filter counts
    // them. The filter is a local object, and Qt drops it from the form when it is destroyed.
    form->installEventFilter(&parentKeys);
    table->setCurrentCell(2, 1);
    for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(table, Qt::Key(k));
        EXPECT_EQ(table->currentRow(), 2);
        EXPECT_EQ(table->currentColumn(), 1);
        EXPECT_FALSE(table->isEditing());
    }
    EXPECT_EQ(parentKeys.presses, 0);   // no key travels on to the parent
    table->setCurrentCell(2, 0);
    // In the first column Backtab, and in the last column Tab, leaves the current cell where it is
    // instead of wrapping to another row.
    QTest::keyClick(table, Qt::Key_Backtab);
    EXPECT_EQ(table->currentColumn(), 0);
    table->setCurrentCell(2, 3);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(table->currentColumn(), 3);
    table->hideRow(3);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 4);   // the hidden row is skipped

    // F2 keeps the cell's text in the editor, while typing a letter replaces it.
    QTest::keyClick(table, Qt::Key_F2);
    ASSERT_TRUE(table->isEditing());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "4.3");   // edited, not replaced
    EXPECT_EQ(editor()->objectName(), "qt_lineeditor");
}

TEST_F(SpecialTableTest, TabInTheEditorEndsTheEditAndMovesOn)
{
    table->setColumnReadOnly(2, true);
    // The cell is emptied first, so that the text found later is just the typed letter.
    table->clearCell(1, 3);
    table->setCurrentCell(1, 3);
    QTest::keyClick(table, Qt::Key_X);
    ASSERT_NE(editor(), nullptr);
    // Column 3 is the last one: Tab stores the text but has nowhere to go, so the cell stays and
    // no new editor opens.
    QTest::keyClick(editor(), Qt::Key_Tab);
    // The editor is closed and the cell moved through the event loop, so the results are read only
    // after it has run.
    wait(10);
    EXPECT_EQ(table->text(1, 3), "x");
    EXPECT_EQ(table->currentColumn(), 3);
    EXPECT_FALSE(table->isEditing());

    // From column 1 the read-only column 2 is skipped; the editor opens.
    table->setCurrentCell(1, 1);
    QTest::keyClick(table, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab);
    wait(10);
    EXPECT_EQ(table->currentColumn(), 3);
    EXPECT_TRUE(table->isEditing());
}

TEST_F(SpecialTableTest, ConfirmedEditReportsTheValueAndPassesOverHiddenRows)
{
    // Set up before setText(), so the count of 1 further down also proves that the program's write
    // sent nothing.
    QSignalSpy values(table, &QSpecialTableWidget::valueChanged);
    table->setText(0, 0, "program");   // the program's own writes are not reported
    table->hideRow(2);
    table->setCurrentCell(1, 1);
    // Typing a letter opens the editor and replaces "1.1", which leaves "x" alone in the cell.
    QTest::keyClick(table, Qt::Key_X);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    wait(10);
    EXPECT_EQ(table->text(1, 1), "x");
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toInt(), 1);
    EXPECT_EQ(values.at(0).at(1).toInt(), 1);
    EXPECT_EQ(table->currentRow(), 3);   // the hidden row 2 is passed over
    EXPECT_EQ(table->currentColumn(), 1);
    // Past the last row: the top of the next column.
    table->setCurrentCell(4, 1);
    QTest::keyClick(table, Qt::Key_Y);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    wait(10);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 2);
    EXPECT_EQ(values.count(), 2);
}

TEST_F(SpecialTableTest, ReleaseOnTheCurrentCellIsAClick)
{
    QSignalSpy clicks(table, &QTable::clicked);
    const QPoint at = table->visualRect(table->model()->index(2, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 2);

    QSignalSpy menus(table, &QSpecialTableWidget::contextMenuRequested);
    // The event is built and sent by hand to the viewport, with the position in its coordinates
    // and also in those of the screen. Being accepted, it does not travel on to the parent.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(table->viewport(), &menu);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(menu.isAccepted());
}

// ---- the picture scroll view --------------------------------------------------------------------

namespace {

// Makes the number of re-fits visible: the override counts a call and then does the real work
// through the base class, so the view behaves as usual.
class CountingView : public ScrollView {
public:
    using ScrollView::ScrollView;
    int fits = 0;

protected:
    void fitContents() override
    {
        ++fits;
        ScrollView::fitContents();
    }
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        holder = new QWidget;
        holder->resize(300, 200);
        view = new CountingView(holder, "view");
        holder->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(holder));
        // Showing the window causes a resize and with it a re-fit. It is run here and the counter
        // set to 0, so that tests count only what they cause themselves.
        settle();
        fireRescale();
        view->fits = 0;
    }
    // Lets the posted layout and resize events arrive.
    static void settle()
    {
        // Layout requests are posted events that can resize the children, so the event loop runs
        // once more after them. No time is waited, which leaves a timer of 200 ms still pending.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Runs the pending 200 ms re-fit now instead of waiting for it; false
    // when no re-fit was pending.
    bool fireRescale()
    {
        QTimer* t = view->rescaleTimer();
        if (!t->isActive())
            return false;
        EXPECT_EQ(t->interval(), 200);
        // This also changes the interval of the timer, so the check for 200 on the next call shows
        // that the view sets it again for each re-fit.
        t->start(0);
        return QTest::qWaitFor([t] { return !t->isActive(); }, 5000);
    }
    void TearDown() override { delete holder; }
    QString picture(const char* name, int w, int h)
    {
        // Writes a one-coloured picture into the temporary directory, which is removed with the
        // fixture. The tests choose its proportions, and these decide the direction of scrolling.
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = dir.filePath(QString::fromLatin1(name));
        img.save(path, "PNG");
        return path;
    }

    QTemporaryDir dir;
    QWidget* holder = nullptr;
    CountingView* view = nullptr;
};

} // namespace

TEST_F(ScrollViewTest, FillsItsParentThroughALayout)
{
    // The view puts itself into a layout of its parent; the fixture sets none.
    ASSERT_NE(holder->layout(), nullptr);
    EXPECT_EQ(holder->layout()->indexOf(view), 0);
    EXPECT_EQ(view->size(), holder->size());
}

TEST_F(ScrollViewTest, PictureThatDoesNotLoad)
{
    // A text is set first to show that a failed load clears the label instead of leaving the old
    // content.
    view->setText("text first");
    EXPECT_FALSE(view->setImageFile(dir.filePath("missing.png")));
    EXPECT_TRUE(view->label()->text().isEmpty());
    EXPECT_FALSE(view->loadScaled(dir.filePath("missing.png")));
}

TEST_F(ScrollViewTest, ScaledPictureScrollsInItsLongerDirectionOnly)
{
    // The height is brought to the view's 200; in proportion, 400 by 100 then becomes 800 wide,
    // more than the 300 there are. The tall picture is the same case turned: 300 wide and 1200
    // high.
    ASSERT_TRUE(view->loadScaled(picture("wide.png", 400, 100)));
    EXPECT_EQ(view->label()->pixmap().height(), view->height());
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_TRUE(view->loadScaled(picture("tall.png", 100, 400)));
    EXPECT_EQ(view->label()->pixmap().width(), view->width());
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(ScrollViewTest, ResizesWithin200MillisecondsRefitOnce)
{
    ASSERT_TRUE(view->setImageFile(picture("wide.png", 400, 100)));
    settle();
    // Ends the re-fit left over from loading and clears the count, so that the resizes start from
    // a quiet view.
    fireRescale();
    view->fits = 0;
    // Three resizes in a row restart the one timer: one re-fit follows.
    holder->resize(320, 210);
    settle();
    holder->resize(340, 220);
    settle();
    holder->resize(360, 230);
    settle();
    // This holds only while the steps above take less than 200 ms, since the last resize started
    // the timer anew.
    EXPECT_EQ(view->fits, 0);
    ASSERT_TRUE(fireRescale());
    EXPECT_EQ(view->fits, 1);
    // Fitted into the view less 20 pixels each way.
    EXPECT_EQ(view->label()->pixmap().height(), view->height() - 20);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The viewport resize that the new scroll bars cause is not answered;
    // a later resize of the user is.
    settle();
    // Were that resize answered, each re-fit would start the next one and the view would never
    // come to rest.
    EXPECT_FALSE(view->rescaleTimer()->isActive());
    EXPECT_EQ(view->fits, 1);
    holder->resize(300, 200);
    settle();
    ASSERT_TRUE(fireRescale());
    EXPECT_EQ(view->fits, 2);
}

TEST_F(ScrollViewTest, TextModeHasNoScrollBars)
{
    view->setText("説明文");
    // Runs the re-fit directly, without the timer. For a text the label gets at least the width of
    // the view, and both bars stay off.
    view->timeout();
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GE(view->label()->minimumWidth(), view->width());
}

TEST_F(ScrollViewTest, StaysEnabled)
{
    view->setEnabled(false);
    EXPECT_TRUE(view->isEnabled());
    // setEnabled() of QWidget is not virtual, so the call through the base class takes another
    // path than the one above. Both must leave the view enabled.
    static_cast<QWidget*>(view)->setEnabled(false);
    EXPECT_TRUE(view->isEnabled());
    // Qt disables children along with their parent, and this the view cannot refuse. Its colours
    // for the disabled state are therefore the same as the active ones.
    holder->setEnabled(false);
    // Under a disabled parent the view keeps the enabled look.
    EXPECT_EQ(view->palette().color(QPalette::Disabled, QPalette::Base),
              view->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(view->label()->palette().color(QPalette::Disabled, QPalette::WindowText),
              view->label()->palette().color(QPalette::Active, QPalette::WindowText));
    // Qt does not enable a child again that was disabled by a call of its own, so this also shows
    // that the two calls above left no trace.
    holder->setEnabled(true);
    EXPECT_TRUE(view->isEnabled());
}
