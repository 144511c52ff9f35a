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

// The exploded diagram with the picture index's hand-over of three
// figures (the picture index puts it there when the clerk presses F10).
void openDiagram(Tour& t, const QString& catalogue, const QStringList& figures, const QStringList& keys,
                 const QStringList& names)
{
    t.home();
    CommonData* d = CommonData::instance();
    d->catalogCodeList = QStringList{catalogue};
    d->cdNumberList = QStringList{QStringLiteral("A1")};
    d->productionDateList = QStringList{QStringLiteral("202301")};
    d->figureNoList = figures;
    d->figureKeyList = keys;
    d->figureNameList = names;
    openKmainScreen(t.demo().controller(QStringLiteral("G10100")), QStringLiteral("G30400"), 1, 0);
    t.settle(1200);
}

void explodedDiagram(Tour& t)
{
    openDiagram(t, QStringLiteral("1201A1"), {QStringLiteral("0101"), QStringLiteral("0201"), QStringLiteral("0301")},
                {QStringLiteral("0101A01"), QStringLiteral("0201A01"), QStringLiteral("0301A01")},
                {QString::fromUtf8("シリンダブロック"), QString::fromUtf8("フロントブレーキ"),
                 QString::fromUtf8("エキゾーストパイプ・マフラー")});
}

// F7 shows the part list beside the diagram.
void diagramWithList(Tour& t)
{
    t.key(Qt::Key_F7);
    t.settle(1200);
}

// The overseas catalogue: its data set lies on the hard disk, so its
// diagrams are asked for as vector pictures.
void overseasDiagram(Tour& t)
{
    openDiagram(t, QStringLiteral("5501E1"), {QStringLiteral("1201"), QStringLiteral("1302")},
                {QStringLiteral("1201A01"), QStringLiteral("1302A01")},
                {QStringLiteral("FRONT BRAKE"), QStringLiteral("REAR AXLE HUB")});
    t.key(Qt::Key_F7);
    t.settle(1200);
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
        {Area::JP, "G30400", explodedDiagram},
        {Area::JP, "G30400_list", diagramWithList},
        {Area::EU, "G30400_overseas", overseasDiagram},
    };
    return steps;
}
