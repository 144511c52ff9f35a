// The steps of the tour, in the order of a look-up. Add a screen by adding
// its row: the area, the screen id and how to get there from the step
// before it.
#include "Tour.h"

#include "WindowBaseController.h"

#include <QLineEdit>

#include "CommonData.h"

namespace {

using Area = DemoScreens::Area;

void businessMenu(Tour&) {}

void vehicleInputDomestic(Tour& t)
{
    t.key(Qt::Key_F2);
    t.type(QStringLiteral("G30100"), "IN001", QStringLiteral("KA10"));
    t.type(QStringLiteral("G30100"), "IN002", QStringLiteral("1004567"));
}

void vehicleInputOverseas(Tour& t)
{
    t.key(Qt::Key_F2);
    t.type(QStringLiteral("G30101"), "IN001", QStringLiteral("KE30"));
    t.type(QStringLiteral("G30101"), "IN002", QStringLiteral("3001234"));
}

void frameSearchDomestic(Tour& t)
{
    t.click(QStringLiteral("G30100"), "BT001");
    t.settle();
}

// A fresh screen (F1) and the model-code prefix of one catalogue.
void modelSearchDomestic(Tour& t)
{
    t.key(Qt::Key_F1);
    t.type(QStringLiteral("G30100"), "IN006", QStringLiteral("KB2"));
    t.click(QStringLiteral("G30100"), "BT004");
    t.settle();
}

void frameSearchOverseas(Tour& t)
{
    t.click(QStringLiteral("G30101"), "BT001");
    t.settle();
}

// Four part numbers typed in (one the catalogue does not know), then F10.
void whereUsedList(Tour& t)
{
    t.key(Qt::Key_F3);
    for (const char* p : {"1104154G10", "4412254G00", "0890110199", "9999999999"}) {
        const QString n = QLatin1String(p);
        t.type(QStringLiteral("G20100"), "IN001", n.left(5));
        t.type(QStringLiteral("G20100"), "IN002", n.mid(5));
        t.key(Qt::Key_Return);
    }
    t.key(Qt::Key_F10);
}

// The other part-number tools, each from the business menu.
void newPartNumberList(Tour& t)
{
    t.home();
    t.key(Qt::Key_F4);
}

void partNumberList(Tour& t)
{
    t.home();
    t.key(Qt::Key_F5);
}

void referencePrice(Tour& t)
{
    t.home();
    t.key(Qt::Key_F6);
}

void listPrice(Tour& t)
{
    t.key(Qt::Key_F6);
}

// The part-name route on catalogue 1201A1 (the route from the search-route
// screen is not built yet: the business menu opens the part-name input).
// A name search lists two part names; both are chosen.
void partNameList(Tour& t)
{
    t.home();
    CommonData* data = CommonData::instance();
    data->catalogCodes = QStringList{QStringLiteral("1201A1")};
    data->catalogQualifiers = QStringList{QStringLiteral("A1")};
    t.demo().controller(QStringLiteral("G10100"))->gotoscreen(QStringLiteral("G30700"), 1, 0);
    t.settle();
    // Japanese text comes through the input method, not as key strokes.
    if (auto* name = qobject_cast<QLineEdit*>(t.demo().widget(QStringLiteral("G30700"), "IN002")))
        name->setText(QStringLiteral("ガスケット"));
    t.click(QStringLiteral("G30700"), "BT001");
    t.settle();
}

void partNameInput(Tour& t)
{
    t.key(Qt::Key_F6);
    t.key(Qt::Key_F8);
    t.type(QStringLiteral("G30700"), "IN001", QStringLiteral("43511"));
    t.click(QStringLiteral("G30700"), "BT001");
    t.settle();
}

// The result list's rows as it hands them to the reference price screen.
void showPrices(Tour& t, const QStringList& rows)
{
    t.home();
    CommonData::instance()->refPriceList = rows;
    t.demo().controller(QStringLiteral("G10100"))->gotoscreen(QStringLiteral("G50110"), 1, 0);
    t.settle();
}

void referencePriceList(Tour& t)
{
    showPrices(t, {QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("11041"), QStringLiteral("01"),
                   QStringLiteral("11041-54G10\n11041-54G11"), QStringLiteral("ガスケット,シリンダヘッド"),
                   QStringLiteral("0"), QStringLiteral("X"), QStringLiteral("11001"), QStringLiteral("01"),
                   QStringLiteral("1100154G00"), QStringLiteral("シリンダブロックASSY"),
                   QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("43511"), QStringLiteral("02"),
                   QStringLiteral("4351154G00"), QStringLiteral("ディスク,フロントブレーキ"),
                   QStringLiteral("0"), QStringLiteral("Y"), QStringLiteral("99999"), QStringLiteral("01"),
                   QStringLiteral("99999-99999"), QStringLiteral("")});
}

void referencePriceTrade(Tour& t)
{
    showPrices(t, {QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("43512"), QStringLiteral("02"),
                   QStringLiteral("435120K010"), QStringLiteral("DISC, FRONT BRAKE"),
                   QStringLiteral("0"), QStringLiteral(" "), QStringLiteral("47730"), QStringLiteral("01"),
                   QStringLiteral("477300K030\n901190A010"), QStringLiteral("CALIPER ASSY, FRONT")});
    t.key(Qt::Key_F3);
}

void partNumberInput(Tour& t)
{
    t.home();
    t.demo().controller(QStringLiteral("G10100"))->gotoscreen(QStringLiteral("G50120"), 1, 0);
    t.settle();
    t.type(QStringLiteral("G50120"), "IN001", QStringLiteral("11041"));
    t.type(QStringLiteral("G50120"), "IN002", QStringLiteral("54g10"));
}

} // namespace

const QList<TourStep>& tourSteps()
{
    static const QList<TourStep> steps = {
        {Area::JP, "G10100", businessMenu},
        {Area::JP, "G30100", vehicleInputDomestic},
        {Area::JP, "G30100_frame", frameSearchDomestic},
        {Area::JP, "G30100_model", modelSearchDomestic},
        {Area::EU, "G30101", vehicleInputOverseas},
        {Area::EU, "G30101_frame", frameSearchOverseas},
        {Area::JP, "G20100", whereUsedList},
        {Area::JP, "G20200", newPartNumberList},
        {Area::JP, "G20300", partNumberList},
        {Area::JP, "G20400", referencePrice},
        {Area::EU, "G20401", listPrice},
        {Area::JP, "G30710", partNameList},
        {Area::JP, "G30700", partNameInput},
        {Area::JP, "G50110", referencePriceList},
        {Area::JP, "G50120", partNumberInput},
        {Area::EU, "G50110_trade", referencePriceTrade},
    };
    return steps;
}
