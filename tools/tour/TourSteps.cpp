// The steps of the tour, in the order of a look-up. Add a screen by adding
// its row: the area, the screen id and how to get there from the step
// before it.
#include "Tour.h"

#include "CommonData.h"
#include "KmainScreens.h"
#include "ImgCellBase.h"
#include "ImgTableWidget.h"
#include "SVGCanvas.h"
#include "SVGWidget.h"
#include "WindowBaseController.h"
#include "qemtoolkit.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include "WindowBaseController.h"

#include <QLineEdit>

#include "CommonData.h"
#include "EnvSettings.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBaseController.h"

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

// A frame number whose model is in two catalogues: the catalogue list.
void catalogueList(Tour& t)
{
    t.key(Qt::Key_F1);
    t.type(QStringLiteral("G30100"), "IN001", QStringLiteral("KD50"));
    t.type(QStringLiteral("G30100"), "IN002", QStringLiteral("4001234"));
    t.click(QStringLiteral("G30100"), "BT001");
    t.settle();
}

// The catalogue taken, then a model-code range of three models.
void modelList(Tour& t)
{
    t.settle();
    t.key(Qt::Key_Return);
    t.settle();
    t.key(Qt::Key_F1);
    t.type(QStringLiteral("G30100"), "IN006", QStringLiteral("KB20-#"));
    t.click(QStringLiteral("G30100"), "BT004");
    t.settle();
}

// F3 on the last model: its symbols marked in the catalogue's list.
void featureSymbolList(Tour& t)
{
    t.settle();
    t.key(Qt::Key_Down);
    t.key(Qt::Key_Down);
    t.key(Qt::Key_F3);
    t.settle();
}

void frameSearchOverseas(Tour& t)
{
    t.click(QStringLiteral("G30101"), "BT001");
    t.settle();
}

// A fresh screen and a designation number: the vehicle waits for its serial.
void designationSearchDomestic(Tour& t)
{
    t.key(Qt::Key_F1);
    t.type(QStringLiteral("G30100"), "IN003", QStringLiteral("JK1KA10AB"));
    t.click(QStringLiteral("G30100"), "BT002");
    t.settle();
}

