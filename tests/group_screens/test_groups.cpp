// The group-code list G40100 and the group part-name codes G40200 on the
// route of the catalogue 1201A1, whose groups are B01, E01 and X01 (X01's
// only code is unknown to every catalogue).
#include "GroupFixture.h"

#include "G40100Ctrl.h"
#include "G40200Ctrl.h"
#include "G30700Ctrl.h"

#include "KmainScreens.h"

TEST(GroupCodes, TheListConfirmsAGroupAndReportsAnEmptyOne)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    v.groupRoute("");
    auto* list = v.top<G40100Ctrl>("G40100");
    ASSERT_NE(list, nullptr);
    Table2* t = Screens::table(list);
    EXPECT_EQ(Screens::column(t, 0), QStringList({"B01", "E01", "X01"}));
    EXPECT_EQ(Screens::column(t, 1), QStringList({"BRAKE PARTS", "ENGINE PARTS", "NOT IN THE CATALOGUE"}));
    EXPECT_EQ(t->text(0, 1).size(), G40100Ctrl::nameLength);
    EXPECT_EQ(data->groupLineCount, 3);
    EXPECT_EQ(Screens::on<QLabel>(list, "LB003_NOBG")->text(), QStringLiteral("1201A1"));
    EXPECT_EQ(Screens::on<QLabel>(list, "LB004_NOBG")->text(), data->carNameList.value(0));
    EXPECT_EQ(Screens::messageOf(list), Route::text("MG401000"));

    // F10 without a group.
    Screens::key(list, 10);
    EXPECT_EQ(Screens::messageOf(list), Route::text("ME401001"));

    // A group none of whose codes the catalogue knows: G40200 comes straight back.
    Screens::clickRow(list, 2);
    Screens::key(list, 10);
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G40100"));
    EXPECT_EQ(data->groupNameCodeCount, 0);
    EXPECT_EQ(Screens::messageOf(list), Route::text("ME401002"));

    // Enter on the current row confirms it as well.
    t->setFocus();
    t->setCurrentCell(1, 0);
    QTest::keyClick(t, Qt::Key_Return);
    auto* codes = v.top<G40200Ctrl>("G40200");
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(data->groupCode, QStringLiteral("E01"));
    EXPECT_EQ(Screens::on<QLabel>(codes, "LB003_NOBG")->text(), QStringLiteral("E01"));
    EXPECT_EQ(Screens::on<QLabel>(codes, "LB004_NOBG")->text().trimmed(), QStringLiteral("ENGINE PARTS"));
}

TEST(GroupCodes, ACatalogueWithoutGroupsReturnsAtOnce)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    const QStringList kept = data->catalogCDList;
    data->catalogCDList = QStringList{QStringLiteral("999Z99")};
    data->groupLineCount = 7;
    openKmainScreen(v.route, QStringLiteral("G40100"), 1, 0);
    QCoreApplication::processEvents();
    data->catalogCDList = kept;
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G30200"));
    EXPECT_EQ(data->groupLineCount, 0);
    EXPECT_EQ(v.routeMessage(), Route::text("ME302011"));
}

TEST(GroupCodes, TheCodesOfAGroupGoToThePartNameInput)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    // A code typed on the route: the name comes from the group line.
    v.groupRoute("E01");
    auto* codes = v.top<G40200Ctrl>("G40200");
    ASSERT_NE(codes, nullptr);
    Table2* t = Screens::table(codes);
    EXPECT_EQ(Screens::on<QLabel>(codes, "LB004_NOBG")->text().trimmed(), QStringLiteral("ENGINE PARTS"));
    QStringList listed;   // six-character codes, as the group holds them
    for (int r = 0; r < t->numRows(); ++r)
        listed << t->text(r, 0);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_FALSE(listed.contains(QStringLiteral("99999 ")));   // unknown to the catalogue: skipped
    EXPECT_EQ(data->groupNameCodeCount, listed.size());
    for (int r = 0; r < t->numRows(); ++r)
        EXPECT_FALSE(t->text(r, 1).trimmed().isEmpty()) << r;

    // Nothing selected: on to G30700 with empty lists.
    data->selectedNameCodes = QStringList{QStringLiteral("stale")};
    Screens::key(codes, 10);
    ASSERT_NE(v.top<G30700Ctrl>("G30700"), nullptr);
    EXPECT_TRUE(data->selectedNameCodes.isEmpty());
    EXPECT_TRUE(data->selectedPartNames.isEmpty());
    v.demo.controller(QStringLiteral("G30700"))->prevscreen(0);
    ASSERT_NE(v.top<G40200Ctrl>("G40200"), nullptr);

    // F2 then F10 hands over every listed code in table order.
    Screens::key(codes, 2);
    Screens::key(codes, 10);
    ASSERT_NE(v.top<G30700Ctrl>("G30700"), nullptr);
    EXPECT_EQ(data->selectedNameCodes, listed);
    QStringList names;
    for (int r = 0; r < t->numRows(); ++r)
        names << t->text(r, 1);
    EXPECT_EQ(data->selectedPartNames, names);
}

TEST(GroupCodes, AnUnknownTypedGroupReturnsWithMinusOne)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    data->groupCode = QStringLiteral("ZZZ");
    openKmainScreen(v.route, QStringLiteral("G40200"), 1, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G30200"));
    EXPECT_EQ(data->groupNameCodeCount, -1);
    EXPECT_EQ(v.routeMessage(), Route::text("ME302015"));
}


// The Help menu of the group screens holds its item, which opens the help
// of the screen it is chosen on.
TEST(GroupCodes, HelpMenuOpensTheHelpOfTheScreen)
{
    for (const char* typed : {"", "E01"}) {
        // No code: the group list; a code: the part-name codes of the group.
        const QLatin1String screen(*typed ? "G40200" : "G40100");
        SCOPED_TRACE(screen.data());
        Screens v;
        ASSERT_TRUE(v.openRoute());
        v.groupRoute(typed);
        (void)v.top<WindowBaseController>(screen.data());
        WindowBaseController* c = v.demo.controller(screen);
        ASSERT_NE(c, nullptr);
        const QString file = v.helpFromMenu(c);
        EXPECT_TRUE(file.startsWith(screen)) << qPrintable(file);
        EXPECT_EQ(v.lastScreen(), screen);
    }
}
