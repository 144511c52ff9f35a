// The paged picture table and its cell kinds: orientation, paging and
// slider arithmetic, selection and marker, refills, key navigation that
// scrolls, moving a single selection, and the cells' texts and events.
#include "PicturesFixture.h"

#include "BitmapImgCell.h"
#include "CellImageDef.h"
#include "ImgTableWidget.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

namespace {

// Holds one table at a time. Each make destroys the table before it, so a pointer from an earlier
// make must not be used afterwards.
class ImgTableTest : public PicturesTest {
protected:
    void TearDown() override
    {
        // The table is a child of the holder, and the holder of the window, yet each has a
        // unique_ptr too. Going from the innermost outwards lets each child leave its parent
        // first; the other way round the parent would delete it and the unique_ptr would delete it
        // again.
        table.reset();
        holder.reset();
        PicturesTest::TearDown();
    }
    // A table in its own holder inside the active window, with n entries
    // "K000000" ... whose first text is "text i".
    ImgTableWidget* make(int rows, int cols, int n, int type = 1)
    {
        // The old table has to go before the assignment below destroys its holder.
        table.reset();
        holder = std::make_unique<QWidget>(window());
        holder->resize(600, 400);
        table = std::make_unique<ImgTableWidget>(rows, cols, type, holder.get());
        for (int i = 0; i < n; ++i)
            table->addImage(QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("text %1").arg(i),
                            QStringLiteral("second %1").arg(i));
        table->setExpectedCount(n);
        holder->show();
        table->showPage(0);
        return table.get();
    }
    // A cell without an entry gives an empty string, so a check on a blank cell fails plainly
    // instead of following a null pointer.
    QString shown(int cell) const
    {
        CCellImageDef* def = table->entryOf(table->cell(cell));
        return def ? def->text1 : QString();
    }
    // Selection and marker show as the Window colour of a label's palette.
    static QColor background(QLabel* label) { return label->palette().color(QPalette::Window); }

    std::unique_ptr<QWidget> holder;
    std::unique_ptr<ImgTableWidget> table;
};

} // namespace

TEST_F(ImgTableTest, OrientationPagingAndSlider)
{
    struct Case {
        int rows, cols, count;
        bool vertical;
        int perLine, linesPerPage, pages, maximum;
        const char* label;
    };
    // Entries fill whole lines, and the slider stops where the last page is full. Three by three
    // with 11 entries: 4 lines, 2 pages, maximum 4 - 3 = 1. Three rows by five columns with 20:
    // the table is horizontal, a line holds 3, so 7 lines, 2 pages and maximum 7 - 5 = 2.
    const Case cases[] = {
        {3, 3, 8, true, 3, 3, 1, 0, "1/3"},   {3, 3, 11, true, 3, 3, 2, 1, "1/4"},
        {4, 1, 16, true, 1, 4, 4, 12, "1/16"}, {3, 5, 20, false, 3, 5, 2, 2, "1/7"},
        {1, 4, 9, false, 1, 4, 3, 5, "1/9"},
    };
    for (const Case& c : cases) {
        ImgTableWidget* t = make(c.rows, c.cols, c.count);
        EXPECT_EQ(t->isVertical(), c.vertical) << c.rows << "x" << c.cols;
        EXPECT_EQ(t->slider()->orientation(), c.vertical ? Qt::Vertical : Qt::Horizontal);
        EXPECT_EQ(t->entriesPerLine(), c.perLine);
        EXPECT_EQ(t->linesPerPage(), c.linesPerPage);
        EXPECT_EQ(t->pages(), c.pages) << c.count;
        EXPECT_EQ(t->slider()->maximum(), c.maximum) << c.count;
        EXPECT_EQ(t->cells().size(), c.rows * c.cols);
        // The label reads the first line, counted from 1, over the number of lines. It is read
        // between press and release.
        t->scrollSliderPressed();
        EXPECT_EQ(t->lineLabel()->text(), QString(c.label));
        t->scrollSliderReleased();
    }
    // A horizontal table of three rows: a line is a column of three.
    ImgTableWidget* t = make(3, 5, 20);
    t->showPage(1);
    EXPECT_EQ(t->line(), 5);
    EXPECT_EQ(shown(0), QString("text 15"));
    EXPECT_EQ(shown(4), QString("text 19"));
    EXPECT_TRUE(t->cell(5)->isBlank());
    EXPECT_EQ(t->firstVisibleIndex(), 15);
    t->clearImages();
    EXPECT_EQ(t->imageDefs().size(), 0);
    EXPECT_EQ(t->slider()->maximum(), 0);
    EXPECT_TRUE(t->cell(0)->isBlank());
    EXPECT_EQ(t->currentImage(), -1);
}

