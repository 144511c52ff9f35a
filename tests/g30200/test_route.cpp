// The search route: construction, inputs, the routes and their hand-overs.
#include "RouteFixture.h"

#include "BitmapImgCell.h"
#include "ImgTableWidget.h"
#include "MenuBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>

using Area = DemoScreens::Area;

namespace {

// Looks below the named host for its ImgTableWidget and hands back cell 0 as a BitmapImgCell. Null
// means the host has no such table or the cell is of another type, so callers that go on to read
// the cell assert on it first. The host itself has to exist, as it is dereferenced unchecked.
BitmapImgCell* panelCell(Route& v, const char* host)
{
    auto* panel = v.r(host)->findChild<ImgTableWidget*>();
    return panel ? qobject_cast<BitmapImgCell*>(panel->cell(0)) : nullptr;
}

// Selection is read from what the user sees: g = 2 looks up groupBox2_NOBG and compares its Window
// colour with pure blue. A change of the highlight colour on the screen therefore has to be made
// here too.
bool groupSelected(Route& v, int g)
{
    const QGroupBox* outer = v.r<QGroupBox>(QStringLiteral("groupBox%1_NOBG").arg(g).toLatin1().constData());
    return outer->palette().color(QPalette::Window) == QColor(0, 0, 255);
}

} // namespace

// Pins the state a fresh route starts in, which the other tests build on: categories checked,
// section groups unselected, and no search option chosen.
TEST(SearchRoute, OpensFromTheVehicleInputWithEveryCategoryAndTheSectionGroups)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    EXPECT_EQ(data->catalogCodeList.value(0).trimmed(), QStringLiteral("1201A1"));
    for (const char* box : {"CH001_NOBG", "CH002_NOBG", "CH003_NOBG", "CH004_NOBG"}) {
        // The check state and the background colour are set separately, so both are compared. The
        // unchecked colour is in the F1 part of the next test.
        EXPECT_TRUE(v.r<QCheckBox>(box)->isChecked()) << box;
        EXPECT_EQ(v.r(box)->palette().color(QPalette::Window), QColor(255, 170, 255)) << box;
    }
    EXPECT_EQ(QApplication::focusWidget(), v.r("BT001"));
    EXPECT_EQ(v.r<QStackedWidget>("imgWidgetStack")->currentIndex(), 0);
    EXPECT_EQ(v.r<QLabel>("LB016")->text(), QStringLiteral("エンジン/\n ドライブトレイン"));
    // Three panels with the blocks' pictures, all groups white.
    for (const char* host : {"SV001BASE", "SV002BASE", "SV003BASE"}) {
        BitmapImgCell* cell = panelCell(v, host);
        ASSERT_NE(cell, nullptr) << host;
        EXPECT_FALSE(cell->pictureLabel()->pixmap().isNull()) << host;
        EXPECT_TRUE(cell->cellEnabled()) << host;
    }
    for (int g = 1; g <= 3; ++g)
        EXPECT_FALSE(groupSelected(v, g));
    // Domestic package: no LOCAL; the keyword routes wait for an option.
    EXPECT_FALSE(v.r("LB013")->isVisible());
    EXPECT_FALSE(v.r("BT006")->isVisible());
    EXPECT_FALSE(v.route->getButtonBar()->getButton(4)->isEnabled());
    EXPECT_FALSE(v.r("BT002")->isEnabled());
    EXPECT_FALSE(v.r("BT003")->isEnabled());
    EXPECT_TRUE(v.r("BT007")->isEnabled());
    EXPECT_TRUE(v.route->getButtonBar()->getButton(8)->isEnabled());
    EXPECT_EQ(v.routeMessage(), Route::text("MG302000"));
    // Starts false; F2 sets it when it opens the part-name list, as the group-code test checks.
    EXPECT_FALSE(data->routePartNameSearch);
}

