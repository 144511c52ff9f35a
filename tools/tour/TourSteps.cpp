// The steps of the tour, in the order of a look-up. Add a screen by adding
// its row: the area, the screen id and how to get there from the step
// before it.
#include "Tour.h"

#include "CommonData.h"
#include "KmainScreens.h"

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

// The result list with the exploded diagram's hand-over of three picked
// part-name codes of vehicle KA10 1004567, opened over the business menu.
void resultList(Tour& t)
{
    t.home();
    CommonData* d = CommonData::instance();
    d->clear();
    d->savedDataState = 1;
    d->catalogCodes = QStringList{"1201A1"};
    d->cdNumberList = QStringList{"A1"};
    d->carNameList = QStringList{QString::fromUtf8("アルティス")};
    d->designationList = QStringList{"JKD0000000A000001"};
    d->modelCodeList = QStringList{"KA10-ABCDE"};
    d->frameModelCodes = QStringList{"KA10"};
    d->frameSerialList = QStringList{"1004567"};
    d->periodFromList = QStringList{"202001"};
    d->periodToList = QStringList{"999999"};
    d->productionDates = QStringList{"202106"};
    d->tokuKbnList = QStringList{"1"};
    d->narrowingListA = QStringList{"ABC"};
    d->narrowingListB = QStringList{"OP01"};
    d->handoverCodes = QStringList{"11041", "44122", "43511"};
    d->handoverNames = QStringList{"", "", ""};
    d->handoverQuantities = QStringList{"01", "02", "01"};
    openKmainScreen(t.demo().controller(QStringLiteral("G10100")), QStringLiteral("G50100"), 1, 0);
    t.settle(500);
    // The demonstration parts have no switch-over records, which the
    // result list's narrowing counts against them: conditions off.
    t.key(Qt::Key_F12);
    t.settle(500);
}

// F11: the re-search mode with the header inputs that came empty.
void resultListReSearch(Tour& t)
{
    t.key(Qt::Key_F11);
    t.settle();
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
        {Area::JP, "G50100", resultList},
        {Area::JP, "G50100_research", resultListReSearch},
    };
    return steps;
}
