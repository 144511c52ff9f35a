// The vehicle input as a counter clerk uses it every day, with the window
// shown and active and the keys typed into the focused widget: a model taken
// on the model list, the registration month, an era year on to the result
// list, the starts by the dealer systems, and a saved vehicle recalled.
#include "VehicleInputFixture.h"

#include "CommonData.h"
#include "MenuBar.h"
#include "MiscUtil.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "Tasystem.h"

#include <QAction>
#include <QFile>

namespace {

using Area = DemoScreens::Area;

// The focus into an input as the clerk puts it there: a click.
void clickInto(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, w->height() / 2));
    QCoreApplication::processEvents();
}

void settle()
{
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    QCoreApplication::processEvents();
}

Table2* table(VehicleInput& v, const char* screen, const char* name)
{
    return qobject_cast<Table2*>(v.demo.widget(QLatin1String(screen), name));
}

// A row clicked; the table takes it once no double click follows.
void selectRow(Table2* t, int row, int col)
{
    ASSERT_NE(t, nullptr);
    ASSERT_LT(row, t->rowCount());
    const QRect cell = t->visualItemRect(t->item(row, col));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([t, row] { return t->sptHandler()->isSelected(row); }, 3000));
    settle();
}

int rowOf(Table2* t, const QString& partNo)
{
    for (int r = 0; t && r < t->numRows(); ++r)
        if (t->text(r, 4).startsWith(partNo))
            return r;
    return -1;
}

// The picks of the exploded diagram handed to the result list, which the
// search route then opens (as the diagram does).
void openResultList(VehicleInput& v, const QStringList& codes)
{
    CommonData* d = CommonData::instance();
    d->handoverCodes = codes;
    d->handoverNames = QStringList(codes.size(), QString());
    d->handoverQuantities = QStringList(codes.size(), QStringLiteral("01"));
    WindowBaseController* route = v.demo.controller(QStringLiteral("G30200"));
    ASSERT_NE(route, nullptr);
    route->gotoscreen(QStringLiteral("G50100"), 1, 0);
    settle();
    ASSERT_EQ(v.current(), QStringLiteral("G50100"));
}

// The model-code search typed into IN006 and started with Enter.
void typeModelCode(VehicleInput& v, const char* code)
{
    clickInto(v.edit("IN006"));
    VehicleInput::type(QLatin1String(code));
    VehicleInput::pressKey(Qt::Key_Return);
}

} // namespace

TEST(CounterDay, AModelTakenOnTheModelListIsHandedOnWithF10)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.activate());
    typeModelCode(v, "KB20-#");
    ASSERT_EQ(v.current(), QStringLiteral("G30130"));
    // The last of the three models, taken with the keys.
    ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("table1"));
    VehicleInput::pressKey(Qt::Key_Down);
    VehicleInput::pressKey(Qt::Key_Down);
    v.fkey(10);
    ASSERT_EQ(v.current(), v.id);
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KB20-LMP"));
    // The catalogue of the model is fixed with it.
    EXPECT_EQ(v.edit("IN004")->text().trimmed(), QStringLiteral("1305B2"));
    EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN004")));
    v.fkey(10);
    EXPECT_EQ(v.current(), QStringLiteral("G30200")) << v.message().toStdString();
    EXPECT_EQ(CommonData::instance()->modelCodeList.value(0).trimmed(), QStringLiteral("KB20-LMP"));
}

TEST(CounterDay, TheRegistrationMonthIsCommittedAsTyped)
{
    struct Case {
        const char* month;
        const char* focus;       // after the month
        const char* committed;   // productionDateList
    } cases[] = {{"05", "IN007", "202305"}, {"13", "LS004", "2023"}, {"00", "LS004", "2023"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        ASSERT_TRUE(v.activate());
        typeModelCode(v, "KC30-GH1");
        ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006")));
        // The search leaves the cursor in the year; four digits go on to the month.
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("LS003"));
        VehicleInput::type(QStringLiteral("2023"));
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("LS004"));
        VehicleInput::type(QLatin1String(c.month));
        EXPECT_EQ(VehicleInput::focusName(), QLatin1String(c.focus));
        v.fkey(10);
        EXPECT_EQ(v.current(), QStringLiteral("G30200")) << v.message().toStdString();
        EXPECT_EQ(CommonData::instance()->productionDateList, QStringList{QLatin1String(c.committed)});
    }
}

