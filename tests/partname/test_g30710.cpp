// The part-name code list G30710 from the part-number list G20300 and from
// the part-name input G30700.
#include "PartNameFixture.h"

namespace {

class G30710Test : public PartNameFixture {};

TEST_F(G30710Test, FromThePartNumberListOneCodeAndNameComeBack)
{
    start();
    menu->getController()->fkeyEvent(5);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G20300"));
    // Two names hold the word: the list stays, without clear and select-all.
    edit("IN002")->setText(QStringLiteral("ガスケット"));
    fkey(10);
    ASSERT_EQ(frontName(), QStringLiteral("G30710"));
    // Row order matters: the Return key below is pressed on row 1 and must hand over 14365, not
    // the first row's 11041.
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("11041"), QStringLiteral("14365")}));
    ButtonBar* bar = front()->getButtonBar();
    for (int k : {1, 6}) {
        EXPECT_FALSE(bar->getButton(k)->isEnabled()) << k;
        EXPECT_TRUE(bar->getButton(k)->text().isEmpty()) << k;
    }
    table()->setCurrentCell(1, 0);
    QTest::keyClick(table(), Qt::Key_Return);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G20300"));
    EXPECT_EQ(CommonData::instance()->handoverCodes, QStringList{QStringLiteral("14365")});
    EXPECT_EQ(edit("IN001")->text(), QStringLiteral("14365"));

    // One match: the list is never shown, the match comes back at once.
    fkey(1);
    // keyClicks adds to what the field holds, so the F1 before it must have emptied IN001 of the
    // 14365 handed over earlier.
    QTest::keyClicks(edit("IN001"), QStringLiteral("11041"));
    fkey(10);
    EXPECT_EQ(frontName(), QStringLiteral("G20300"));
    // G20300 is in front before and after this F10, so the handed-over name and the filled table
    // are what show that the search ran.
    EXPECT_EQ(CommonData::instance()->handoverNames, QStringList{QStringLiteral("ガスケット,シリンダヘッド")});
    EXPECT_GT(table()->numRows(), 0);
}

class G30710FromInputTest : public PartNameFixture {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so each test can count on
    // G30700 being in front.
    void SetUp() override
    {
        start();
        open("G30200");
        open("G30700");
        ASSERT_EQ(frontName(), QStringLiteral("G30700"));
    }
    // Leaves IN001 and IN003 as they are. Afterwards either G30710 or still G30700 is in front,
    // depending on the matches, so the caller has to check which.
    void searchName(const QString& name)
    {
        edit("IN002")->setText(name);
        widget<QPushButton>("BT001")->click();
        settle();
    }
};

TEST_F(G30710FromInputTest, ChosenCodesBecomeRows)
{
    searchName(QStringLiteral("ガスケット"));
    ASSERT_EQ(frontName(), QStringLiteral("G30710")) << frontMessage().toStdString();
    ASSERT_EQ(table()->numRows(), 2);
    // Nothing chosen: F8 does nothing.
    fkey(8);
    ASSERT_EQ(frontName(), QStringLiteral("G30710"));
    fkey(6);
    // F6 has marked both rows, which is what makes this F8 differ from the one above.
    fkey(8);
    ASSERT_EQ(frontName(), QStringLiteral("G30700"));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("11041"), QStringLiteral("14365")}));
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("01"), QStringLiteral("01")}));
    EXPECT_TRUE(edit("IN002")->text().isEmpty());

    // The same code again adds nothing and says nothing.
    edit("IN001")->setText(QStringLiteral("11041"));
    widget<QPushButton>("BT001")->click();
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G30700"));
    EXPECT_EQ(table()->numRows(), 2);
    EXPECT_EQ(frontMessage(), text("MG307000"));
}

TEST_F(G30710FromInputTest, LeavingTheListWithEscapeAddsNothing)
{
    searchName(QStringLiteral("ガスケット"));
    ASSERT_EQ(frontName(), QStringLiteral("G30710"));
    // Both rows are marked before leaving, so the empty table afterwards shows that F2 drops the
    // marks.
    fkey(6);
    fkey(2);
    ASSERT_EQ(frontName(), QStringLiteral("G30700"));
    EXPECT_EQ(table()->numRows(), 0);
    EXPECT_TRUE(CommonData::instance()->pickedPartNames.isEmpty());
    EXPECT_EQ(edit("IN002")->text(), QStringLiteral("ガスケット"));
}

TEST_F(G30710FromInputTest, OneMatchOrNoneComesBackAtOnce)
{
    // A code with a typed quantity: one row, the list never shown.
    edit("IN001")->setText(QStringLiteral("43511"));
    edit("IN003")->setText(QStringLiteral("3"));
    widget<QPushButton>("BT001")->click();
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G30700"));
    EXPECT_EQ(column(1), QStringList{QStringLiteral("43511")});
    // The row shows the quantity with two digits, while handoverQuantities keeps the 3 as it was
    // typed.
    EXPECT_EQ(column(3), QStringList{QStringLiteral("03")});
    EXPECT_EQ(CommonData::instance()->handoverQuantities, QStringList{QStringLiteral("3")});

    // A name of no part of the vehicle's catalogue.
    searchName(QStringLiteral("ステッカー"));
    EXPECT_EQ(frontName(), QStringLiteral("G30700"));
    EXPECT_EQ(frontMessage(), text("ME307001"));
    // The one row is the 43511 added above: a search without a match takes nothing away.
    EXPECT_EQ(table()->numRows(), 1);
}

TEST(G30710Years, RegistrationYears)
{
    // Four characters of year, then two of month, which may be absent. For a domestic car 0015 is
    // year 15 of Heisei, 1988 + 15 = 2003, and 0035 is year 35 of Showa, 1925 + 35 = 1960; 0070
    // fits neither era. Otherwise the year must be a Western one, so 0015 gives ERR. The month is
    // still returned beside an ERR year.
    struct Case {
        const char* date;
        bool domestic;
        const char* year;
        const char* month;
    } cases[] = {
        {"2003", true, "2003", ""},   {"001506", true, "2003", "06"}, {"007001", true, "ERR", "01"},
        {"003512", true, "1960", "12"}, {"001506", false, "ERR", "06"}, {"202306", false, "2023", "06"},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        QString year, month;
        G30710Ctrl::splitProductionDate(QLatin1String(c.date), c.domestic, &year, &month);
        EXPECT_EQ(year, QLatin1String(c.year)) << c.date;
        EXPECT_EQ(month, QLatin1String(c.month)) << c.date;
    }
}

} // namespace
