// The screens around the result list: the reference price G50110, the
// part-number input G50120 and the save screen G50130, each opened from the
// screen in front as the result list opens them.
#include "PartNameFixture.h"

#include "MenuBar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

class G501x0Test : public PartNameFixture {
protected:
    // Texts of the first menu of the screen in front, read afresh at each call; without such a
    // menu the list is empty.
    QStringList functionItems() const
    {
        QStringList out;
        if (QMenu* m = front()->getMenuBar()->popup(0))
            for (QAction* a : m->actions())
                out << a->text();
        return out;
    }
};

TEST_F(G501x0Test, TheSaveScreenGoesBackAtOnce)
{
    start();
    open("G50100");
    open("G50130");
    EXPECT_EQ(frontName(), QStringLiteral("G50100"));
    EXPECT_EQ(app->pool()->historySize(), 2);
    // G50100 would also be in front had G50130 never opened; this entry shows that control came
    // back from it, and only once.
    EXPECT_EQ(CallerStandInCtrl::restoredFrom, QStringList{QStringLiteral("G50130")});
}

TEST_F(G501x0Test, APartNumberIsTypedInThreePieces)
{
    start();
    open("G50100");
    open("G50120");
    ASSERT_EQ(frontName(), QStringLiteral("G50120"));
    EXPECT_EQ(edit("IN004")->text(), QStringLiteral("01"));
    // Five typed characters fill the first piece: they turn into capitals and the focus moves on
    // by itself.
    QTest::keyClicks(edit("IN001"), "ab1c2");
    EXPECT_EQ(edit("IN001")->text(), QStringLiteral("AB1C2"));
    EXPECT_TRUE(edit("IN002")->hasFocus());

    // Nothing in pieces 1 and 2, then an invalid quantity: nothing appended.
    fkey(1);
    // F1 leaves the quantity at 01, not blank, so the F8 that follows is refused for the empty
    // pieces alone.
    EXPECT_EQ(edit("IN004")->text(), QStringLiteral("01"));
    fkey(8);
    EXPECT_EQ(frontMessage(), text("ME501201"));
    for (const char* q : {"00", ""}) {
        // One filled piece is enough to get past ME501201, so that the check of the quantity is
        // reached.
        edit("IN002")->setText(QStringLiteral("54g10"));
        edit("IN004")->setText(QLatin1String(q));
        fkey(8);
        EXPECT_EQ(frontMessage(), text("ME501202")) << q;
        EXPECT_TRUE(edit("IN004")->hasFocus());
    }
    // Three refused F8 so far, and none may leave a part of its entry behind.
    EXPECT_TRUE(CommonData::instance()->typedParts.isEmpty());

    // Enter moves on but does not complete.
    edit("IN004")->setText(QStringLiteral("02"));
    edit("IN004")->setFocus();
    // Piece and quantity are both valid by now, so only the key decides: Enter keeps the screen
    // open, F8 completes.
    front()->getController()->enterPressed();
    EXPECT_EQ(frontName(), QStringLiteral("G50120"));
    fkey(8);
    EXPECT_EQ(frontName(), QStringLiteral("G50100"));
    // Four strings for a part: pieces of 5, 5 and 2 characters, padded with blanks when left
    // empty, then the quantity. The 54g10 set in small letters arrives in capitals.
    EXPECT_EQ(CommonData::instance()->typedParts,
              (QStringList{QStringLiteral("     "), QStringLiteral("54G10"), QStringLiteral("  "), QStringLiteral("02")}));
}

class G50110Test : public G501x0Test {
protected:
    // The rows go into CommonData before G50110 is opened. Each row takes six strings in a fixed
    // order, so a missing one would shift all that follow.
    void openWith(const QStringList& rows)
    {
        CommonData::instance()->refPriceList = rows;
        open("G50100");
        open("G50110");
    }
};

TEST_F(G50110Test, DomesticPricesOfEveryKindOfRow)
{
    start();
    // The first string of a row says whether it starts out selected: 1 for row 0, 0 for the
    // others. Row 0 also holds two part numbers in one string, parted by a line break.
    openWith({QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("11041"), QStringLiteral("01"),
              QStringLiteral("11041-54G10\n11041-54G11"), QStringLiteral("ガスケット,シリンダヘッド"),
              QStringLiteral("0"), QStringLiteral("X"), QStringLiteral("11001"), QStringLiteral("01"),
              QStringLiteral("DLR-A001"), QStringLiteral("シリンダブロック"),
              QStringLiteral("0"), QStringLiteral("Y"), QStringLiteral("99999"), QStringLiteral("02"),
              QStringLiteral("99999-99999"), QStringLiteral("?"),
              QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("99001"), QStringLiteral("01"),
              QStringLiteral("9900154G00"), QStringLiteral("ステッカー")});
    ASSERT_EQ(frontName(), QStringLiteral("G50110"));
    Table2* t = table();
    ASSERT_EQ(t->numRows(), 4);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                      QStringLiteral("04")}));
    // Two part numbers give two prices in one cell, in the same order. Ten @ signs stand where no
    // price is shown.
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("3,200\n3,400"), QStringLiteral("12,000"),
                                      QStringLiteral("@@@@@@@@@@"), QStringLiteral("@@@@@@@@@@")}));
    // Row 0 has two lines of text and row 2 has one, hence the factor of two.
    EXPECT_EQ(t->rowHeight(0), 2 * t->rowHeight(2));
    EXPECT_EQ(t->item(1, 0)->data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    EXPECT_TRUE(handler()->isSelected(0));
    EXPECT_FALSE(handler()->isSelected(1));
    EXPECT_EQ(t->horizontalHeaderItem(5)->text(), QStringLiteral("L/P"));
    // The demonstration data set names no drive of its own: no information file.
    EXPECT_EQ(widget<QLabel>("LB002")->text(), QStringLiteral("　（年月日現在価格）"));
    EXPECT_EQ(frontMessage(), text("MG501100"));

    // A single price file: no switching.
    ButtonBar* bar = front()->getButtonBar();
    for (int k : {2, 3, 4}) {
        EXPECT_FALSE(bar->getButton(k)->isEnabled()) << k;
        EXPECT_TRUE(bar->getButton(k)->text().isEmpty()) << k;
    }
    // The menu has to agree with the buttons: a function switched off there is not listed here
    // either.
    EXPECT_FALSE(functionItems().contains(QStringLiteral("LIST(F2)")));
    fkey(10);
    EXPECT_EQ(frontName(), QStringLiteral("G50100"));
}