TEST(CounterDay, AnEraYearReachesTheResultListsPeriodFilterAsItsWesternYear)
{
    // The old catalogue 1999Z9 begins in 2015-01: era year 28 is 2016, 26 is
    // 2014, before every part of it.
    struct Case {
        const char* year;
        bool fits;
    } cases[] = {{"28", true}, {"26", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        ASSERT_TRUE(v.activate());
        typeModelCode(v, "KA10-OLD");
        ASSERT_EQ(v.edit("IN004")->text().trimmed(), QStringLiteral("1999Z9"));
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("LS003"));
        VehicleInput::type(QLatin1String(c.year));
        VehicleInput::pressKey(Qt::Key_Return);
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("LS004"));
        VehicleInput::type(QStringLiteral("05"));
        v.fkey(10);
        ASSERT_EQ(v.current(), QStringLiteral("G30200")) << v.message().toStdString();
        // Committed as typed: the year right-justified in four characters.
        EXPECT_EQ(CommonData::instance()->productionDateList,
                  QStringList{QStringLiteral("  ") + QLatin1String(c.year) + QStringLiteral("05")});

        openResultList(v, {QStringLiteral("11041"), QStringLiteral("11001")});
        // The header shows the year as the clerk typed it.
        auto* year = qobject_cast<QSpinBox*>(v.demo.widget(QStringLiteral("G50100"), "IN003"));
        auto* month = qobject_cast<QSpinBox*>(v.demo.widget(QStringLiteral("G50100"), "IN004"));
        ASSERT_NE(year, nullptr);
        EXPECT_EQ(year->value(), QByteArray(c.year).toInt());
        EXPECT_EQ(month->value(), 5);
        Table2* list = table(v, "G50100", "table1");
        EXPECT_EQ(rowOf(list, QStringLiteral("11041-54G10")) >= 0, c.fits);
        EXPECT_EQ(rowOf(list, QStringLiteral("11001-54G00")) >= 0, c.fits);
        EXPECT_EQ(rowOf(list, QString::fromUtf8("該当品番無し")) >= 0, !c.fits);
    }
}

