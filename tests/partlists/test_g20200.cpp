// The new part-number list G20200 opened from the business menu (F4).
#include "PartListsFixture.h"

#include "G20200Ctrl.h"
#include "PartListCommon.h"

#include "Table2.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Exercises the part-number list screen from opening to printing: input checks, choosing a
// catalogue, searching from a month, and writing the print file. The helpers follow the order a
// user needs, with open first, then chooseCatalogue, then searchFrom, since a search without a
// catalogue is refused. The chosen catalogue travels through the lists in CommonData and is taken
// up when screenRestored is called with the catalogue list's name. Outcomes are read from the
// table, the labels and the message line.
class G20200Test : public PartListsFixture {
protected:
    void open()
    {
        startMenu();
        fkey("G10100", 4);
        ASSERT_EQ(current(), QStringLiteral("G20200"));
    }

    // The catalogue list hands its choice back as it does on a choice.
    void chooseCatalogue(const QString& code)
    {
        fkey("G20200", 2);
        // Every catalogue is listed: left by Escape, the choice is seeded.
        if (current() == QLatin1String("G30110")) {
            QTest::keyClick(widget<QWidget>("G30110", "table1"), Qt::Key_Escape);
            settle();
        }
        CommonData* d = CommonData::instance();
        // Code, car name and period start and end go in as one-entry lists, where entry 0 of each
        // belongs to the same catalogue; screenRestored then makes the screen read them.
        d->catalogCDList = QStringList{code};
        d->carNameList = QStringList{QStringLiteral("ｱﾙﾃｨｽ")};
        d->periodFromList = QStringList{QStringLiteral("201301")};
        d->periodToList = QStringList{QStringLiteral("999999")};
        screen("G20200")->getController()->screenRestored(QStringLiteral("G30110"));
    }

    // Fills in the start year and month and presses F10; a catalogue must have been chosen before,
    // or the screen answers with ME202004 instead of searching.
    void searchFrom(int year, int month)
    {
        widget<QSpinBox>("G20200", "IN002")->setValue(year);
        widget<QSpinBox>("G20200", "IN003")->setValue(month);
        fkey("G20200", 10);
    }

    Table2* table() const { return widget<Table2>("G20200", "table1"); }
};

TEST_F(G20200Test, StartsWithTodaysYearAndMonthAndNeedsACatalogue)
{
    open();
    EXPECT_EQ(widget<QSpinBox>("G20200", "IN002")->value(), 2024);
    EXPECT_EQ(widget<QSpinBox>("G20200", "IN003")->value(), 6);
    // The date fields are already filled with 2024 and 6, so the missing catalogue is what the
    // search complains about.
    fkey("G20200", 10);
    EXPECT_EQ(message("G20200"), messageOf("ME202004"));
}

TEST_F(G20200Test, TheCatalogueListSearchesTheTypedFilter)
{
    open();
    auto* in = widget<QLineEdit>("G20200", "IN001");
    // The lower-case letter is typed on purpose: the field turns 1201a1 into 1201A1 as the keys
    // arrive.
    QTest::keyClicks(in, "1201a1");
    EXPECT_EQ(in->text(), QStringLiteral("1201A1"));
    // One catalogue of that code: the list takes it and returns at once.
    fkey("G20200", 2);
    EXPECT_EQ(current(), QStringLiteral("G20200"));
    EXPECT_EQ(CommonData::instance()->catalogCDList, QStringList{QStringLiteral("1201A1")});
}

TEST_F(G20200Test, ListsThePartNumbersOfTheCatalogueFromTheMonth)
{
    open();
    chooseCatalogue(QStringLiteral("1201A1"));
    EXPECT_EQ(widget<QLabel>("G20200", "LB001_NOBG")->text(), QStringLiteral("ｱﾙﾃｨｽ"));
    // Once a catalogue is taken over, its code field is locked, so the text cannot drift away from
    // the choice held by the screen.
    EXPECT_FALSE(widget<QLineEdit>("G20200", "IN001")->isEnabled());
    // January 2000 lies well before the catalogue's period start of 201301, so the start month
    // shuts out none of its parts.
    searchFrom(2000, 1);
    Table2* t = table();
    ASSERT_GT(t->numRows(), 0) << message("G20200").toStdString();
    EXPECT_EQ(message("G20200"), messageOf("MG202002"));
    for (int r = 0; r < t->numRows(); ++r) {
        EXPECT_EQ(t->text(r, 0), partlists::rowNumberText(r));
        EXPECT_FALSE(t->text(r, 2).isEmpty()) << r;
    }
    EXPECT_TRUE(t->isEnabled());
}