TEST_F(G50110Test, AnUnreadablePriceFileSaysWhyAndGoesBackOnce)
{
    start();
    ASSERT_TRUE(QFile::remove(demo->path(QStringLiteral("kaldor/qemdata/JP/KAKAKU.IA1"))));
    // Two rows need a price, so an error raised for each row would show as two entries in boxes
    // and as one step back too many.
    openWith({QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("11041"), QStringLiteral("01"),
              QStringLiteral("1104154G10"), QStringLiteral("A"),
              QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("43511"), QStringLiteral("01"),
              QStringLiteral("4351154G00"), QStringLiteral("B")});
    EXPECT_EQ(frontName(), QStringLiteral("G50100"));
    EXPECT_EQ(app->pool()->historySize(), 2);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ME501101")});
}

TEST_F(G50110Test, OverseasPricesSwitchBetweenListTradeAndCost)
{
    start(DemoInstall::Area::EU);
    const QStringList rows = {QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("43512"), QStringLiteral("02"),
                              QStringLiteral("435120K010"), QStringLiteral("DISC, FRONT BRAKE")};
    openWith(rows);
    ASSERT_EQ(frontName(), QStringLiteral("G50110"));
    EXPECT_EQ(table()->text(0, 5), QStringLiteral("96.00"));
    // The bracketed second line is not in the rows handed over; the screen adds it.
    EXPECT_EQ(table()->text(0, 4), QStringLiteral("DISC, FRONT BRAKE\n[FRONT DISC]"));
    EXPECT_TRUE(widget<QLabel>("LB002")->text().isEmpty());
    EXPECT_TRUE(functionItems().contains(QStringLiteral("TRADE(F3)")));
    fkey(3);
    // In the demonstration data the trade price is 80 percent and the cost price 60 percent of the
    // list price: 96.00, 76.80 and 57.60. All three differ, so the figure tells which one is
    // showing.
    EXPECT_EQ(table()->text(0, 5), QStringLiteral("76.80"));
    EXPECT_EQ(CommonData::instance()->priceSelection, QStringLiteral("2"));
    fkey(4);
    EXPECT_EQ(table()->text(0, 5), QStringLiteral("57.60"));
    EXPECT_EQ(table()->horizontalHeaderItem(5)->text(), QStringLiteral("C/P"));

    fkey(10);
    // refPriceList still holds the row, so a plain open is enough. The screen starts with the list
    // price again, although the cost price was showing when it was left.
    open("G50110");
    EXPECT_EQ(table()->horizontalHeaderItem(5)->text(), QStringLiteral("L/P"));
    EXPECT_EQ(table()->text(0, 5), QStringLiteral("96.00"));
}

// The price date: from the disc label of the parts data set, on the disc
// or on the hard disk of the data set's drive.
TEST_F(G50110Test, ThePriceDateComesFromTheDataSetsInformationFile)
{
    const struct {
        const char* value;      // the A1 data set of DOZIRO.INI
        // The expected date differs from the one in the INI line, so it cannot have been taken
        // from there.
        const char* expected;
    } cases[] = {{"A1=,C,CD,20240401", "　（2024年03月15日現在価格）"},
                 {"A1=C,C,HD,20240401", "　（2024年03月15日現在価格）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        start();
        QFile f(demo->path(QStringLiteral("kaldor/dovo/DOZIRO.INI")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray ini = f.readAll();
        f.close();
        // replace changes nothing if the text is not found, so the demonstration INI must hold
        // exactly this line; otherwise the case would run on the unchanged data set.
        ini.replace("A1=,C,HD,20240401", c.value);
        demo->ini(ini);
        // The running application was started with the old INI, so a new one is built. menu must
        // be set again, as it points into the application just deleted.
        delete app;
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        menu = app->showStartScreen();
        openWith({QStringLiteral("0"), QStringLiteral("Y"), QStringLiteral("99999"), QStringLiteral("01"),
                  QStringLiteral("99999-99999"), QStringLiteral("?")});
        ASSERT_EQ(frontName(), QStringLiteral("G50110"));
        EXPECT_EQ(widget<QLabel>("LB002")->text(), QString::fromUtf8(c.expected));
        // Ends the round by hand so that start() finds a clean state in the next one. GoogleTest
        // calls TearDown once more after the test, so it has to bear being run twice.
        TearDown();
    }
}

} // namespace