TEST(CounterDay, TheDealerSystemsVehicleIsSearchedAsIfTypedAndF10GoesOn)
{
    struct Case {
        const char* name;
        Area area;
        int startMode;
        const char* file;
        QByteArray content;
        const char* catalogue;
        const char* model;
    } cases[] = {
        {"kp58 (-r3)", Area::JP, MiscUtil::StartFromKp58, "../WORK/SYARYO.DAT",
         "1" + QByteArray("KA10-ABCDF").leftJustified(20) + "1004567" + "202303" + "9Z9" + "FB20" + "\r\n", "1201A1",
         "KA10-ABCDF"},
        {"overseas (-r)", Area::EU, MiscUtil::StartOverseas, "../WORK/RENKEI.FIL",
         "1" + QByteArray("WK1KE30EAM3001234") + QByteArray("KE30-EUA").leftJustified(20) + "3001234" + "202102"
             + "LA7" + "AB12" + "\r\n",
         "5501E1", "KE30-EUA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleInput v(c.area);
        QFile link(v.demo.path(QLatin1String(c.file)));
        ASSERT_TRUE(link.open(QIODevice::WriteOnly));
        link.write(c.content);
        link.close();
        // As the program starts: the link file names the first screen.
        MiscUtil::setStartMode(c.startMode);
        const QString first = Tasystem().firstScreen();
        ASSERT_EQ(first, v.id);
        ASSERT_NE(v.demo.start(), nullptr);
        v.demo.app()->showScreen(first, 1);
        settle();
        v.ctrl = qobject_cast<G3010XCtrl*>(v.demo.controller(v.id));
        ASSERT_NE(v.ctrl, nullptr);
        ASSERT_TRUE(v.activate());
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
        for (const char* n : {"IN001", "IN002", "IN004", "IN006"})
            EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
        EXPECT_EQ(v.edit("IN004")->text().trimmed(), QLatin1String(c.catalogue));
        v.fkey(10);
        EXPECT_EQ(v.current(), QStringLiteral("G30200")) << v.message().toStdString();
        EXPECT_EQ(CommonData::instance()->modelCodeList.value(0).trimmed(), QLatin1String(c.model));
        MiscUtil::setStartMode(MiscUtil::StartNormal);
        CommonData::instance()->linkDataPending = false;
        CommonData::instance()->clear();
    }
}

TEST(CounterDay, AVehicleFoundByVinIsSavedAndRecalledOnTheVehicleInput)
{
    // The key labels of the later screens, loaded by the running program
    // once its first screen is up.
    ScreenTexts::current().loadAll();
    VehicleInput v(Area::EU);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.activate());
    const QString vin = QStringLiteral("WK1KE30EAM3001234");
    ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("IN003"));
    VehicleInput::type(vin);
    VehicleInput::pressKey(Qt::Key_Return);
    ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006")));
    v.fkey(10);
    ASSERT_EQ(v.current(), QStringLiteral("G30200"));
    // The VIN reaches the lists of the later screens and the hard copy.
    CommonData* d = CommonData::instance();
    EXPECT_EQ(d->designationList, QStringList{vin});
    EXPECT_EQ(d->vinList, QStringList{vin});

    openResultList(v, {QStringLiteral("43512"), QStringLiteral("04465")});
    Table2* list = table(v, "G50100", "table1");
    const int row = rowOf(list, QStringLiteral("43512-0K010"));
    ASSERT_GE(row, 0);
    selectRow(list, row, 4);
    v.chooseMenuItem("G50100", 0, 28);   // save
    ASSERT_TRUE(QFile::exists(v.demo.path(QStringLiteral("../SAVE/SAVEINF.WRK"))));

    // A new look-up: the business menu, the vehicle input, the recall.
    v.chooseMenuItem("G50100", 1, 35);
    ASSERT_EQ(v.current(), QStringLiteral("G10100"));
    v.fkey(2);
    ASSERT_EQ(v.current(), v.id);
    v.ctrl = qobject_cast<G3010XCtrl*>(v.demo.controller(v.id));
    ASSERT_TRUE(v.edit("IN003")->text().isEmpty());
    v.fkey(8);
    ASSERT_EQ(v.current(), QStringLiteral("G20500"));
    selectRow(table(v, "G20500", "table1"), 0, 1);
    v.fkey(10);
    ASSERT_EQ(v.current(), v.id);
    // The saved VIN is searched again and settles the vehicle.
    EXPECT_EQ(v.edit("IN003")->text(), vin);
    EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
    EXPECT_EQ(v.edit("IN004")->text().trimmed(), QStringLiteral("5501E1"));
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KE30-EUA"));
    for (const char* n : {"IN001", "IN002", "IN003", "IN004", "IN006"})
        EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
}

// F8 without saved data comes straight back; a model list opened within the
// next half second keeps the focus, and the pick is the clerk's.
TEST(CounterDay, AModelListOpenedRightAfterAnEmptyRecallKeepsItsPick)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.activate());
    clickInto(v.edit("IN003"));
    v.fkey(8);
    ASSERT_EQ(v.current(), v.id);
    ASSERT_EQ(v.message(), VehicleInput::text("ME301007"));
    typeModelCode(v, "KB20-#");
    ASSERT_EQ(v.current(), QStringLiteral("G30130"));
    // The return's late focus restore is due half a second after it.
    QWidget* list = v.demo.widget(QStringLiteral("G30130"), "table1");
    (void)QTest::qWaitFor([list] { return QApplication::focusWidget() != list; }, 700);
    EXPECT_EQ(QApplication::focusWidget(), list) << qPrintable(VehicleInput::focusName());
    VehicleInput::pressKey(Qt::Key_Down);
    VehicleInput::pressKey(Qt::Key_Down);
    v.fkey(10);
    ASSERT_EQ(v.current(), v.id);
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KB20-LMP"));
}
