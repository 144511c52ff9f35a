// The part-name input G30700: its entry checks, the rows that the group
// codes and the exploded diagram hand over, and what F10 and F12 hand on.
#include "PartNameFixture.h"
#include "../common/LiveWindow.h"

namespace {

class G30700Test : public PartNameFixture {
protected:
    // The caller is opened first so that it lies below G30700 in the history and Escape has a
    // screen to return to.
    void openFrom(const char* caller)
    {
        open(caller);
        open("G30700");
        ASSERT_EQ(frontName(), QStringLiteral("G30700"));
    }
    // Types a quantity into the table's quantity editor of a row.
    void typeQuantity(int row, const QString& q)
    {
        // The editor exists only once input has started on the row. Selecting its content makes
        // the typed digits replace the old quantity instead of adding to it. No Enter is sent, so
        // the key pressed next by the test has to cope with the quantity as typed.
        handler()->startInput(row);
        QLineEdit* e = handler()->currentEditor;
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, q);
    }
    // F10 opens the result list; back from it.
    void translateAndComeBack()
    {
        fkey(10);
        ASSERT_EQ(frontName(), QStringLiteral("G50100"));
        front()->getController()->escapePressed();
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G30700"));
    }
};

TEST_F(G30700Test, TheCodeEntryIsCheckedBeforeTheList)
{
    start();
    openFrom("G30200");
    QTest::keyClicks(edit("IN001"), "ab*");
    // Input is turned into capitals while typing. Three characters with a star are still too
    // short, hence the message.
    EXPECT_EQ(edit("IN001")->text(), QStringLiteral("AB*"));
    widget<QPushButton>("BT001")->click();
    EXPECT_EQ(frontMessage(), text("ME307005"));

    // Nothing entered at all.
    edit("IN001")->clear();
    widget<QPushButton>("BT001")->click();
    EXPECT_EQ(frontMessage(), text("ME307002"));

    // A star followed by a further character cannot be typed; four with a
    // star pass the check and go to the list, which finds nothing.
    QTest::keyClicks(edit("IN001"), "zzz*q");
    EXPECT_EQ(edit("IN001")->text(), QStringLiteral("ZZZ*"));
    widget<QPushButton>("BT001")->click();
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G30700"));
    EXPECT_EQ(frontMessage(), text("ME307001"));

    // The sixth character moves on to the quantity, which then holds "01".
    edit("IN001")->clear();
    QTest::keyClicks(edit("IN001"), "11041a");
    EXPECT_EQ(edit("IN003")->text(), QStringLiteral("01"));
    EXPECT_TRUE(edit("IN003")->hasFocus());
    // Two digits are not enough: a quantity of zero is refused as well.
    edit("IN003")->setText(QStringLiteral("00"));
    widget<QPushButton>("BT001")->click();
    EXPECT_EQ(frontMessage(), text("ME307006"));

    // A long name is cut to 60 bytes.
    edit("IN002")->setText(QString(35, QChar(0x30AC)));
    // The katakana letter counts as two bytes here, so 35 letters are 70 bytes and 30 of them fill
    // the 60.
    EXPECT_EQ(edit("IN002")->text().size(), 30);
}

TEST_F(G30700Test, GroupCodesWithoutAResultLeaveNoEmptyRow)
{
    start();
    CommonData* data = CommonData::instance();
    // The middle code has no match in the catalogue. Its name must vanish with it, otherwise NONE
    // would slip into the row of 43511.
    data->handoverCodes = QStringList{QStringLiteral("11041"), QStringLiteral("ZZZZ9"), QStringLiteral("43511")};
    data->handoverNames = QStringList{QStringLiteral("HEAD GASKET"), QStringLiteral("NONE"), QStringLiteral("DISC")};
    openFrom("G40200");
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("11041"), QStringLiteral("43511")}));
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("HEAD GASKET"), QStringLiteral("DISC")}));

    // The second typed row is the second table row.
    typeQuantity(1, QStringLiteral("4"));
    // The single digit 4 comes back as 04, and the row left alone keeps its default of 01.
    translateAndComeBack();
    EXPECT_EQ(data->handoverCodes, (QStringList{QStringLiteral("11041"), QStringLiteral("43511")}));
    EXPECT_EQ(data->handoverQuantities, (QStringList{QStringLiteral("01"), QStringLiteral("04")}));
    EXPECT_TRUE(data->handoverNames.isEmpty());
}