// Types through the inputs in screen order. Each input that fills up passes the focus on, and
// typing into a group of inputs chooses its radio button, which in turn decides whether BT002 or
// BT003 is enabled.
TEST(SearchRoute, InputsTakeLettersAndDigitsInUpperCaseAndChooseTheirOption)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    // Two letters fill IN001, so the focus moves on to IN002 without Enter; the lower-case input
    // is stored as "AB".
    v.typeInto("IN001", "ab");
    EXPECT_EQ(v.r<QLineEdit>("IN001")->text(), QStringLiteral("AB"));
    EXPECT_EQ(QApplication::focusWidget(), v.r("IN002"));
    EXPECT_TRUE(v.r<QRadioButton>("OP001")->isChecked());
    EXPECT_TRUE(v.r("BT002")->isEnabled());
    EXPECT_FALSE(v.r("BT003")->isEnabled());
    // A refused character is dropped and the rest still accepted: "-1" leaves "1".
    v.typeInto("IN002", "-1");
    EXPECT_EQ(v.r<QLineEdit>("IN002")->text(), QStringLiteral("1"));   // "-" refused
    v.typeInto("IN003", "11041x");
    EXPECT_EQ(v.r<QLineEdit>("IN003")->text(), QStringLiteral("11041X"));
    EXPECT_TRUE(v.r<QRadioButton>("OP002")->isChecked());
    EXPECT_TRUE(v.r("BT003")->isEnabled());
    v.typeInto("IN004", "11041");
    EXPECT_EQ(QApplication::focusWidget(), v.r("IN005"));
    v.typeInto("IN005", "54g10");
    EXPECT_EQ(QApplication::focusWidget(), v.r("IN006"));
    // The options exclude one another: typing in the IN004 group moves the choice to OP003, and
    // BT003, enabled under OP002, is disabled again.
    EXPECT_TRUE(v.r<QRadioButton>("OP003")->isChecked());
    EXPECT_FALSE(v.r("BT003")->isEnabled());
    // Three characters complete the group code, and the focus lands on the button that starts its
    // search.
    v.typeInto("IN007", "e01");
    EXPECT_EQ(QApplication::focusWidget(), v.r("BT005"));
    // F1 clears it all and checks no category.
    v.fkey(1);
    for (const char* e : {"IN001", "IN002", "IN003", "IN004", "IN005", "IN006", "IN007"})
        EXPECT_TRUE(v.r<QLineEdit>(e)->text().isEmpty()) << e;
    EXPECT_FALSE(v.r<QCheckBox>("CH001_NOBG")->isChecked());
    EXPECT_EQ(v.r("CH001_NOBG")->palette().color(QPalette::Window), QColor(212, 208, 200));
    EXPECT_FALSE(v.r<QRadioButton>("OP003")->isChecked());
    // Enter on a check box toggles it and moves on.
    v.r("CH001_NOBG")->setFocus();
    Route::pressKey(Qt::Key_Return);
    EXPECT_TRUE(v.r<QCheckBox>("CH001_NOBG")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), v.r("CH002_NOBG"));
    // The arrows walk the inputs.
    Route::pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), v.r("CH003_NOBG"));
    Route::pressKey(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), v.r("CH002_NOBG"));
}

// First the refused inputs, each with its message and no figures handed over, then the inputs that
// lead to a diagram, and last F10 with its part-name codes.
TEST(SearchRoute, ExplodedDiagramRoutesCheckTheirInputsAndHandOverFigures)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    // Without an option the key is not offered.
    EXPECT_FALSE(v.route->getButtonBar()->getButton(7)->isEnabled());

    // The option is named by the input whose focus chooses it, not by its radio button.
    struct Case {
        const char* option;
        QList<QPair<const char*, const char*>> inputs;
        const char* message;   // null: the exploded diagram is asked for
    };
    // Three cases for each option, in the same order: nothing typed, a value one character short
    // ("1104" for a five-character code), and a value of full length that finds no figure.
    const Case cases[] = {
        {"IN001", {}, "ME302005"},
        {"IN001", {{"IN001", "01"}, {"IN002", "0"}}, "ME302012"},
        {"IN001", {{"IN001", "09"}, {"IN002", "99"}}, "ME302002"},
        {"IN003", {}, "ME302007"},
        {"IN003", {{"IN003", "1104"}}, "ME302013"},
        {"IN003", {{"IN003", "99999"}}, "ME302003"},
        {"IN004", {}, "ME302009"},
        {"IN004", {{"IN004", "1104"}, {"IN005", "54G10"}}, "ME302014"},
        {"IN004", {{"IN004", "99999"}, {"IN005", "99999"}}, "ME302004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // F1 removes the inputs and the option of the case before. Setting the focus then chooses
        // the option, which the cases without inputs depend on, because F7 is not offered until
        // one is chosen.
        v.fkey(1);
        v.r(c.option)->setFocus();
        for (const auto& in : c.inputs)
            v.r<QLineEdit>(in.first)->setText(QString::fromLatin1(in.second));
        v.fkey(7);
        EXPECT_EQ(v.routeMessage(), Route::text(c.message));
        EXPECT_TRUE(data->figureNoList.isEmpty());
    }

    // Figure number 01-01: the exploded diagram of that figure.
    v.fkey(1);
    v.r("IN001")->setFocus();
    v.r<QLineEdit>("IN001")->setText("01");
    v.r<QLineEdit>("IN002")->setText("01");
    v.fkey(7);
    // The two inputs are joined without a separator: "01" and "01" become "0101". The part-name
    // code list stays empty on this route.
    EXPECT_EQ(data->figureNoList, QStringList({"0101"}));
    EXPECT_TRUE(data->partNameCodeList.isEmpty());
    EXPECT_TRUE(v.leftFor("G30400"));

    // Part-name code: the code and its first figure.
    v.fkey(1);
    v.r("IN003")->setFocus();
    v.r<QLineEdit>("IN003")->setText("11041");
    v.fkey(7);
    EXPECT_EQ(data->partNameCodeList, QStringList({"11041"}));
    ASSERT_FALSE(data->figureNoList.isEmpty());
    EXPECT_EQ(data->figureNoList.first(), QStringLiteral("0101"));
    // removeDuplicates returns how many entries it took out, so 0 means that no figure was listed
    // twice.
    EXPECT_EQ(data->figureNoList.removeDuplicates(), 0);

    // F10 translates the part-name code for the result list, but only on
    // the part-name code option.
    v.r("IN001")->setFocus();
    // A marker value: if F10 touched the list while the figure number option is chosen, "KEEP"
    // would be gone.
    data->partNameCodeList = QStringList{"KEEP"};
    v.fkey(10);
    EXPECT_EQ(data->partNameCodeList, QStringList({"KEEP"}));
    v.r("IN003")->setFocus();
    v.r<QLineEdit>("IN003")->setText("11041");
    // Emptied so that whatever the list holds afterwards must come from F10 and not from the
    // marker or the F7 search above.
    data->partNameCodeList.clear();
    v.fkey(10);
    EXPECT_FALSE(data->partNameCodeList.isEmpty());
    EXPECT_TRUE(data->partNameCodeList.first().startsWith(QStringLiteral("11041")));
    EXPECT_EQ(v.demo.app()->pool()->getLastHistoryName(), QStringLiteral("G50100"));
}

