// The steps of the tour, in the order of a look-up. Add a screen by adding
// its row: the area, the screen id and how to get there from the step
// before it.
#include "Tour.h"

#include "CommonData.h"
#include "KmainScreens.h"
#include "CellEmokuji.h"
#include "G30400Ctrl.h"
#include "IOCABunkaizuCanvas.h"
#include "IOCAElement.h"
#include "IOCARasterView.h"
#include "SVGBook.h"
#include "EmokujiTable.h"
#include "ImgCellBase.h"
#include "ImgTableWidget.h"
#include "SVGCanvas.h"
#include "SVGWidget.h"
#include "WindowBaseController.h"
#include "qemtoolkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QListWidget>

#include "EnvSettings.h"
#include "ShellEnv.h"
#include "Paths.h"
#include "SpecialTableHandler.h"
#include "SetupScreenCtrl.h"
#include "G501310Record.h"
#include "G50130.h"
#include "Table2.h"

namespace {

using Area = DemoScreens::Area;

void businessMenu(Tour&) {}

void vehicleInputDomestic(Tour& t)
{
    t.key(Qt::Key_F2);
    (void)t.reaches(QStringLiteral("G30100"));
    t.type(QStringLiteral("G30100"), "IN001", QStringLiteral("KA10"));
    t.type(QStringLiteral("G30100"), "IN002", QStringLiteral("1004567"));
}

void vehicleInputOverseas(Tour& t)
{
    t.key(Qt::Key_F2);
    (void)t.reaches(QStringLiteral("G30101"));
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
    t.home();
    t.key(Qt::Key_F3);
    for (const char* p : {"1104154G10", "4412254G00", "0890110199", "9999999999"}) {
        const QString n = QLatin1String(p);
        t.type(QStringLiteral("G20100"), "IN001", n.left(5));
        t.type(QStringLiteral("G20100"), "IN002", n.mid(5));
        t.key(Qt::Key_Return);
    }
    t.key(Qt::Key_F10);
}

// The overseas where-used list: a brake disc, a caliper and a part number
// the catalogue does not know.
void whereUsedListOverseas(Tour& t)
{
    t.home();
    t.key(Qt::Key_F3);
    for (const char* p : {"435120K010", "477300K030", "9999999999"}) {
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

// The section search as the search route opens it for a catalogue, the
// first section of a tab clicked (F8 moves on to it) and areas of it marked
// (points of its 600 x 400 drawing).
void sectionSearchOn(Tour& t, const QString& catalogue, int tab, const QList<QPoint>& areas)
{
    // kmain starts the vector toolkit after its start.
    ZRInitialize();
    t.home();
    CommonData* data = CommonData::instance();
    data->clear();
    data->catalogCodeList = QStringList{catalogue};
    data->cdNumberList = QStringList{QStringLiteral("A1")};
    data->productionList = QStringList{QStringLiteral("202403")};
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G10100")))
        menu->gotoscreen(QStringLiteral("G30500"), 1, 0);
    t.settle();
    for (int i = 0; i < tab; ++i)
        t.key(Qt::Key_F8);
    const QByteArray thumbnailHost = "groupBox" + QByteArray::number(tab) + "_NOBG";
    QWidget* thumbnails = t.demo().widget(QStringLiteral("G30500"), thumbnailHost.constData());
    auto* table = thumbnails ? thumbnails->findChild<ImgTableWidget*>() : nullptr;
    if (table && table->cell(0))
        QTest::mouseClick(table->cell(0), Qt::LeftButton, {}, table->cell(0)->rect().center());
    t.settle();
    const QByteArray areaHost = "groupBox" + QByteArray::number(tab) + QByteArray::number(tab);
    QWidget* area = t.demo().widget(QStringLiteral("G30500"), areaHost.constData());
    auto* view = area ? area->findChild<SVGWidget*>() : nullptr;
    SVGCanvas* canvas = view ? view->canvas() : nullptr;
    for (const QPoint& model : areas) {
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

// Catalogue 1201A1: two areas of the engine tab's first section.
void sectionSearch(Tour& t) { sectionSearchOn(t, QStringLiteral("1201A1"), 1, {QPoint(170, 235), QPoint(430, 160)}); }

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

// The overseas catalogue 5501E1, whose diagrams are raster pictures: the
// front brake of the steering and brakes tab marked, F10, its figure picked.
void sectionDiagramOverseas(Tour& t)
{
    sectionSearchOn(t, QStringLiteral("5501E1"), 2, {QPoint(175, 205)});
    sectionDiagram(t);
    sectionDiagramFigure(t);
}

// A row of a list clicked as the clerk clicks it.
void clickRow(Tour& t, Table2* table, int row, int column)
{
    const QModelIndex at = table->model()->index(row, column);
    table->scrollTo(at);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(at).center());
    t.settle(100);
}

// The clerk's look-up from the search route: F6, the figure picked on the
// picture index (after F8 for each tab before its own), F10: the exploded
// diagram; F7 shows its part list where it is hidden; the parts (by their
// part-name code or part number, else the first three rows of the list) are
// picked by their callouts on a raster picture, else in the list; F10: the
// result list.
void lookUp(Tour& t, int tab, const char* figure, const QStringList& parts)
{
    t.key(Qt::Key_F6);
    if (!t.reaches(QStringLiteral("G30300")))
        return;
    for (int i = 0; i < tab; ++i)
        t.key(Qt::Key_F8);
    QWidget* page = t.demo().widget(QStringLiteral("G30300"), QStringLiteral("groupBox%1").arg(tab).toLatin1().constData());
    EmokujiTable* pictures = page ? page->findChild<EmokujiTable*>() : nullptr;
    for (int i = 0; pictures && i < EmokujiTable::cellCount; ++i)
        if (CellEmokuji* c = pictures->getCell(i); c && c->isVisible() && c->figNo() == QLatin1String(figure)) {
            QTest::mouseClick(c, Qt::LeftButton);
            break;
        }
    t.settle();
    t.key(Qt::Key_F10);
    if (!t.reaches(QStringLiteral("G30400")))
        return;
    t.settle(1200);
    // The diagram opens with its list shown when the one before was left so.
    auto* list = qobject_cast<Table2*>(t.demo().widget(QStringLiteral("G30400"), "table1"));
    if (list && !list->isVisible()) {
        t.key(Qt::Key_F7);
        t.settle(600);
    }
    // A raster diagram's parts are picked by their callouts on the picture.
    auto* diagram = qobject_cast<G30400Ctrl*>(t.demo().controller(QStringLiteral("G30400")));
    auto* canvas = diagram && diagram->isRaster() && diagram->illustrationView()
                       ? diagram->illustrationView()->findChild<IOCABunkaizuCanvas*>()
                       : nullptr;
    const SVGPage* sheet = diagram && diagram->illustrationBook() ? diagram->illustrationBook()->GetPage(0) : nullptr;
    const auto* drawing = sheet ? sheet->GetSVG(sheet->GetCurrentSVG()) : nullptr;
    for (int n = 0; list && n < std::max<int>(int(parts.size()), 3) && n < list->numRows(); ++n) {
        int row = n;
        for (int r = 0; r < list->numRows() && n < parts.size(); ++r)
            if (list->text(r, 0) == parts.at(n))
                row = r;
        const IOCAElement* callout = nullptr;
        for (int i = 0; canvas && drawing && i < drawing->hitAreas().size(); ++i)
            if (drawing->hitAreas().at(i).name() == list->text(row, 0))
                callout = &drawing->hitAreas().at(i);
        if (callout) {
            const QPoint at = canvas->imageView()->canvasRect(*callout).center();
            QTest::mouseMove(canvas, at);
            QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
            t.settle(100);
        } else {
            clickRow(t, list, row, 0);
        }
    }
    t.key(Qt::Key_F10);
    (void)t.reaches(QStringLiteral("G50100"));
    t.settle(500);
}

// The result list of vehicle KA10 1004567 as the clerk reaches it: the
// cylinder block on the picture index, its gasket, block and bolt picked.
void resultList(Tour& t)
{
    searchRouteDomestic(t);
    lookUp(t, 0, "0101", {QStringLiteral("11041"), QStringLiteral("11001-54G00"), QStringLiteral("08901-10125")});
}

// The overseas result list of vehicle KE30 3001234: the front brake on the
// picture index's second tab, the first three parts of its list.
void resultListOverseas(Tour& t)
{
    searchRouteOverseas(t);
    lookUp(t, 1, "1201", {});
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

// The reference prices of the result list's rows, as the clerk reaches
// them: the look-up of KA10 1004567, then F2.
void referencePriceList(Tour& t)
{
    resultList(t);
    t.key(Qt::Key_F2);
    (void)t.reaches(QStringLiteral("G50110"));
}

// The overseas look-up's reference prices, F3: the trade prices of its
// three-price file.
void referencePriceTrade(Tour& t)
{
    resultListOverseas(t);
    t.key(Qt::Key_F2);
    if (t.reaches(QStringLiteral("G50110")))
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

// The N-KOV campaigns of vehicle KE30 3001234 registered in February 2021
// (the data set M1 set for the session), F7 of the vehicle input.
void campaignSelect(Tour& t)
{
    t.home();
    if (CEnvSettings* env = ShellEnv::settings())
        env->setValue(QStringLiteral("M1"), QStringLiteral(",C,HD,20240301"), QStringLiteral("DatasetSA01"), true);
    t.key(Qt::Key_F2);
    (void)t.reaches(QStringLiteral("G30101"));
    t.type(QStringLiteral("G30101"), "IN001", QStringLiteral("KE30"));
    t.type(QStringLiteral("G30101"), "IN002", QStringLiteral("3001234"));
    t.click(QStringLiteral("G30101"), "BT001");
    if (auto* year = qobject_cast<QSpinBox*>(t.demo().widget(QStringLiteral("G30101"), "LS003")))
        year->setValue(2021);
    if (auto* month = qobject_cast<QSpinBox*>(t.demo().widget(QStringLiteral("G30101"), "LS004")))
        month->setValue(2);
    if (WindowBaseController* input = t.demo().controller(QStringLiteral("G30101")))
        input->fkeyEvent(7);
    t.settle();
}

// The first campaign (Enter on its row).
void optionList(Tour& t)
{
    if (QWidget* table = t.demo().widget(QStringLiteral("G40510"), "table1"))
        table->setFocus();
    t.key(Qt::Key_Return);
    t.settle();
}

// F10: the photo of the first options (the photo scales after a moment).
void optionPhotos(Tour& t)
{
    if (WindowBaseController* list = t.demo().controller(QStringLiteral("G40500")))
        list->fkeyEvent(10);
    t.settle(1500);
}

// F11 of the overseas business menu: the procurement history of the disc.
void historyOverseas(Tour& t)
{
    t.home();
    t.key(Qt::Key_F11);
    t.type(QStringLiteral("G80500"), "IN001", QStringLiteral("43512"));
    t.type(QStringLiteral("G80500"), "IN002", QStringLiteral("0K010"));
    t.key(Qt::Key_Return);
}

// F2 of a fresh overseas vehicle input with no catalogue typed: every
// catalogue; Enter takes the first, F4 lists its models, F3 on the second
// model its feature symbols.
void catalogueListOverseas(Tour& t)
{
    t.home();
    t.key(Qt::Key_F2);
    if (t.reaches(QStringLiteral("G30101")))
        t.key(Qt::Key_F2);
    (void)t.reaches(QStringLiteral("G30110"));
}

void modelListOverseas(Tour& t)
{
    t.key(Qt::Key_Return);
    if (t.reaches(QStringLiteral("G30101")))
        t.key(Qt::Key_F4);
    (void)t.reaches(QStringLiteral("G30130"));
}

// F9 of the business menu; the procurement history of a part number.
void history(Tour& t)
{
    t.home();
    t.key(Qt::Key_F9);
    t.type(QStringLiteral("G80500"), "IN001", QStringLiteral("90101"));
    t.type(QStringLiteral("G80500"), "IN002", QStringLiteral("54G00"));
    t.key(Qt::Key_Return);
}

// F1, F6 and the substitute chain of a part with two substitutes.
void historySubstitutes(Tour& t)
{
    t.key(Qt::Key_F1);
    t.key(Qt::Key_F6);
    t.type(QStringLiteral("G80500"), "IN001", QStringLiteral("90301"));
    t.type(QStringLiteral("G80500"), "IN002", QStringLiteral("54G00"));
    t.key(Qt::Key_Return);
}

void wexLink(Tour& t) { dealerLink(t, "3"); }

void ruxLink(Tour& t) { dealerLink(t, "2"); }

// ---- the settings program (overseas package: its menu offers every file screen)

// The open-file dialog answered with the path while the action runs.
void withChosenFile(Tour& t, const QString& path, const std::function<void()>& action)
{
    t.demo().answer = [path](const kaldor::Dialogs::Request& r) {
        kaldor::Dialogs::Reply reply;
        reply.path = r.kind == kaldor::Dialogs::Kind::OpenFile ? path : QString();
        reply.answer = reply.path.isEmpty() ? kaldor::Dialogs::Answer::Cancel : kaldor::Dialogs::Answer::Ok;
        return reply;
    };
    action();
    t.demo().answer = nullptr;
}

void setupFileCopy(Tour& t)
{
    if (WindowBaseController* area = t.demo().controller(QStringLiteral("G90300")))
        area->escapePressed();
    t.settle();
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->fkeyEvent(8);
    t.settle();
}

// A CSV part-number file chosen; its long path is shown shortened.
void setupLocalParts(Tour& t)
{
    if (WindowBaseController* copy = t.demo().controller(QStringLiteral("G90400")))
        copy->escapePressed();
    t.settle();
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->fkeyEvent(9);
    t.settle();
    t.click(QStringLiteral("G90500"), "OP002");
    withChosenFile(t, QStringLiteral("C:/VEDAZUV3/qemdata/Local/2026年12月分/ローカル品番/LOCALP1.csv"),
                   [&t] { t.click(QStringLiteral("G90500"), "BT001"); });
}

// A local Fig file of three figures and a folder of their images; the
// image set-up has copied two of them.
void setupImageData(Tour& t)
{
    auto record = [](const char* group, const char* figure, const char* image) {
        QByteArray r(132, ' ');
        r.replace(0, 6, group);
        r.replace(6, 4, figure);
        r.replace(40, int(qstrlen(image)), image);
        return r;
    };
    // In the local-files folder of the overseas settings.
    const QString local = ShellEnv::settings() ? ShellEnv::settings()->getValue(QStringLiteral("LocalFileDrv"), QStringLiteral("DataFile"))
                                               : QString();
    QDir().mkpath(kaldor::resolvePath(local));
    QFile fig(kaldor::resolvePath(local + QStringLiteral("/LOCALP3.D")));
    if (fig.open(QIODevice::WriteOnly))
        fig.write(record("LF0001", "0001", "FIG0001.BMP") + record("LF0001", "0002", "FIG0002.PNG")
                  + record("LF0002", "0001", "FIG0103.JPG"));
    fig.close();
    QDir().mkpath(t.demo().root() + QStringLiteral("/IMAGES/LOCAL"));
    for (const char* image : {"FIG0001.BMP", "FIG0002.PNG", "OTHER.JPG"}) {
        QFile f(t.demo().root() + QStringLiteral("/IMAGES/") + QLatin1String(image));
        if (f.open(QIODevice::WriteOnly))
            f.write("image");
    }
    if (WindowBaseController* parts = t.demo().controller(QStringLiteral("G90500")))
        parts->gotoscreen(QStringLiteral("G90510"), 0, 0);
    t.settle();
    if (WindowBaseController* images = t.demo().controller(QStringLiteral("G90510"))) {
        QMetaObject::invokeMethod(images, "PreFileList_View", Q_ARG(QString, QStringLiteral("C:/IMAGES")));
        images->fkeyEvent(6);
    }
    t.settle();
}

// Back through the local parts to the menu, then the price files with the
// first numbered CSV file chosen.
void setupPriceFiles(Tour& t)
{
    if (WindowBaseController* images = t.demo().controller(QStringLiteral("G90510")))
        images->fkeyEvent(8);
    t.settle();
    if (WindowBaseController* parts = t.demo().controller(QStringLiteral("G90500")))
        parts->escapePressed();
    t.settle();
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->fkeyEvent(10);
    t.settle();
    t.click(QStringLiteral("G90600"), "OP002");
    withChosenFile(t, QStringLiteral("C:/VEDAZUV3/PRICE/PRICE001.CSV"),
                   [&t] { t.click(QStringLiteral("G90600"), "BT001"); });
}

// ---- the accessory catalogue --------------------------------------------------------------

// A row of a screen's list table selected as a click selects it.
void selectRow(Tour& t, const char* screen, int row, const char* tableName = "table1")
{
    WindowBaseController* c = t.demo().controller(QLatin1String(screen));
    auto* table = static_cast<Table2*>(t.demo().widget(QLatin1String(screen), tableName));
    if (!c || !table || row >= table->numRows())
        return;
    table->setCurrentCell(row, 0);
    if (SpecialTableHandler* h = c->getSpecialTableHandler(table))
        h->selectRow(row);
    t.settle(100);
}

// A function key of a screen, pressed through its controller (its window
// may not hold the focus after a window of its own closed).
void fkeyOf(Tour& t, const char* screen, int key)
{
    if (WindowBaseController* c = t.demo().controller(QLatin1String(screen)))
        c->fkeyEvent(key);
    t.settle();
}

// ---- the technical (PLOV) catalogues of the data set T1.

// The vehicle input's PLOV model code and F6: the two catalogues that
// cover it.
void plovCandidates(Tour& t)
{
    t.home();
    fkeyOf(t, "G10100", 2);
    t.type(QStringLiteral("G30100"), "IN010", QStringLiteral("PKA10A"));
    fkeyOf(t, "G30100", 6);
    t.settle();
}

// F7: the car names, the first one chosen.
void plovNameSearch(Tour& t)
{
    fkeyOf(t, "G60100", 7);
    t.settle();
    if (auto* cars = qobject_cast<QTableWidget*>(t.demo().widget(QStringLiteral("G60110"), "table1"))) {
        const QRect cell = cars->visualItemRect(cars->item(0, 0));
        QTest::mouseClick(cars->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        t.settle(900);
    }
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

// F10: the part numbers of the selected accessories, the first one marked.
void accessoryPartNumbers(Tour& t)
{
    fkeyOf(t, "G70400", 10);
    WindowBaseController* c = t.demo().controller(QStringLiteral("G70500"));
    auto* table = static_cast<Table2*>(t.demo().widget(QStringLiteral("G70500"), "table1_NODC"));
    if (!c || !table || table->numRows() == 0)
        return;
    if (SpecialTableHandler* h = c->getSpecialTableHandler(table))
        h->selectRow(0);
    t.settle(100);
}

// Escape twice, back to the selection, the navigation marked too (a part with a
// component list), F10: the part numbers with the component button.
void accessoryComponentButton(Tour& t)
{
    for (const char* id : {"G70500", "G70400"}) {
        if (WindowBaseController* c = t.demo().controller(QLatin1String(id)))
            c->escapePressed();
        t.settle();
    }
    fkeyOf(t, "G70300", 2);   // the single items
    if (QWidget* w = t.demo().widget(QStringLiteral("G70300"), "youhinCellWidget3"))
        QTest::mouseClick(w, Qt::LeftButton);
    t.settle();
    fkeyOf(t, "G70300", 10);
}

// The part numbers when they are open, else the selected accessories: the
// screen the component selection and the order memo open over.
WindowBaseController* accessoryScreenBelow(Tour& t)
{
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G70500")))
        return c;
    return t.demo().controller(QStringLiteral("G70400"));
}

// The components of the sports set on the first of its three pictures, as
// the part numbers' "構成" button asks for them; the spoiler marked.
void accessoryComponents(Tour& t)
{
    ComponentRequest r;
    r.row = QStringLiteral("14");
    r.itemName = QStringLiteral("スポーツセット");
    r.partNumber = QStringLiteral("08201-54G00");
    r.componentFlag = QStringLiteral("3");
    CommonData::instance()->componentRequestList = {r};
    if (WindowBaseController* c = accessoryScreenBelow(t))
        c->gotoscreen(QStringLiteral("G70600"), 1, 0);
    t.settle();
    selectRow(t, "G70600", 0);
    t.settle(1500);   // the picture is scaled after a moment
}

// F9: the second picture, the side skirt marked too.
void accessoryComponentsNext(Tour& t)
{
    fkeyOf(t, "G70600", 9);
    selectRow(t, "G70600", 0);
    t.settle(300);
}

// F10 takes the components into the order list; with the part lines of
// the part numbers' F3 the order memo.
void accessoryOrderMemo(Tour& t)
{
    fkeyOf(t, "G70600", 10);
    CYohinChumon& orders = CommonData::instance()->accessoryOrderList;
    const struct {
        const char *partNo, *name, *kind, *code, *price;
    } parts[] = {{"08210-54G10", "フロアマット", "デラックス", "T101", "24,000"},
                 {"08545-54G30", "ナビゲーション", "メモリー", "T301", "128,000"},
                 {"08220-54G00", "ヴィンテージシートカバー", "", "T701", "45,000"}};
    for (const auto& p : parts) {
        AccessoryOrderLine l;
        l.partNumber = QString::fromUtf8(p.partNo);
        l.partName = QString::fromUtf8(p.name);
        l.kind = QString::fromUtf8(p.kind);
        l.tsuikoCode = QString::fromUtf8(p.code);
        l.price = QString::fromUtf8(p.price);
        l.quantity = QStringLiteral("1");
        orders.append(l);
    }
    if (WindowBaseController* c = accessoryScreenBelow(t))
        c->gotoscreen(QStringLiteral("G70900"), 1, 0);
    t.settle();
}

// Back without a result; the first catalogue taken.
void plovConfirmation(Tour& t)
{
    fkeyOf(t, "G60110", 2);
    if (auto* list = qobject_cast<QTableWidget*>(t.demo().widget(QStringLiteral("G60100"), "table1"))) {
        const QRect cell = list->visualItemRect(list->item(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        t.settle(900);
    }
    fkeyOf(t, "G60100", 10);
    t.settle(1500);
}

void plovModelCodes(Tour& t)
{
    fkeyOf(t, "G60200", 11);
    t.settle(1500);
}

// The contents with two entries marked.
void plovContents(Tour& t)
{
    fkeyOf(t, "G60210", 10);
    fkeyOf(t, "G60200", 10);
    t.click(QStringLiteral("G60300"), "BT003");
    t.click(QStringLiteral("G60300"), "BT009");
}

void plovIndex(Tour& t)
{
    fkeyOf(t, "G60300", 11);
    t.settle(1500);
}

void plovNotes(Tour& t)
{
    fkeyOf(t, "G60320", 10);
    fkeyOf(t, "G60300", 12);
    t.settle(800);
}

// The order form over the contents, with the order lines that the
// component selection leaves for it (seeded here), the orderer's header
// and one row's dates filled in.
void plovOrderForm(Tour& t)
{
    fkeyOf(t, "G60310", 10);
    StringRec4List& lines = CommonData::instance()->plovOrderLines;
    lines.clear();
    lines.append(QStringLiteral("11041-54G10"), QStringLiteral("ガスケット　シリンダヘッド"), QStringLiteral("2"),
                 QStringLiteral("1"));
    lines.append(QString(), QString(), QString(), QStringLiteral("0"));
    lines.append(QStringLiteral("PKA10-7730012B"), QStringLiteral("ブラケット　コンプレッサ　マウンティング"),
                 QStringLiteral("1"), QStringLiteral("1"));
    lines.append(QStringLiteral("90119-10A40"), QStringLiteral("ボルト　フランジ"), QStringLiteral("4"),
                 QStringLiteral("1"));
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G60300")))
        openKmainScreen(c, QStringLiteral("G60500"), 1, 0);
    t.settle();
    // Kana and kanji come from the input method, not from keys.
    const char* const names[][2] = {{"IN001", "カルドール東和販売"}, {"IN002", "部品課"}, {"IN003", "山田　太郎"}};
    for (const auto& n : names)
        if (auto* e = qobject_cast<QLineEdit*>(t.demo().widget(QStringLiteral("G60500"), n[0])))
            e->setText(QString::fromUtf8(n[1]));
    t.type(QStringLiteral("G60500"), "IN004", QStringLiteral("03-1234-5678"));
    t.type(QStringLiteral("G60500"), "IN005", QStringLiteral("03-1234-5679"));
    t.type(QStringLiteral("G60500"), "IN014", QStringLiteral("ORD-0042"));
    t.key(Qt::Key_Tab);
    t.key(Qt::Key_Tab);
    for (const char* text : {"20261224", "20261225"}) {
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
        t.key(Qt::Key_Tab);
    }
    t.settle();
}

// The contents with E01 and E03 marked, F10: the component selection on
// E01 with three components selected.
void plovComponents(Tour& t)
{
    // Back to the contents from the screens over it (F10 on each).
    for (const char* over : {"G60310", "G60500"})
        if (t.demo().controller(QLatin1String(over)))
            fkeyOf(t, over, 10);
    t.click(QStringLiteral("G60300"), "BT009");   // E09 (no diagram) unmarked again
    t.click(QStringLiteral("G60300"), "BT001");
    fkeyOf(t, "G60300", 10);
    for (int row : {1, 2, 4})
        selectRow(t, "G60400", row);
    t.settle(800);
}

// F4: the current diagram page for printing.
void plovDiagramPrint(Tour& t)
{
    fkeyOf(t, "G60400", 4);
    t.settle(1500);
}

// The ordering notes, opened over the component selection (the order form
// opens them with its F12).
void plovOrderingNotes(Tour& t)
{
    fkeyOf(t, "G60410", 10);
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G60400")))
        openKmainScreen(c, QStringLiteral("G60510"), 1, 0);
    t.settle(1500);
}

// The screens without behaviour, each over the component selection.
void plovEmptyScreen(Tour& t, const char* id)
{
    fkeyOf(t, "G60510", 10);
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G60400")))
        openKmainScreen(c, QLatin1String(id), 1, 0);
    t.settle();
}

// ---- the settings program qemsetup, from its set-up menu G90100.

void openSetupScreen(Tour& t, const char* id)
{
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->gotoscreen(QLatin1String(id), 1, 0);
    t.settle();
}

// Back to the menu from the screen of the step before, then a screen of it.
void setupScreenFromMenu(Tour& t, const char* id)
{
    for (const char* from : {"G90600", "G90200"})
        if (WindowBaseController* c = t.demo().controller(QLatin1String(from))) {
            c->escapePressed();
            t.settle();
        }
    openSetupScreen(t, id);
}

// The group "E01" of the demonstration catalogue, loaded by its code.
void groupCodes(Tour& t)
{
    // Back to the menu from the part-name codes of the step before.
    for (const char* id : {"G30710", "G90800"})
        if (WindowBaseController* c = t.demo().controller(QLatin1String(id))) {
            c->escapePressed();
            t.settle();
        }
    openSetupScreen(t, "G90800");
    t.type(QStringLiteral("G90800"), "IN001", QStringLiteral("E01"));
}

void groupList(Tour& t)
{
    if (WindowBaseController* groups = t.demo().controller(QStringLiteral("G90800")))
        groups->fkeyEvent(1);
    t.click(QStringLiteral("G90800"), "BT001");
}

// The build's translation source of Japanese, the second group shown.
void screenTexts(Tour& t)
{
    if (WindowBaseController* list = t.demo().controller(QStringLiteral("G90810")))
        list->escapePressed();
    t.settle();
    if (WindowBaseController* groups = t.demo().controller(QStringLiteral("G90800")))
        groups->escapePressed();
    t.settle();
    QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/pelkora_02.ts"),
                t.demo().path(QStringLiteral("translations/pelkora_02.ts")));
    openSetupScreen(t, "G90900");
    if (auto* combo = qobject_cast<QComboBox*>(t.demo().widget(QStringLiteral("G90900"), "CB001"))) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }
    t.settle();
}

void screenTextEdit(Tour& t)
{
    if (QWidget* table = t.demo().widget(QStringLiteral("G90900"), "table1")) {
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
    }
    t.settle();
    if (auto* edit = qobject_cast<QLineEdit*>(t.demo().widget(QStringLiteral("G90910"), "IN001"))) {
        edit->setFocus();
        edit->setText(QStringLiteral("F2メニューへ"));
    }
    t.settle();
}

// Two patterns, the first of them active.
void linkPatterns(Tour& t)
{
    if (WindowBaseController* edit = t.demo().controller(QStringLiteral("G90910")))
        edit->escapePressed();
    t.settle();
    if (WindowBaseController* texts = t.demo().controller(QStringLiteral("G90900")))
        texts->escapePressed();
    t.settle();
    QDir().mkpath(t.demo().path(QStringLiteral("../SAVE")));
    const struct {
        const char* name;
        const char* text;
    } patterns[] = {{"ORDER", "[HEADER]\nPGName=C:\\LINK\\IMPORT.EXE\nDir=C:\\LINK\\\nFileName=ORDER.TXT\nFKBN=2\n"
                              "TOKEN=,\n[01]\nID=S03\nLEN=6\n[02]\nID=S01\nLEN=17\n[03]\nID=H02\nLEN=15\n[04]\nID=H04\nLEN=2\n"},
                    {"STOCK", "[HEADER]\nPGName=\nDir=C:\\STOCK\\\nFileName=STOCK.DAT\nFKBN=1\nTOKEN= \n[01]\nID=H02\nLEN=15\n"}};
    for (const auto& p : patterns) {
        QFile f(t.demo().path(QStringLiteral("../SAVE/%1.pat").arg(QLatin1String(p.name))));
        if (f.open(QIODevice::WriteOnly))
            f.write(p.text);
    }
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->setValue(QStringLiteral("Pattern"), QStringLiteral("ORDER"), QStringLiteral("ENVSET"), 0);
    openSetupScreen(t, "G91000");
}

void linkPatternEditor(Tour& t)
{
    if (auto* list = qobject_cast<QListWidget*>(t.demo().widget(QStringLiteral("G91000"), "LS001")))
        if (list->count() > 0)
            list->item(0)->setSelected(true);
    t.click(QStringLiteral("G91000"), "BT001");
}

void logDisplay(Tour& t)
{
    if (WindowBaseController* editor = t.demo().controller(QStringLiteral("G91010")))
        editor->escapePressed();
    t.settle();
    if (WindowBaseController* list = t.demo().controller(QStringLiteral("G91000")))
        list->escapePressed();
    t.settle();
    QFile log(t.demo().path(QStringLiteral("../log/syslog.txt")));
    if (log.open(QIODevice::WriteOnly))
        log.write("2026/12/17 08:01:12 qemsetup start\n"
                  "2026/12/17 08:03:40 error:application already running\n"
                  "2026/12/17 08:10:05 QEM_Exception 5023 G91010Ctrl ../SAVE/ORDER.pat\n"
                  "    system: Debian GNU/Linux 12, memory 8 GB, disk C: 120 GB free\n");
    log.close();
    openSetupScreen(t, "G91100");
}

// The data set-up, the data environment and the system environment,
// opened from the set-up menu one after the other.
void dataSetup(Tour& t)
{
    if (WindowBaseController* log = t.demo().controller(QStringLiteral("G91100")))
        log->escapePressed();
    t.settle();
    openSetupScreen(t, "G90200");
}

void dataEnvironment(Tour& t) { openSetupScreen(t, "G90210"); }

void systemEnvironment(Tour& t) { openSetupScreen(t, "G90220"); }

// The group-code list of the domestic route (F3 with no code typed), and
// the part-name codes of the group E01 typed on the route, all selected.
void groupCodeList(Tour& t)
{
    searchRouteDomestic(t);
    t.key(Qt::Key_F3);
    t.settle();
}

void groupPartNameCodes(Tour& t)
{
    searchRouteDomestic(t);
    t.type(QStringLiteral("G30200"), "IN007", QStringLiteral("E01"));
    t.key(Qt::Key_F3);
    t.settle();
    t.key(Qt::Key_F2);
    t.settle();
}

// The route's menu items: the input-vehicle confirmation, then (back on
// the route) the help and the empty screen.
void routeMenuItem(Tour& t, int item)
{
    searchRouteDomestic(t);
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G30200")))
        c->menuEvent(item);
    t.settle();
}
void vehicleConfirmation(Tour& t) { routeMenuItem(t, 22); }

// Back from the screen on top of the route, then the route's item.
void backToRoute(Tour& t, const char* from)
{
    if (WindowBaseController* c = t.demo().controller(QLatin1String(from)))
        c->escapePressed();
    t.settle();
}

void helpDisplay(Tour& t)
{
    backToRoute(t, "G80200");
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G30200")))
        c->menuEvent(94);
    t.settle();
}

void emptyScreen(Tour& t)
{
    backToRoute(t, "G80400");
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G30200")))
        openKmainScreen(c, QStringLiteral("G80300"), 1, 0);
    t.settle();
}

// The overseas route's LOCAL figures, all selected; then their illustration.
void localFigureList(Tour& t)
{
    searchRouteOverseas(t);
    t.key(Qt::Key_F4);
    t.settle();
    t.key(Qt::Key_F2);
    t.settle();
}

void localIllustration(Tour& t)
{
    t.key(Qt::Key_F10);
    t.settle(1500);   // the picture scales itself after a moment
}


// ---- screens opened from the part-number tools and the result list

// The where-used list's second row picked, F11: its abbreviations.
void whereUsedAbbreviations(Tour& t)
{
    selectRow(t, "G20100", 1, "table2");
    fkeyOf(t, "G20100", 11);
}

// Back on the where-used list, F12: the recorded part numbers.
void recordedNumbers(Tour& t)
{
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G80100")))
        c->escapePressed();
    t.settle();
    fkeyOf(t, "G20100", 12);
}

// One saved look-up in ../SAVE/, F7 of the business menu: the recall.
void savedDataRecall(Tour& t, bool domestic)
{
    t.home();
    QDir().mkpath(t.demo().path(QStringLiteral("../SAVE")));
    CG501310 record;
    record.setHeader1(QStringLiteral("2"));
    record.setHeader3(QStringLiteral("20261201101010"));
    record.setHeader4(QStringLiteral("01"));
    record.setDefaultSaveDir();
    record.makeVehicleFilePath();
    record.makePartsFilePath();
    SavedVehicleInfo& v = record.vehicle();
    v.VIN = QLatin1String(domestic ? "JKD0000000A000001" : "WK1KE30EAM3001234");
    v.FrameNoK = QLatin1String(domestic ? "KA10" : "KE30");
    v.FrameNo = QLatin1String(domestic ? "1004567" : "3001234");
    v.CatalogCD = QLatin1String(domestic ? "1201A1" : "5501E1");
    v.CarName = domestic ? QStringLiteral("ｱﾙﾌｧ") : QStringLiteral("ALPHA EU");
    v.Memo = domestic ? QStringLiteral("お客様の見積り") : QStringLiteral("Quotation for the customer");
    record.saveSyaryo();
    record.saveKanri();
    t.key(Qt::Key_F7);
}

// The result list's first part row, F9: its figures in the exploded diagram.
void resultListDiagram(Tour& t)
{
    if (auto* table = static_cast<Table2*>(t.demo().widget(QStringLiteral("G50100"), "table1")))
        table->setCurrentCell(0, 0);
    fkeyOf(t, "G50100", 9);
    t.settle(1200);
}

// The data save screen goes back to the screen that opened it while it is
// built, before it shows: opened from the business menu, its picture is
// its form alone.
void dataSave(Tour& t)
{
    t.home();
    const qsizetype before = t.demo().boxes.size();
    openKmainScreen(t.demo().controller(QStringLiteral("G10100")), QStringLiteral("G50130"), 1, 0);
    t.settle();
    const bool guidance = t.demo().boxes.mid(before).join(QLatin1Char('|')).contains(QLatin1String("MG101001"));
    if (kmainScreenAvailable(QStringLiteral("G50130")) && !guidance && t.demo().screen(QStringLiteral("G10100")))
        t.showInstead(QStringLiteral("G50130"), new G50130);
}

// The screens that no screen opens yet, each over the screen of its family.
void openOver(Tour& t, const char* from, const char* id)
{
    if (WindowBaseController* c = t.demo().controller(QLatin1String(from)))
        openKmainScreen(c, QLatin1String(id), 1, 0);
    t.settle();
}

void vehicleInputScreen(Tour& t, const char* id)
{
    t.home();
    t.key(Qt::Key_F2);
    openOver(t, t.demo().controller(QStringLiteral("G30101")) ? "G30101" : "G30100", id);
}

void dealerLinkScreen(Tour& t)
{
    t.home();
    openOver(t, "G10100", "G91040");
}

// ---- the settings program's own screens

void setupMenu(Tour&) {}

// The area and language: F9 of the domestic menu, F5 of the overseas one.
void areaAndLanguage(Tour& t, int key)
{
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->fkeyEvent(key);
    t.settle();
}

// The help of the area and language screen (its help menu's item).
void setupHelp(Tour& t)
{
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G90300")))
        c->menuEvent(SetupScreenCtrl::itemId(401));
    t.settle();
}

// Back to the menu; F8 of the domestic package: the printer kind.
void printerKind(Tour& t)
{
    for (const char* id : {"G80400", "G90300"})
        if (WindowBaseController* c = t.demo().controller(QLatin1String(id))) {
            c->escapePressed();
            t.settle();
        }
    if (WindowBaseController* menu = t.demo().controller(QStringLiteral("G90100")))
        menu->fkeyEvent(8);
    t.settle();
}

// The group E01, the part-name codes 110*: the part-name code list.
void setupPartNameCodes(Tour& t)
{
    if (WindowBaseController* c = t.demo().controller(QStringLiteral("G91500")))
        c->escapePressed();
    t.settle();
    openSetupScreen(t, "G90800");
    t.type(QStringLiteral("G90800"), "IN001", QStringLiteral("E01"));
    t.key(Qt::Key_Return);
    t.type(QStringLiteral("G90800"), "IN002", QString());
    t.key(Qt::Key_Return);
    t.settle(200);
    t.type(QStringLiteral("G90800"), "IN003", QStringLiteral("110*"));
    t.click(QStringLiteral("G90800"), "BT003");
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
        {Area::JP, "G30100_designation", designationSearchDomestic},
        {Area::JP, "G30110", catalogueList},
        {Area::JP, "G30130", modelList},
        {Area::JP, "G30120", featureSymbolList},
        {Area::EU, "G30101", vehicleInputOverseas},
        {Area::EU, "G30101_frame", frameSearchOverseas},
        {Area::EU, "G30101_vin", vinSearchOverseas},
        {Area::EU, "G40510", campaignSelect},
        {Area::EU, "G40500", optionList},
        {Area::EU, "G40600", optionPhotos},
        // The screens both packages have, in English.
        {Area::EU, "G10100_overseas", [](Tour& t) { t.home(); }},
        {Area::EU, "G20100_overseas", whereUsedListOverseas},
        {Area::EU, "G20110_overseas", [](Tour& t) { fkeyOf(t, "G20100", 12); }},
        {Area::EU, "G20200_overseas", newPartNumberList},
        {Area::EU, "G20300_overseas", partNumberList},
        {Area::EU, "G20500_overseas", [](Tour& t) { savedDataRecall(t, false); }},
        {Area::EU, "G80500_overseas", historyOverseas},
        {Area::EU, "G30110_overseas", catalogueListOverseas},
        {Area::EU, "G30130_overseas", modelListOverseas},
        {Area::EU, "G30120_overseas", featureSymbolList},
        {Area::EU, "G30200_overseas", searchRouteOverseas},
        {Area::EU, "G30300_overseas", pictureIndex},
        {Area::EU, "G30400_overseas", overseasDiagram},
        {Area::EU, "G30600_overseas", sectionDiagramOverseas},
        {Area::EU, "G50100_overseas", resultListOverseas},
        {Area::JP, "G80500", history},
        {Area::JP, "G80500_substitutes", historySubstitutes},
        {Area::JP, "G20100", whereUsedList},
        {Area::JP, "G80100", whereUsedAbbreviations},
        {Area::JP, "G20110", recordedNumbers},
        {Area::JP, "G20200", newPartNumberList},
        {Area::JP, "G20300", partNumberList},
        {Area::JP, "G20400", referencePrice},
        {Area::EU, "G20401", listPrice},
        {Area::JP, "G20500", [](Tour& t) { savedDataRecall(t, true); }},
        {Area::JP, "G30200", searchRouteDomestic},
        {Area::JP, "G30300", pictureIndex},
        {Area::JP, "G30300_list", pictureIndexList},
        {Area::JP, "G30400", explodedDiagram},
        {Area::JP, "G30400_list", diagramWithList},
        {Area::JP, "G30500", sectionSearch},
        {Area::JP, "G30600", sectionDiagram},
        {Area::JP, "G30600_figure", sectionDiagramFigure},
        {Area::JP, "G50100", resultList},
        {Area::JP, "G50100_research", resultListReSearch},
        {Area::JP, "G30401", resultListDiagram},
        {Area::JP, "G50130", dataSave},
        {Area::JP, "G30710", partNameList},
        {Area::JP, "G30700", partNameInput},
        {Area::JP, "G50110", referencePriceList},
        {Area::JP, "G50120", partNumberInput},
        {Area::EU, "G50110_trade", referencePriceTrade},
        {Area::JP, "G91020", wexLink},
        {Area::JP, "G91030", ruxLink},
        {Area::JP, "G91040", dealerLinkScreen},
        {Area::JP, "G30150", [](Tour& t) { vehicleInputScreen(t, "G30150"); }},
        {Area::EU, "G30140", [](Tour& t) { vehicleInputScreen(t, "G30140"); }},
        // Each area change starts the program afresh.
        {Area::EU, "G40300", localFigureList},
        {Area::EU, "G40400", localIllustration},
        {Area::JP, "G40100", groupCodeList},
        {Area::JP, "G40200", groupPartNameCodes},
        {Area::JP, "G80200", vehicleConfirmation},
        {Area::JP, "G80400", helpDisplay},
        {Area::JP, "G80300", emptyScreen},
        {Area::SetupEU, "G90100_overseas", setupMenu},
        {Area::SetupEU, "G90300_overseas", [](Tour& t) { areaAndLanguage(t, 5); }},
        {Area::SetupEU, "G90400", setupFileCopy},
        {Area::SetupEU, "G90500", setupLocalParts},
        {Area::SetupEU, "G90510", setupImageData},
        {Area::SetupEU, "G90600", setupPriceFiles},
        {Area::SetupEU, "G90200_overseas", [](Tour& t) { setupScreenFromMenu(t, "G90200"); }},
        {Area::SetupEU, "G90900_overseas", [](Tour& t) { setupScreenFromMenu(t, "G90900"); }},
        {Area::JP, "G70100", accessoryCars},
        {Area::JP, "G70100_kana", accessoryCarsOfKanaRow},
        {Area::JP, "G70110", accessoryModels},
        {Area::JP, "G70200", accessoryCover},
        {Area::JP, "G70300", accessorySelection},
        {Area::JP, "G70300_marked", accessoriesMarked},
        {Area::JP, "G70300_sets", accessorySets},
        {Area::JP, "G70400", accessoriesSelected},
        {Area::JP, "G70500", accessoryPartNumbers},
        {Area::JP, "G70500_components", accessoryComponentButton},
        {Area::JP, "G70600", accessoryComponents},
        {Area::JP, "G70600_picture2", accessoryComponentsNext},
        {Area::JP, "G70900", accessoryOrderMemo},
        {Area::JP, "G60100", plovCandidates},
        {Area::JP, "G60110", plovNameSearch},
        {Area::JP, "G60200", plovConfirmation},
        {Area::JP, "G60210", plovModelCodes},
        {Area::JP, "G60300", plovContents},
        {Area::JP, "G60320", plovIndex},
        {Area::JP, "G60310", plovNotes},
        {Area::JP, "G60500", plovOrderForm},
        {Area::JP, "G60400", plovComponents},
        {Area::JP, "G60410", plovDiagramPrint},
        {Area::JP, "G60510", plovOrderingNotes},
        {Area::JP, "G60600", [](Tour& t) { plovEmptyScreen(t, "G60600"); }},
        {Area::JP, "G60700", [](Tour& t) { plovEmptyScreen(t, "G60700"); }},
        {Area::JP, "G60710", [](Tour& t) { plovEmptyScreen(t, "G60710"); }},
        // The settings program qemsetup.
        {Area::SetupJP, "G90100", setupMenu},
        {Area::SetupJP, "G90300", [](Tour& t) { areaAndLanguage(t, 9); }},
        {Area::SetupJP, "G80400_setup", setupHelp},
        {Area::SetupJP, "G91500", printerKind},
        {Area::SetupJP, "G30710_setup", setupPartNameCodes},
        {Area::SetupJP, "G90800", groupCodes},
        {Area::SetupJP, "G90810", groupList},
        {Area::SetupJP, "G90900", screenTexts},
        {Area::SetupJP, "G90910", screenTextEdit},
        {Area::SetupJP, "G91000", linkPatterns},
        {Area::SetupJP, "G91010", linkPatternEditor},
        {Area::SetupJP, "G91100", logDisplay},
        {Area::SetupJP, "G90200", dataSetup},
        {Area::SetupJP, "G90210", dataEnvironment},
        {Area::SetupJP, "G90220", systemEnvironment},
    };
    return steps;
}