TEST_F(G30700Test, DiagramRecordsThatShareARowTakeItsQuantity)
{
    start();
    CommonData* data = CommonData::instance();
    // The first two records have the same figure and the same first five characters, so they
    // become one row, 11041-, with quantity 02. The third comes without figure and name, and the
    // screen looks both up.
    data->diagramSelection = {
        DiagramSelectionRow{QStringLiteral("0101"), QStringLiteral("1104154G10"), QString(), 2, 1},
        DiagramSelectionRow{QStringLiteral("0101"), QStringLiteral("1104154G11"), QString(), 2, 1},
        DiagramSelectionRow{QString(), QStringLiteral("43511"), QString(), 1, 3},
    };
    openFrom("G30400");
    ASSERT_EQ(column(1), (QStringList{QStringLiteral("11041-"), QStringLiteral("43511")}));
    EXPECT_EQ(column(2).at(1), QStringLiteral("ディスク,フロントブレーキ"));
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("02"), QStringLiteral("01")}));
    // The completed records go back: the part-name code found its figure.
    EXPECT_EQ(data->diagramSelection.at(2).figureNo, QStringLiteral("0201"));

    typeQuantity(0, QStringLiteral("03"));
    translateAndComeBack();
    // Two rows expand to three records again: the 03 typed once is handed on for both part numbers
    // behind the first row.
    EXPECT_EQ(data->handoverCodes,
              (QStringList{QStringLiteral("1104154G10"), QStringLiteral("1104154G11"), QStringLiteral("43511")}));
    EXPECT_EQ(data->handoverQuantities, (QStringList{QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("01")}));

    fkey(12);
    // Figures are listed once each, so the two records of 0101 give one entry, while codes and
    // quantities stay one per record.
    EXPECT_EQ(data->diagramFigures, (QStringList{QStringLiteral("0101"), QStringLiteral("0201")}));
    EXPECT_EQ(data->handoverQuantities, (QStringList{QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("01")}));
    EXPECT_EQ(frontName(), QStringLiteral("G30400"));
}

TEST_F(G30700Test, TypedRowsGoToTheirFiguresWithF12)
{
    start();
    CommonData* data = CommonData::instance();
    data->handoverCodes = QStringList{QStringLiteral("11041"), QStringLiteral("44101")};
    data->handoverNames = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    openFrom("G40200");
    ASSERT_EQ(table()->numRows(), 2);
    // These rows came from group codes without any figure, so F12 has to find the figures by code.
    // It goes forward to G30400 although the caller was G40200.
    fkey(12);
    EXPECT_EQ(frontName(), QStringLiteral("G30400"));
    EXPECT_EQ(data->diagramFigures, (QStringList{QStringLiteral("0101"), QStringLiteral("0201")}));
    EXPECT_EQ(data->handoverCodes, (QStringList{QStringLiteral("11041"), QStringLiteral("44101")}));
}

TEST_F(G30700Test, AnInvalidQuantityBlocksTheKeys)
{
    start();
    CommonData* data = CommonData::instance();
    data->handoverCodes = QStringList{QStringLiteral("11041"), QStringLiteral("43511")};
    data->handoverNames = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    openFrom("G40200");
    typeQuantity(1, QStringLiteral("0"));
    // The screen has already taken its rows from the list. Emptying it now means that any code
    // found after F10 would have been written by the refused key.
    data->handoverCodes.clear();
    fkey(10);
    EXPECT_EQ(frontMessage(), text("ME307006"));
    // The table moves to the row with the wrong quantity, so that the clerk sees which one to
    // correct.
    EXPECT_EQ(table()->currentRow(), 1);
    EXPECT_TRUE(data->handoverCodes.isEmpty());
    EXPECT_EQ(frontName(), QStringLiteral("G30700"));
}

