// The recorded-number selection G20110 opened with F12 from the where-used
// list: the data sets of the installation with their dates, the choice kept
// in the common data and used by the next search, and the display mode.
#include "ScreenFixture.h"

#include "G20100Ctrl.h"
#include "G20110Ctrl.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QAction>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

// The demonstration's domestic DOZIRO.INI with other data-set lines.
QByteArray domesticIni(const QByteArray& datasets)
{
    // The given lines are spliced in between the [DatasetSA04] header and [FDatasetSA0], so each
    // must end with its own newline, or the next header would run on in the last data-set line.
    return "[ENVSET]\nSystemENV=1\nSystemKBN=1\nPkgKBN=0\nCDAreaVer=4\nDestKBN=0\nScreenLANG=02\nDataLANG=02\n"
           "PrintLANG=02\nPrinter=0\nHanbaiCode=1000\nDaiChoSearch=0\ndebug=0\n[DataFile]\nLocalFileDrv=\n"
           "PriceFileDrv=\n[DatasetSA04]\n"
           + datasets + "[FDatasetSA0]\nF1=,C,HD,20240401\n";
}

// Drives the selection through real key presses and clicks. The three pointers stay null until
// select() has filled them, so a test calls open() before it uses table1, handler or selected().
class G20110Test : public ScreenFixture {
protected:
    void open(const QByteArray& ini = QByteArray())
    {
        startMenu(ini);
        fkey("G10100", 3);
        ASSERT_EQ(current(), QStringLiteral("G20100"));
        select();
    }
    // F12 on the where-used list.
    void select()
    {
        fkey("G20100", 12);
        ASSERT_EQ(current(), QStringLiteral("G20110"));
        // Fetched again at every opening, so a test that leaves the screen and calls select() a
        // second time works on the screen now in front.
        ctrl = qobject_cast<G20110Ctrl*>(screen("G20110")->getController());
        ASSERT_NE(ctrl, nullptr);
        table1 = widget<Table2>("G20110", "table1");
        ASSERT_NE(table1, nullptr);
        handler = ctrl->getSpecialTableHandler(table1);
    }
    // Joins the first two columns of each row, giving for example "A2|2024-04-01". It takes the
    // base table type, so it reads both table1 and table2.
    QStringList rows(QTable* t) const
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, 0)->text() + QLatin1Char('|') + t->item(r, 1)->text();
        return out;
    }
    // Row indexes come out in ascending order whatever the order of the clicks, so they can be
    // compared with a fixed list.
    QList<int> selected() const
    {
        QList<int> out;
        for (int r = 0; r < table1->numRows(); ++r)
            if (handler->isSelected(r))
                out << r;
        return out;
    }
    QAction* item(int menu, int id) const { return screen("G20110")->getMenuBar()->itemAction(menu, id); }

    G20110Ctrl* ctrl = nullptr;
    Table2* table1 = nullptr;
    SpecialTableHandler* handler = nullptr;
};

} // namespace

TEST_F(G20110Test, DatasetsOnTheHardDiskAreInsertedAndChosen)
{
    open();
    EXPECT_EQ(message("G20110"), messageOf("MG201100"));
    EXPECT_EQ(rows(table1), QStringList({"A1|2024-04-01(Inserted)", "A2|2024-04-01(Inserted)"}));
    EXPECT_EQ(selected(), QList<int>({0, 1}));
    EXPECT_EQ(widget<QLineEdit>("G20110", "LB002")->text(), QStringLiteral("Japan"));
    EXPECT_EQ(widget<QStackedWidget>("G20110", "widgetStack1")->currentIndex(), 0);
    // Items 14 and 15 of menu 7 swap with the mode: 14 shows while a choice can be made, 15 when
    // the screen is display only.
    EXPECT_TRUE(item(7, 14)->isVisible());
    EXPECT_FALSE(item(7, 15)->isVisible());
    EXPECT_FALSE(ctrl->isDisplayOnly());

    // F8 without a click stores the preselection, and only the codes go into the common data, not
    // the dates.
    fkey("G20110", 8);
    EXPECT_EQ(current(), QStringLiteral("G20100"));
    EXPECT_EQ(CommonData::instance()->selectedDatasets, QStringList({"A1", "A2"}));
}