TEST_F(G20200Test, APeriodStartAfterEveryHitFindsNothing)
{
    open();
    chooseCatalogue(QStringLiteral("1201A1"));
    // December 2099 is later than the start of every hit, so the search runs but leaves the table
    // empty.
    searchFrom(2099, 12);
    EXPECT_EQ(table()->numRows(), 0);
    EXPECT_EQ(message("G20200"), messageOf("ME202002"));
    // After an empty result the year stays editable, so the user can try another month without
    // starting over.
    EXPECT_TRUE(widget<QSpinBox>("G20200", "IN002")->isEnabled());
}

TEST_F(G20200Test, PrintWritesTheListFileAndAFailedFileStartsNothing)
{
    open();
    chooseCatalogue(QStringLiteral("1201A1"));
    searchFrom(2000, 1);
    ASSERT_GT(table()->numRows(), 0);
    auto* ctrl = screen("G20200")->getController();
    // Menu event 54 writes the list to TEMP/G20200.PRN under the program folder, using the rows
    // now in the table, which is why a search with hits comes first.
    ctrl->menuEvent(54);
    QFile prn(fx.path(QStringLiteral("kaldor/TEMP/G20200.PRN")));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    const QByteArray content = prn.readAll();
    prn.close();
    EXPECT_TRUE(content.startsWith("encoding=Shift-JIS\nprintsize=1\n<head>\n"));
    EXPECT_TRUE(content.contains("</head>\n<list>\n"));
    EXPECT_TRUE(content.endsWith("</list>"));
    EXPECT_TRUE(content.contains("2024/06/15\n"));

    ASSERT_TRUE(QFile::remove(prn.fileName()));
    // A folder with the same name takes the file's place, so opening it for writing fails and the
    // error path is reached.
    ASSERT_TRUE(QDir().mkpath(prn.fileName()));
    ctrl->menuEvent(54);
    EXPECT_EQ(message("G20200"), messageOf("ME202008"));
}

TEST_F(G20200Test, AMonthAbove12OrOf00IsEmptied)
{
    open();
    chooseCatalogue(QStringLiteral("1201A1"));
    // The text is set on the line edit inside the spin box, because setValue would go through the
    // box's own range handling and never deliver a raw 13 or 00.
    QLineEdit* month = widget<QSpinBox>("G20200", "IN003")->findChild<QLineEdit*>();
    ASSERT_NE(month, nullptr);
    for (const char* typed : {"13", "00"}) {
        month->setText(QLatin1String(typed));
        EXPECT_TRUE(month->text().isEmpty()) << typed;
    }
}

// Two catalogues picked on the catalogue list one after the other, with
// Home between: the header shows the car and the period of the row picked
// each time, and the second visit starts as empty as the first.
TEST_F(G20200Test, TheCataloguePickedOnTheListShowsItsCarAndPeriodEachTime)
{
    open();
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(widget<QLabel>("G20200", "LB001_NOBG")->text().isEmpty());
        EXPECT_TRUE(widget<QLabel>("G20200", "LB002_NOBG")->text().isEmpty());
        EXPECT_EQ(table()->numRows(), 0);
        fkey("G20200", 2);
        ASSERT_EQ(current(), QStringLiteral("G30110"));
        auto* list = widget<Table2>("G30110", "table1");
        ASSERT_GT(list->numRows(), 1);
        // The row is made current in a focused table before F10, since that key takes over the
        // current row. Car and period are read first, because the list is left afterwards.
        list->setFocus();
        list->setCurrentCell(row, 1);
        const QString car = list->text(row, 1);
        const QString period = list->text(row, 2);
        fkey("G30110", 10);
        ASSERT_EQ(current(), QStringLiteral("G20200"));
        EXPECT_EQ(widget<QLabel>("G20200", "LB001_NOBG")->text(), car);
        EXPECT_FALSE(widget<QLabel>("G20200", "LB002_NOBG")->text().isEmpty());
        // The list shows the period as one text, while the header splits it over two labels;
        // joined with a hyphen they must give the list's text again.
        EXPECT_EQ(widget<QLabel>("G20200", "LB002_NOBG")->text() + QLatin1Char('-')
                      + widget<QLabel>("G20200", "LB003_NOBG")->text(),
                  period);
        searchFrom(2000, 1);
        // Home goes to whichever widget has the focus after the search, as a real key press would,
        // and must lead back to the menu.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        settle();
        ASSERT_EQ(current(), QStringLiteral("G10100"));
        // Reopens the screen for the next pass, whose first checks then prove that nothing of the
        // previous catalogue remained.
        fkey("G10100", 4);
    }
}

} // namespace