TEST_F(G30700Test, DeletingAndClearingRows)
{
    start();
    CommonData* data = CommonData::instance();
    data->handoverCodes = QStringList{QStringLiteral("11041"), QStringLiteral("43511"), QStringLiteral("44101")};
    data->handoverNames = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    openFrom("G40200");
    // No row is selected yet, so F2 only gives a message and the three rows stay.
    fkey(2);
    EXPECT_EQ(frontMessage(), text("ME307004"));
    handler()->selectRow(1);
    fkey(2);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("11041"), QStringLiteral("44101")}));
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    // The deleted part must be gone from the data behind the table too, not just from the display:
    // F10 hands on the two remaining codes.
    translateAndComeBack();
    EXPECT_EQ(data->handoverCodes, (QStringList{QStringLiteral("11041"), QStringLiteral("44101")}));

    fkey(1);
    EXPECT_EQ(table()->numRows(), 0);
    // With the list emptied by F1, F10 has nothing to hand on and reports it.
    fkey(10);
    EXPECT_EQ(frontMessage(), text("ME307003"));
}

TEST_F(G30700Test, WithoutPartNameCodeDataNothingIsHandedOnAndTheScreenSaysWhy)
{
    start();
    CommonData* data = CommonData::instance();
    data->handoverCodes = QStringList{QStringLiteral("11041")};
    data->handoverNames = QStringList{QStringLiteral("A")};
    openFrom("G40200");
    ASSERT_EQ(table()->numRows(), 1);
    // The qualifier changes only after the row is built, since a code that finds nothing on
    // opening would leave no row for the keys to work on.
    data->catalogQualifiers = QStringList{QStringLiteral("A9")};
    for (int k : {10, 12}) {
        fkey(k);
        EXPECT_EQ(frontMessage(), text("ME307008")) << k;
        EXPECT_EQ(frontName(), QStringLiteral("G30700"));
    }
}

TEST_F(G30700Test, EscapeEmptiesTheHandOverAndGoesBack)
{
    start();
    openFrom("G30200");
    CommonData* data = CommonData::instance();
    // Filled after opening, so that the empty list at the end is the work of Escape and not of
    // start().
    data->handoverCodes = QStringList{QStringLiteral("X")};
    front()->getController()->escapePressed();
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G30200"));
    EXPECT_TRUE(data->handoverCodes.isEmpty());
    EXPECT_TRUE(data->pickedPartNames.isEmpty());
}

} // namespace

// The quantities as a clerk types them, the window shown and active: a
// click opens the row's quantity, Up takes the input to the row above and
// Backtab leaves the table for the search button; then the screen rests.
TEST_F(G30700Test, QuantitiesTypedInTheShownListStayAndTheScreenRests)
{
    using namespace livewindow;
    start();
    CommonData* data = CommonData::instance();
    data->handoverCodes = QStringList{QStringLiteral("11041"), QStringLiteral("43511")};
    data->handoverNames = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    openFrom("G40200");
    // Keyboard focus needs an active window, and the checks below depend on where the focus is.
    ASSERT_TRUE(showActive(front()->getWindow()));
    settle();
    Table2* t = table();
    SpecialTableHandler* h = handler();
    // The click lands on the code column, not on the quantity itself: a click there is enough to
    // open the quantity of that row.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(1, 1)).center());
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("4"))) << focusName().toStdString();
    EXPECT_EQ(t->currentRow(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // The row change alone is not enough; the next key goes to the focus widget, so the new editor
    // must exist and hold the focus first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->currentRow() == 0 && h->currentEditor && h->currentEditor->hasFocus(); },
                                2000))
        << focusName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QPushButton* search = widget<QPushButton>("BT001");
    EXPECT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, 2000)) << focusName().toStdString();
    // Focus must not wander back to the table once the button has it, so it is checked again after
    // the quiet period.
    EXPECT_EQ(restlessFor(400), 0);
    EXPECT_TRUE(search->hasFocus()) << focusName().toStdString();
    // The first row's editor was opened and left without typing and keeps 01, while the 4 is
    // stored as 04.
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("01"), QStringLiteral("04")}));
}