TEST(SearchRoute, F6HandsTheCheckedCategoriesFirst)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    // Clicks 8 pixels from the left edge, at the indicator, because the middle of a wide check box
    // can lie outside the area that reacts to the mouse.
    auto tick = [&v](const char* box) {
        QWidget* w = v.r(box);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
        QCoreApplication::processEvents();
    };
    // The route opens with every category checked, so one click on each unchecks them all, and F6
    // then has nothing to hand over.
    for (const char* box : {"CH001_NOBG", "CH002_NOBG", "CH003_NOBG", "CH004_NOBG"})
        tick(box);
    EXPECT_FALSE(v.r<QCheckBox>("CH001_NOBG")->isChecked());
    v.fkey(6);
    EXPECT_EQ(v.routeMessage(), Route::text("ME302001"));
    tick("CH003_NOBG");
    EXPECT_EQ(v.r("CH003_NOBG")->palette().color(QPalette::Window), QColor(255, 170, 255));
    ASSERT_TRUE(v.openPictureIndex());
    // The checked category 3 comes first and the unchecked ones follow in ascending order; they
    // lose their place at the front, not their tab.
    EXPECT_EQ(data->pictureIndexTabOrder, QStringList({"3", "1", "2", "4"}));
    EXPECT_EQ(v.p<QTabWidget>("tabWidget1")->tabText(0), QStringLiteral("ボディー"));
}

// Covers F8 without a selection, the toggling of groups by clicks on their panels, and the
// hand-over to the next screen.
TEST(SearchRoute, F8HandsTheSelectedSectionGroupsFirst)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    v.fkey(8);
    EXPECT_EQ(v.routeMessage(), Route::text("ME302008"));
    v.click(panelCell(v, "SV002BASE"));
    v.click(panelCell(v, "SV003BASE"));
    EXPECT_FALSE(groupSelected(v, 1));
    EXPECT_TRUE(groupSelected(v, 2));
    EXPECT_TRUE(groupSelected(v, 3));
    // A second click on a group clears it; F1 clears every group.
    v.click(panelCell(v, "SV003BASE"));
    EXPECT_FALSE(groupSelected(v, 3));
    v.fkey(1);
    EXPECT_FALSE(groupSelected(v, 2));
    v.click(panelCell(v, "SV002BASE"));
    v.click(panelCell(v, "SV003BASE"));
    v.fkey(8);
    // Three codes are handed over although two groups are selected: the selection decides the
    // order, not which groups are included.
    EXPECT_EQ(data->sectionGroupOrder, QStringList({"A010", "B020", "D040"}));
    EXPECT_EQ(v.demo.app()->pool()->getLastHistoryName(), QStringLiteral("G30500"));
}