TEST_F(ImgTableTest, SingleSelectionAndMarker)
{
    ImgTableWidget* t = make(3, 3, 5);
    t->setSingleSelect(true);
    QSignalSpy clicks(t, &ImgTableWidget::clicked);
    auto* cell0 = static_cast<BitmapImgCell*>(t->cell(0));
    auto* cell1 = static_cast<BitmapImgCell*>(t->cell(1));
    QTest::mouseClick(cell0, Qt::LeftButton);
    // With single selection a click on the selected cell does not clear it, but it is still
    // reported, hence two signals.
    QTest::mouseClick(cell0, Qt::LeftButton);   // stays selected
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_TRUE(t->imageDefs().at(0)->selected);
    EXPECT_EQ(t->currentImage(), 0);
    EXPECT_EQ(background(cell0->label(1)), QColor(Qt::yellow));
    // Choosing another entry takes the selection, and the yellow, from the one before.
    QTest::mouseClick(cell1, Qt::LeftButton);
    EXPECT_FALSE(t->imageDefs().at(0)->selected);
    EXPECT_EQ(t->selectedCount(), 1);
    EXPECT_EQ(t->firstSelected(), 1);
    EXPECT_NE(background(cell0->label(1)), QColor(Qt::yellow));
    EXPECT_EQ(background(cell1->label(1)), QColor(Qt::yellow));

    // The marker is cyan whether selected or not.
    t->setMarker(t->imageDefs().at(2));
    EXPECT_EQ(background(static_cast<BitmapImgCell*>(t->cell(2))->label(1)), QColor(Qt::cyan));
    // The value returned agrees with the number of entries selected after the call: 1 here, still
    // 1 for the index 99 that does not exist, and 0 once the selection is cleared.
    EXPECT_EQ(t->selectImage(2), 1);
    EXPECT_EQ(background(static_cast<BitmapImgCell*>(t->cell(2))->label(1)), QColor(Qt::cyan));
    EXPECT_EQ(t->selectImage(99), 1);
    EXPECT_EQ(t->clearSelection(), 0);

    // Multiple selection: clicks toggle; firstSelected is single-only.
    t->setSingleSelect(false);
    QTest::mouseClick(cell0, Qt::LeftButton);
    QTest::mouseClick(cell1, Qt::LeftButton);
    EXPECT_EQ(t->selectedCount(), 2);
    // Two entries are selected, but outside single selection there is no one entry to name, so the
    // answer is -1.
    EXPECT_EQ(t->firstSelected(), -1);
    QTest::mouseClick(cell1, Qt::LeftButton);
    EXPECT_EQ(t->selectedCount(), 1);
    EXPECT_EQ(t->unselectImage(0), 0);
}

// imageNeeded is the table's request for a picture, so counting its signals shows which cells were
// filled again. Five entries on a strip of four cells leave one line to scroll.
TEST_F(ImgTableTest, RefillsOnlyChangedEntries)
{
    ImgTableWidget* t = make(1, 4, 0);
    for (const char* key : {"A000001", "", "A000003", "A000004", "A000005"})
        t->addImage(key, "t");
    t->setExpectedCount(5);
    QList<CCellImageDef*> needed;
    QObject::connect(t, &ImgTableWidget::imageNeeded, t,
                     [&needed](ImgCellBase*, CCellImageDef* def) { needed << def; });
    t->showFromLine(0);
    EXPECT_EQ(needed.size(), 4);
    needed.clear();
    // Without force only cells whose key has changed ask again. An empty key cannot show that its
    // cell is up to date, so entry 1 asks each time.
    t->refresh(false);
    ASSERT_EQ(needed.size(), 1);   // the entry with an empty key
    EXPECT_EQ(needed.at(0), t->imageDefs().at(1));
    needed.clear();
    t->refresh(true);
    EXPECT_EQ(needed.size(), 4);
    needed.clear();
    // Moving by one line gives each of the four cells another entry, so all of them ask.
    t->showFromLine(1);
    EXPECT_EQ(needed.size(), 4);
}