// A fresh screen and a VIN, resolved through its frame-number record.
void vinSearchOverseas(Tour& t)
{
    t.key(Qt::Key_F1);
    t.type(QStringLiteral("G30101"), "IN003", QStringLiteral("WK1KE30EAM3001234"));
    t.click(QStringLiteral("G30101"), "BT002");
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

// The vehicle of frame number KA10-1004567 committed with F10: the search
// route of its catalogue.
void searchRouteDomestic(Tour& t)
{
    t.home();
    vehicleInputDomestic(t);
    frameSearchDomestic(t);
    t.key(Qt::Key_F10);
    t.settle();
}

void searchRouteOverseas(Tour& t)
{
    t.home();
    vehicleInputOverseas(t);
    frameSearchOverseas(t);
    t.key(Qt::Key_F10);
    t.settle();
}

// F6 on the route with every category checked; then its list view.
void pictureIndex(Tour& t)
{
    t.key(Qt::Key_F6);
    t.settle();
}

void pictureIndexList(Tour& t)
{
    t.key(Qt::Key_F6);
    t.settle();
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

// The section search as the search route opens it for catalogue 1201A1,
// the first section clicked and two of its areas marked.
void sectionSearch(Tour& t)
{
    // kmain starts the vector toolkit after its start.
    ZRInitialize();
    t.home();
    CommonData* data = CommonData::instance();
    data->clear();
    data->catalogCodeList = QStringList{QStringLiteral("1201A1")};
    data->cdNumberList = QStringList{QStringLiteral("A1")};
    data->productionList = QStringList{QStringLiteral("202403")};
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G10100")))
        menu->gotoscreen(QStringLiteral("G30500"), 1, 0);
    t.settle();
    QWidget* thumbnails = t.demo().widget(QStringLiteral("G30500"), "groupBox0_NOBG");
    auto* table = thumbnails ? thumbnails->findChild<ImgTableWidget*>() : nullptr;
    if (table && table->cell(0))
        QTest::mouseClick(table->cell(0), Qt::LeftButton, {}, table->cell(0)->rect().center());
    t.settle();
    QWidget* area = t.demo().widget(QStringLiteral("G30500"), "groupBox00");
    auto* view = area ? area->findChild<SVGWidget*>() : nullptr;
    SVGCanvas* canvas = view ? view->canvas() : nullptr;
    for (const QPoint& model : {QPoint(170, 235), QPoint(430, 160)}) {
        if (!canvas || !canvas->hasModelAndView())
            break;
        const QPoint at = canvas->toWidget(model);
        QTest::mouseMove(canvas, at);
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        t.settle(100);
    }
}

// F10 on the section search: the section diagram with the marked areas.
void sectionDiagram(Tour& t)
{
    t.key(Qt::Key_F10);
    t.settle(500);
}

// The first figure picked on the section diagram.
void sectionDiagramFigure(Tour& t)
{
    QWidget* figures = t.demo().widget(QStringLiteral("G30600"), "groupBox2");
    auto* table = figures ? figures->findChild<ImgTableWidget*>() : nullptr;
    if (table && table->cell(0))
        QTest::mouseClick(table->cell(0), Qt::LeftButton, {}, table->cell(0)->rect().center());
    t.settle(500);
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

// The dealer links, from the reference price with two part numbers: the
// system kind set for the session (2 RUX link, 3 WEX link), then F5.
void dealerLink(Tour& t, const char* systemKbn)
{
    if (CEnvSettings* env = ShellEnv::settings())
        env->setValue(QStringLiteral("SystemKBN"), QLatin1String(systemKbn), QStringLiteral("ENVSET"), true);
    t.home();
    t.click(QStringLiteral("G10100"), "BT005");   // the reference price (F6)
    for (const char* p : {"1104154G00", "4412254G00"}) {
        const QString n = QLatin1String(p);
        t.type(QStringLiteral("G20400"), "IN001", n.left(5));
        t.type(QStringLiteral("G20400"), "IN002", n.mid(5));
        t.click(QStringLiteral("G20400"), "BT001");
    }
    // F5 of the reference price (its own window may not hold the focus).
    if (WindowBaseController* prices = t.demo().controller(QStringLiteral("G20400")))
        prices->fkeyEvent(5);
    t.settle();
}

void wexLink(Tour& t) { dealerLink(t, "3"); }

void ruxLink(Tour& t) { dealerLink(t, "2"); }


// ---- the accessory catalogue --------------------------------------------------------------

// A row of a screen's list table selected as a click selects it.
void selectRow(Tour& t, const char* screen, int row)
{
    WindowBaseController* c = t.demo().controller(QLatin1String(screen));
    auto* table = static_cast<Table2*>(t.demo().widget(QLatin1String(screen), "table1"));
    if (!c || !table || row >= table->numRows())
        return;
    table->setCurrentCell(row, 0);
    if (SpecialTableHandler* h = c->getSpecialTableHandler(table))
        h->selectRow(row);
    t.settle(100);
}

void fkeyOf(Tour& t, const char* screen, int key)
{
    if (WindowBaseController* c = t.demo().controller(QLatin1String(screen)))
        c->fkeyEvent(key);
    t.settle();
}

// F5 of a fresh vehicle input: every car of the installed accessory data sets.
void accessoryCars(Tour& t)
{
    t.home();
    fkeyOf(t, "G10100", 2);
    fkeyOf(t, "G30100", 5);
}

void accessoryCarsOfKanaRow(Tour& t) { t.click(QStringLiteral("G70100"), "BT002"); t.settle(); }

// The first ALPHA of the ア row, F11: its full model codes.
void accessoryModels(Tour& t)
{
    selectRow(t, "G70100", 0);
    fkeyOf(t, "G70100", 11);
}

// The grade G, then the cover.
void accessoryCover(Tour& t)
{
    selectRow(t, "G70110", 1);
    fkeyOf(t, "G70110", 10);
    t.settle(1500);   // the cover is scaled after a moment
}

void accessorySelection(Tour& t) { fkeyOf(t, "G70200", 10); }

// Two pictures and a name marked.
void accessoriesMarked(Tour& t)
{
    for (const char* cell : {"youhinCellWidget2", "youhinCellWidget6"})
        if (QWidget* w = t.demo().widget(QStringLiteral("G70300"), cell))
            QTest::mouseClick(w, Qt::LeftButton);
    t.settle();
}

void accessorySets(Tour& t) { fkeyOf(t, "G70300", 3); }

// The marked pictures and the set, F9: the selected accessories.
void accessoriesSelected(Tour& t) { fkeyOf(t, "G70300", 9); }

} // namespace

const QList<TourStep>& tourSteps()
{
    static const QList<TourStep> steps = {
        {Area::JP, "G10100", businessMenu},
        {Area::JP, "G30100", vehicleInputDomestic},
        {Area::JP, "G30100_frame", frameSearchDomestic},
        {Area::JP, "G30100_model", modelSearchDomestic},
        {Area::JP, "G30100_designation", designationSearchDomestic},
        {Area::JP, "G30110", catalogueList},
        {Area::JP, "G30130", modelList},
        {Area::JP, "G30120", featureSymbolList},
        {Area::EU, "G30101", vehicleInputOverseas},
        {Area::EU, "G30101_frame", frameSearchOverseas},
        {Area::EU, "G30101_vin", vinSearchOverseas},
        {Area::JP, "G20100", whereUsedList},
        {Area::JP, "G20200", newPartNumberList},
        {Area::JP, "G20300", partNumberList},
        {Area::JP, "G20400", referencePrice},
        {Area::EU, "G20401", listPrice},
        {Area::JP, "G30200", searchRouteDomestic},
        {Area::JP, "G30300", pictureIndex},
        {Area::JP, "G30300_list", pictureIndexList},
        {Area::EU, "G30200_overseas", searchRouteOverseas},
        {Area::JP, "G30400", explodedDiagram},
        {Area::JP, "G30400_list", diagramWithList},
        {Area::EU, "G30400_overseas", overseasDiagram},
        {Area::JP, "G30500", sectionSearch},
        {Area::JP, "G30600", sectionDiagram},
        {Area::JP, "G30600_figure", sectionDiagramFigure},
        {Area::JP, "G50100", resultList},
        {Area::JP, "G50100_research", resultListReSearch},
        {Area::JP, "G30710", partNameList},
        {Area::JP, "G30700", partNameInput},
        {Area::JP, "G50110", referencePriceList},
        {Area::JP, "G50120", partNumberInput},
        {Area::EU, "G50110_trade", referencePriceTrade},
        {Area::JP, "G91020", wexLink},
        {Area::JP, "G91030", ruxLink},
        {Area::JP, "G70100", accessoryCars},
        {Area::JP, "G70100_kana", accessoryCarsOfKanaRow},
        {Area::JP, "G70110", accessoryModels},
        {Area::JP, "G70200", accessoryCover},
        {Area::JP, "G70300", accessorySelection},
        {Area::JP, "G70300_marked", accessoriesMarked},
        {Area::JP, "G70300_sets", accessorySets},
        {Area::JP, "G70400", accessoriesSelected},
    };
    return steps;
}