TEST(SearchRoute, MissingSectionGroupsShowNoPicture)
{
    Route v;
    // Only the first block of the catalogue is delivered.
    ASSERT_TRUE(v.openRoute([&v] {
        // Truncating drops the records of the demonstration file, so the one written below is all
        // that remains. The callback has to run before the route reads the file, or the panels
        // would still show the old blocks.
        QFile bid(v.demo.root() + QStringLiteral("/kaldor/qemdata/JP/1201A1/BID1201A.DAT"));
        ASSERT_TRUE(bid.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bid.write("A010A010S01");
    }));
    CommonData* data = CommonData::instance();
    EXPECT_FALSE(panelCell(v, "SV001BASE")->pictureLabel()->pixmap().isNull());
    for (const char* host : {"SV002BASE", "SV003BASE"}) {
        BitmapImgCell* cell = panelCell(v, host);
        ASSERT_NE(cell, nullptr) << host;
        EXPECT_EQ(cell->pictureLabel()->text(), QStringLiteral("<No illust>")) << host;
        EXPECT_FALSE(cell->cellEnabled()) << host;
    }
    v.click(panelCell(v, "SV001BASE"));
    v.fkey(8);
    // A group that was not delivered is handed over as a single blank, not left out, so the list
    // keeps its three entries.
    EXPECT_EQ(data->sectionGroupOrder, QStringList({"A010", " ", " "}));
}

// The route opened the screen on top of itself; back on the route after it.
bool openedAndBack(Route& v, const char* id)
{
    // Polls the pool's latest history name for up to five seconds, since the screen opens through
    // the event loop. The result of each wait is dropped and the name read again, so a timeout
    // ends in false.
    const QString target = QLatin1String(id);
    auto last = [&v] { return v.demo.app()->pool()->getLastHistoryName(); };
    (void)QTest::qWaitFor([&] { return last() == target; }, 5000);
    WindowBaseController* c = v.demo.controller(target);
    if (last() != target || !c)
        return false;
    // Esc is called on the controller itself, so the way back does not depend on which widget has
    // the focus.
    c->escapePressed();
    (void)QTest::qWaitFor([&] { return last() == QLatin1String("G30200"); }, 5000);
    return last() == QLatin1String("G30200");
}

TEST(SearchRoute, GroupCodeRouteChecksTheGroupAgainstTheCatalogue)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"ZZZ", "ME302015"},     // not among the catalogue's groups
        {"N01", "ME302015"},     // a group of no catalogue
        {"X01", "ME302016"},     // none of its codes in the catalogue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each case, so that no code from an earlier case is left in the shared data.
        data->groupCode.clear();
        v.r<QLineEdit>("IN007")->setText(QString::fromLatin1(c.code));
        QTest::mouseClick(v.r<QPushButton>("BT005"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(v.routeMessage(), Route::text(c.message));
    }

    // F2 opens the part-name list from the route.
    v.fkey(2);
    EXPECT_TRUE(data->routePartNameSearch);
    EXPECT_TRUE(v.leftFor("G30700"));
}

// Each case gets a Route of its own, so the second starts from a freshly opened route. The empty
// code leads to the group list G40100, "E01" to G40200.
TEST(SearchRoute, NoCodeOpensTheGroupListAndACodeItsPartNameCodes)
{
    const struct {
        const char* code;
        const char* screen;
    } cases[] = {{"", "G40100"}, {"E01", "G40200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Route v;
        ASSERT_TRUE(v.openRoute());
        CommonData* data = CommonData::instance();
        data->groupCode.clear();
        v.r<QLineEdit>("IN007")->setText(QString::fromLatin1(c.code));
        QTest::mouseClick(v.r<QPushButton>("BT005"), Qt::LeftButton);
        EXPECT_TRUE(openedAndBack(v, c.screen));
        // Checked after the return to the route: the typed code, or the empty one, is still in the
        // shared data.
        EXPECT_EQ(data->groupCode, QLatin1String(c.code));
    }
}

// The counterpart of the domestic checks in the first test, where LB013 and BT006 are hidden.
TEST(SearchRoute, OverseasPackageOffersLocalFigures)
{
    Route v(Area::EU);
    ASSERT_TRUE(v.openRoute());
    EXPECT_TRUE(v.r("LB013")->isVisible());
    EXPECT_EQ(v.r<QLabel>("LB013")->text(), QStringLiteral("LOCAL"));
    EXPECT_TRUE(v.r("BT006")->isVisible());
    QTest::mouseClick(v.r<QPushButton>("BT006"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The demonstration catalogue has LOCAL figures: their list opens.
    EXPECT_TRUE(openedAndBack(v, "G40300")) << v.routeMessage().toStdString();
    // Esc goes back to the overseas vehicle input.
    Route::pressKey(Qt::Key_Escape);
    // The overseas input has its own screen name, G30101; the domestic one is G30100.
    EXPECT_NE(v.demo.controller(QStringLiteral("G30101")), nullptr);
}