TEST_F(G20110Test, AChoiceIsKeptRestoredAndSearched)
{
    // A2 comes from a disc that is not in the drive.
    open(domesticIni("A1=,C,HD,20240401\nA2=,C,CD,20240401\n"));
    EXPECT_EQ(rows(table1), QStringList({"A1|2024-04-01(Inserted)", "A2|2024-04-01"}));
    // Only the row marked as inserted is preselected, which leaves A2 out.
    EXPECT_EQ(selected(), QList<int>{0});

    // Every row deselected: refused, nothing stored.
    clickRow(table1, 0);
    // A click toggles its row, so clicking the one preselected row empties the selection.
    EXPECT_TRUE(selected().isEmpty());
    fkey("G20110", 8);
    EXPECT_EQ(message("G20110"), messageOf("ME201101"));
    EXPECT_EQ(current(), QStringLiteral("G20110"));
    EXPECT_TRUE(CommonData::instance()->selectedDatasets.isEmpty());

    // The disc's data set chosen by a click.
    clickRow(table1, 1);
    fkey("G20110", 8);
    EXPECT_EQ(CommonData::instance()->selectedDatasets, QStringList{"A2"});

    // Opened again, the earlier choice wins over the disc state; F2 keeps it.
    select();
    // The disc state alone would give row 0 again, as at the first opening.
    EXPECT_EQ(selected(), QList<int>{1});
    clickRow(table1, 0);
    // Rows 0 and 1 are both selected by now, so F8 would store A1 and A2; the list still holding
    // A2 alone shows that F2 discards the click.
    fkey("G20110", 2);
    EXPECT_EQ(current(), QStringLiteral("G20100"));
    EXPECT_EQ(CommonData::instance()->selectedDatasets, QStringList{"A2"});
}

TEST_F(G20110Test, TheWhereUsedSearchReadsTheChoice)
{
    open();
    clickRow(table1, 0);
    fkey("G20110", 8);
    // Both rows start selected and the click drops A1. The search below depends on this, hence an
    // assertion that ends the test.
    ASSERT_EQ(CommonData::instance()->selectedDatasets, QStringList{"A2"});
    // The gasket only in the catalogues of A2 (the hidden one too).
    auto* where = qobject_cast<G20100Ctrl*>(screen("G20100")->getController());
    QTest::keyClicks(widget<QLineEdit>("G20100", "IN001"), "11041");
    QTest::keyClicks(widget<QLineEdit>("G20100", "IN002"), "54G10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    fkey("G20100", 10);
    QStringList catalogues;
    for (const TekiyouRow& r : where->resultList(0))
        catalogues << r.catalogCode.trimmed();
    EXPECT_EQ(catalogues, QStringList({"1305B2", "1999Z9"}));
}

TEST_F(G20110Test, TheSatelliteDatasetIsOnlyShown)
{
    open(domesticIni("A1=,C,HD,20240401\nQZ=,C,HD,20240501\n"));
    EXPECT_TRUE(ctrl->isDisplayOnly());
    EXPECT_EQ(message("G20110"), messageOf("MG201102"));
    // A1 is configured too but gets no row once QZ is present, and the satellite row carries no
    // "(Inserted)" although its entry says HD.
    EXPECT_EQ(rows(table1), QStringList{"衛星|2024-05-01"});
    EXPECT_EQ(rows(widget<QTable>("G20110", "table2")), QStringList{"衛星|2024-05-01"});
    EXPECT_EQ(widget<QStackedWidget>("G20110", "widgetStack1")->currentIndex(), 1);
    EXPECT_EQ(screen("G20110")->getButtonBar()->getButton(8)->text(), QStringLiteral("F8\n確認"));
    EXPECT_FALSE(item(7, 14)->isVisible());
    EXPECT_TRUE(item(7, 15)->isVisible());
    fkey("G20110", 8);
    EXPECT_EQ(current(), QStringLiteral("G20100"));
    // In this mode F8 only goes back and leaves the stored choice as it was, here empty.
    EXPECT_TRUE(CommonData::instance()->selectedDatasets.isEmpty());
}

TEST_F(G20110Test, OpenedFromTheNewPartNumberListItIsOnlyShown)
{
    addStandIn("G20200");
    startMenu();
    // A1 alone differs from the two rows shown, so an F8 that stored the rows would be noticed at
    // the end.
    CommonData::instance()->selectedDatasets = QStringList{"A1"};
    fkey("G10100", 4);
    ASSERT_EQ(current(), QStringLiteral("G20200"));
    screen("G20200")->getController()->gotoscreen(QStringLiteral("G20110"), 0, 0);
    settle();
    ASSERT_EQ(current(), QStringLiteral("G20110"));
    // select() expects to start from G20100, so the controller is fetched here by hand; table1 and
    // handler stay null in this test.
    ctrl = qobject_cast<G20110Ctrl*>(screen("G20110")->getController());
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->isDisplayOnly());
    EXPECT_EQ(rows(widget<QTable>("G20110", "table2")),
              QStringList({"A1|2024-04-01(Inserted)", "A2|2024-04-01(Inserted)"}));
    EXPECT_EQ(widget<QStackedWidget>("G20110", "widgetStack1")->currentIndex(), 1);
    fkey("G20110", 8);
    // The way back leads to the screen that opened the selection, not always to G20100.
    EXPECT_EQ(current(), QStringLiteral("G20200"));
    EXPECT_EQ(CommonData::instance()->selectedDatasets, QStringList{"A1"});
}

TEST(G20110Dates, EightAndSixCharacterDatesAreShownWithHyphens)
{
    // Six characters are filled with three blanks to the ten of a full date; other lengths, such
    // as seven or none, come back unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"20240401", "2024-04-01"}, {"202404", "2024-04   "}, {"2024041", "2024041"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(G20110Ctrl::formatDate(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}