// In a strip of one row each line is a single entry, so scrolling by a line moves the entries one
// cell along. Right in the last cell and Left in the first scroll; elsewhere the focus moves and
// the line stays.
TEST_F(ImgTableTest, KeysScrollAHorizontalStrip)
{
    ImgTableWidget* t = make(1, 6, 10);
    ASSERT_TRUE(t->focusCellNum(5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(t->line(), 1);
    EXPECT_EQ(t->slider()->value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(5));
    EXPECT_EQ(shown(5), QString("text 6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(4));
    ASSERT_TRUE(t->focusCellNum(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);   // scrolls back, stays in cell 0
    EXPECT_EQ(t->line(), 0);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(0));

    QSignalSpy fkeys(t, &ImgTableWidget::fkeyEvent);
    QSignalSpy escape(t, &ImgTableWidget::escapePressed);
    QSignalSpy clicks(t, &ImgTableWidget::clicked);
    // The table passes on what its focused cell receives: a function key by its number, Escape by
    // its own signal, and Return as a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(fkeys.size(), 1);
    EXPECT_EQ(fkeys.at(0).at(0).toInt(), 10);
    EXPECT_EQ(escape.size(), 1);
    EXPECT_EQ(clicks.size(), 1);

    // Less than a page: Right on the last entry does nothing.
    ImgTableWidget* small = make(1, 6, 3);
    // make has destroyed the table behind t, so only small may be used from here on.
    ASSERT_TRUE(small->focusCellNum(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), small->cell(2));
    EXPECT_FALSE(small->focusCellNum(3));   // blank
    EXPECT_FALSE(small->focusCellNum(6));   // not a cell
}

TEST_F(ImgTableTest, KeysScrollAVerticalGrid)
{
    // The entry in a cell is line times 3 plus the cell. After Down the line is 1, and cell 8
    // would hold entry 11, one past the last, so the focus goes to cell 7 with entry 10.
    ImgTableWidget* t = make(3, 3, 11);   // 4 lines, the last holds entries 9 and 10
    ASSERT_TRUE(t->focusCellNum(8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(t->line(), 1);
    // The last line is partial: the focus moves left to its last entry.
    EXPECT_EQ(QApplication::focusWidget(), t->cell(7));
    EXPECT_EQ(shown(7), QString("text 10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(t->line(), 0);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(1));
}

TEST_F(ImgTableTest, SingleSelectionStepsAndTheFocusFollows)
{
    ImgTableWidget* t = make(1, 4, 10);
    t->setSingleSelect(true);
    t->selectImage(3);
    t->selectNextEntry(true);   // scrolls one entry on
    EXPECT_EQ(t->firstSelected(), 4);
    EXPECT_EQ(t->line(), 1);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(3));
    EXPECT_EQ(shown(3), QString("text 4"));

    t->selectImage(1);           // line 1 shows 1 ... 4
    t->selectPreviousEntry(true);   // scrolls one entry back
    EXPECT_EQ(t->firstSelected(), 0);
    EXPECT_EQ(t->line(), 0);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(0));

    // An entry out of sight is first brought into view.
    t->selectImage(9);
    t->selectPreviousEntry(true);
    EXPECT_EQ(t->firstSelected(), 8);
    EXPECT_EQ(t->line(), 6);
    EXPECT_EQ(QApplication::focusWidget(), t->cell(2));
    // The last entry stays selected.
    t->selectImage(9);
    t->selectNextEntry(true);
    EXPECT_EQ(t->firstSelected(), 9);
    EXPECT_TRUE(t->focusImage(0));
    EXPECT_EQ(t->line(), 0);
}

TEST_F(ImgTableTest, BlankCellsReportOnlyEscapeAndFKeys)
{
    ImgTableWidget* t = make(1, 4, 2);
    ImgCellBase* blank = t->cell(3);
    ASSERT_TRUE(blank->isBlank());
    QSignalSpy keys(blank, &ImgCellBase::keypress);
    QSignalSpy clicks(blank, &ImgCellBase::clicked);
    QSignalSpy focus(blank, &ImgCellBase::focusEvent);
    // The events are sent straight to the cell, so it need not have the focus. Of the four inputs
    // F3 and Escape are reported; Left and the mouse click are dropped, and no focus event is
    // sent.
    QTest::keyClick(blank, Qt::Key_F3);
    QTest::keyClick(blank, Qt::Key_Escape);
    QTest::keyClick(blank, Qt::Key_Left);
    QTest::mouseClick(blank, Qt::LeftButton);
    EXPECT_EQ(keys.size(), 2);
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_EQ(focus.size(), 0);
    // A disabled table: its cells likewise.
    t->setEnabled(false);
    QSignalSpy tableClicks(t, &ImgTableWidget::clicked);
    QTest::mouseClick(t->cell(0), Qt::LeftButton);
    EXPECT_EQ(tableClicks.size(), 0);
}

TEST_F(ImgTableTest, CellKindsFitAndWrapTheirTexts)
{
    struct Case {
        int type;
        int label;       // the wrapped label
        int line;        // the kind's line height: the least a line gets
    };
    const Case cases[] = {{1, 1, 15}, {2, 2, 15}, {3, 1, 18}, {4, 2, 15}};
    // The first two texts are equal, so the same strings are expected whether a kind wraps its
    // first or its second label.
    CCellImageDef def("KEY0001", "ABCDEFGHIJ", "ABCDEFGHIJ", "three", "four", "five");
    for (const Case& c : cases) {
        std::unique_ptr<BitmapImgCell> cell;
        switch (c.type) {
        case 1: cell = std::make_unique<BitmapImgCell1>(nullptr, 2, 0); break;
        case 2: cell = std::make_unique<BitmapImgCell1_2>(nullptr, 2, 0); break;
        case 3: cell = std::make_unique<BitmapImgCell1_3>(nullptr, 2, 0); break;
        default: cell = std::make_unique<BitmapImgCell2>(nullptr, 2, 0); break;
        }
        // At width 4 the ten letters are cut to "ABCD". With wrapping they become pieces of 4, 4
        // and 2, each followed by a line break. A new width or wrap setting is followed by another
        // fill, which sets the texts anew.
        cell->setTextWidth(4);
        cell->fill(&def);
        EXPECT_EQ(cell->label(c.label)->text(), QString("ABCD")) << c.type;
        EXPECT_EQ(cell->imageKey(), QString("KEY0001"));
        cell->setWrap(true);
        cell->fill(&def);
        EXPECT_EQ(cell->label(c.label)->text(), QString("ABCD\nEFGH\nIJ\n")) << c.type;
        // Three lines of the kind's line height where a small font fits in
        // them; in a font whose three lines need more, their height and the
        // frame's: none is cut.
        QLabel* wrapped = cell->label(c.label);
        // The height is worked out in fill from the label's font at that moment, so each change of
        // font needs a fill before the check. At 7 pixels the least height decides: 3 * 15 = 45,
        // or 3 * 18 = 54 for kind 3.
        QFont small = wrapped->font();
        small.setPixelSize(7);
        wrapped->setFont(small);
        cell->fill(&def);
        EXPECT_EQ(wrapped->maximumHeight(), 3 * c.line) << c.type;
        QFont large = wrapped->font();
        // At 20 pixels three lines take about 60, more than either least height, so now the font
        // decides.
        large.setPixelSize(20);
        wrapped->setFont(large);
        cell->fill(&def);
        EXPECT_GE(wrapped->maximumHeight(), 3 * wrapped->fontMetrics().lineSpacing() + 2 * wrapped->frameWidth())
            << c.type;
        // Equal limits fix the height, so a layout can neither squeeze nor stretch the label.
        EXPECT_EQ(wrapped->minimumHeight(), wrapped->maximumHeight()) << c.type;
        // The tool tip keeps the whole text, whatever the label had to cut.
        EXPECT_EQ(cell->label(c.label)->toolTip(), QString("ABCDEFGHIJ"));
    }
    // Kind 4 shows its first text as it is; kind 5 never wraps its second.
    BitmapImgCell2 four(nullptr, 2, 0);
    four.setTextWidth(4);
    four.fill(&def);
    EXPECT_EQ(four.label(1)->text(), QString("ABCDEFGHIJ"));
    BitmapImgCell5 five(nullptr, 2, 0);
    five.setTextWidth(4);
    five.setWrap(true);
    five.fill(&def);
    EXPECT_EQ(five.label(2)->text(), QString("ABCD"));
    EXPECT_EQ(five.label(5)->text(), QString("five"));
    // Wrapping is on, but the height stays within one line: 15, or the font's line and the frame
    // if that is more.
    EXPECT_LE(five.label(2)->maximumHeight(),
              std::max(15, five.label(2)->fontMetrics().lineSpacing() + 2 * five.label(2)->frameWidth()));

    // Kind 0 has no text to colour.
    BitmapImgCell0 zero(nullptr, 2, 0);
    zero.fill(&def);
    zero.setSelection(true, Qt::yellow);
    EXPECT_TRUE(zero.isSelected());
    // A caller that may meet kind 0 has to expect a null label. The selection is still recorded in
    // the cell, only without a colour.
    EXPECT_EQ(zero.label(1), nullptr);
    EXPECT_EQ(zero.pictureLabel()->text(), QString());
    zero.setPixmap(QImage(12, 8, QImage::Format_RGB32));
    EXPECT_EQ(zero.pictureLabel()->pixmap().size(), QSize(12, 8));
}

TEST_F(ImgTableTest, CellTypesWithoutMakerGiveNoCells)
{
    // Without a maker the table is still constructed, but its cell list is empty, so code must not
    // count on rows times columns cells.
    EXPECT_FALSE(ImgTableWidget::hasCellMaker(7));
    ImgTableWidget bad(2, 2, 7);
    EXPECT_TRUE(bad.cells().isEmpty());
    // A registered maker fills its type (the vector cell's is put back after).
    ImgTableWidget::setCellMaker(6, [](QWidget* parent, int margin, int spacing) -> ImgCellBase* {
        // The new cell is handed its parent, which owns it as Qt children are owned.
        return new BitmapImgCell1(parent, margin, spacing);
    });
    ImgTableWidget made(1, 2, 6);
    EXPECT_EQ(made.cells().size(), 2);
    ImgTableWidget::setCellMaker(6, ImgTableWidget::CellMaker());
}
