// The whole look-up as a counter clerk walks it in kmain's own screens: the
// business menu, F2 to the vehicle input, a frame number, the search route,
// the picture index, one figure, the exploded diagram with two parts picked,
// the result list, its print through qem_prn into a PDF, and F3 saving the
// page on the way back to the vehicle input; and the overseas package's walk
// through a raster diagram.
#include "RouteFixture.h"

#include "CellEmokuji.h"
#include "Dialogs.h"
#include "EmokujiTable.h"
#include "G30400Ctrl.h"
#include "G501310Record.h"
#include "G50100Ctrl.h"
#include "SavedFiles.h"
#include "IOCABunkaizuCanvas.h"
#include "IOCAElement.h"
#include "IOCARasterView.h"
#include "SVGBook.h"
#include "SVGWidget.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

int rowOf(Table2* t, int col, const QString& text)
{
    for (int r = 0; r < t->numRows(); ++r)
        if (t->text(r, col) == text)
            return r;
    return -1;
}

// The figure picked on the first tab of the picture index, F10: the
// exploded diagram.
void openDiagram(Route& v, const char* figure)
{
    EmokujiTable* pictures = v.p("groupBox0")->findChild<EmokujiTable*>();
    ASSERT_NE(pictures, nullptr);
    CellEmokuji* cell = nullptr;
    for (int i = 0; i < EmokujiTable::cellCount && !cell; ++i)
        if (CellEmokuji* c = pictures->getCell(i); c && c->isVisible() && c->figNo() == QLatin1String(figure))
            cell = c;
    ASSERT_NE(cell, nullptr);
    v.click(cell);
    pressOn(v, "G30300", 10);
    ASSERT_TRUE(reached(v, "G30400"));
}

} // namespace

TEST(WholeLookUp, FromTheFrameNumberToThePrintedAndSavedResultList)
{
    Route v;
    PdfPrinter printer(v);
    ASSERT_TRUE(printer.ok);

    // Frame KA10 1004567, BT001, F10: the search route; F6: the picture index.
    ASSERT_TRUE(v.openRoute());
    ASSERT_TRUE(v.openPictureIndex());

    // The cylinder block figure picked on the first tab, F10: the diagram.
    ASSERT_NO_FATAL_FAILURE(openDiagram(v, "0101"));

    // The part list shown (F7), the gasket's name code and the block's part
    // number picked in it, F10: the result list.
    pressOn(v, "G30400", 7);
    auto* parts = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G30400"), "table1"));
    ASSERT_NE(parts, nullptr);
    const int gasket = rowOf(parts, 0, QStringLiteral("11041"));
    const int block = rowOf(parts, 0, QStringLiteral("11001-54G00"));
    ASSERT_GE(gasket, 0);
    ASSERT_GE(block, 0);
    clickCell(parts, gasket, 0);
    clickCell(parts, block, 0);
    EXPECT_TRUE(parts->sptHandler()->isSelected(gasket));
    EXPECT_TRUE(parts->sptHandler()->isSelected(block));
    pressOn(v, "G30400", 10);
    ASSERT_TRUE(reached(v, "G50100"));
    EXPECT_EQ(CommonData::instance()->partNameCodeList, QStringList({"11041", "1100154G00"}));

    // The conditions are on: both parts fit the vehicle; the gasket of the
    // second series (from frame number 1012001) does not.
    auto* list = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
    ASSERT_NE(list, nullptr);
    const int gasketRow = rowStarting(list, 4, QStringLiteral("11041-54G10"));
    const int blockRow = rowStarting(list, 4, QStringLiteral("11001-54G00"));
    ASSERT_GE(gasketRow, 0);
    ASSERT_GE(blockRow, 0);
    EXPECT_LT(rowStarting(list, 4, QStringLiteral("11041-54G11")), 0);
    const QString gasketName = list->text(gasketRow, 7).trimmed();
    const QString blockName = list->text(blockRow, 7).trimmed();
    EXPECT_FALSE(gasketName.isEmpty());
    EXPECT_FALSE(blockName.isEmpty());
    clickCell(list, gasketRow, 4);
    clickCell(list, blockRow, 4);
    SpecialTableHandler* rows = v.demo.controller(QStringLiteral("G50100"))->getSpecialTableHandler(list);
    EXPECT_TRUE(rows->isSelected(gasketRow));
    EXPECT_TRUE(rows->isSelected(blockRow));

    // F1: the print file goes through qem_prn into a PDF with both parts.
    pressOn(v, "G50100", 1);
    const QString text = printer.text({QStringLiteral("11001-54G00"), QStringLiteral("11041-54G10")});
    EXPECT_TRUE(text.contains(gasketName)) << gasketName.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(blockName)) << blockName.toStdString() << "\n" << text.toStdString();

    // F3: the page is saved and the clerk is back at the vehicle input for
    // the next vehicle; the selection file names the picked parts that the
    // list coloured (the gasket; the typed-in part number has no colour).
    pressOn(v, "G50100", 3);
    ASSERT_TRUE(reached(v, "G30100"));
    QFile sel(v.demo.path(QStringLiteral("../TEMP/QEM_G50100_select.txt")));
    ASSERT_TRUE(sel.open(QIODevice::ReadOnly));
    const QByteArray selection = sel.readAll();
    EXPECT_TRUE(selection.contains("11041-54G10,")) << selection.toStdString();
    EXPECT_FALSE(selection.contains("11001-54G00")) << selection.toStdString();
    EXPECT_EQ(CommonData::instance()->savedDataState, 2);
}

// The clerk goes back from the result list to the search route (F4) for
// more parts of the same vehicle, twice. Each time the route starts afresh
// with every category, the page goes to its work copy with the parts
// marked so far, the next diagram shows its part list (it opens with the
// list shown, as the diagram before was left), and the result list comes
// back with the earlier parts marked beside the new one, without a
// question (the natural answer "いいえ" would unmark them).
TEST(WholeLookUp, BackToTheRouteForMorePartsOfTheSameVehicle)
{
    Route v;
    QStringList boxes;
    kaldor::Dialogs::setHandler([&boxes](const kaldor::Dialogs::Request& r) {
        boxes << r.id;
        kaldor::Dialogs::Reply reply;
        reply.answer = r.id == QLatin1String("MB501005") ? kaldor::Dialogs::Answer::No : kaldor::Dialogs::Answer::Yes;
        return reply;
    });
    struct Reset {
        ~Reset() { kaldor::Dialogs::setHandler({}); }
    } reset;
    CommonData* data = CommonData::instance();

    ASSERT_TRUE(v.openRoute());
    // The clerk narrows the picture index to three categories.
    v.r("CH004_NOBG")->setFocus();
    Route::pressKey(Qt::Key_Return);
    ASSERT_FALSE(v.r<QCheckBox>("CH004_NOBG")->isChecked());

    // The cylinder block figure from the picture index; the part picked in
    // the diagram's part list, F10; the result list marks the new part.
    auto pick = [&](const QString& partKey, const QString& partNo, bool listShownAtFirst) {
        ASSERT_TRUE(v.openPictureIndex());
        ASSERT_NO_FATAL_FAILURE(openDiagram(v, "0101"));
        auto* parts = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G30400"), "table1"));
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->isVisible(), listShownAtFirst);
        if (!parts->isVisible())
            pressOn(v, "G30400", 7);
        ASSERT_TRUE(parts->isVisible());
        const int row = rowOf(parts, 0, partKey);
        ASSERT_GE(row, 0) << partKey.toStdString();
        clickCell(parts, row, 0);
        EXPECT_TRUE(parts->sptHandler()->isSelected(row));
        pressOn(v, "G30400", 10);
        ASSERT_TRUE(reached(v, "G50100"));
        auto* list = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
        ASSERT_NE(list, nullptr);
        const int at = rowStarting(list, 4, partNo);
        ASSERT_GE(at, 0) << partNo.toStdString();
        clickCell(list, at, 4);
    };
    // The marked part numbers of the result list.
    auto marked = [&v]() {
        auto* list = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
        SpecialTableHandler* rows = v.demo.controller(QStringLiteral("G50100"))->getSpecialTableHandler(list);
        QStringList out;
        for (int r = 0; r < list->numRows(); ++r)
            if (rows->isSelected(r))
                out << list->text(r, 4).section(QLatin1Char('\n'), 0, 0);
        out.sort();
        return out.join(QLatin1Char(' ')).toStdString();
    };
    // F4: the work copy of the page holds the marked parts.
    auto backToRoute = [&](int parts) {
        pressOn(v, "G50100", 4);
        ASSERT_TRUE(reached(v, "G30200"));
        EXPECT_EQ(data->savedDataState, 3);
        EXPECT_FALSE(data->routeResetRequest);
        for (const char* c : {"CH001_NOBG", "CH002_NOBG", "CH003_NOBG", "CH004_NOBG"})
            EXPECT_TRUE(v.r<QCheckBox>(c)->isChecked()) << c;
        CG501310 copy;
        copy.setWorkCopy(true);
        copy.setHeader3(data->savedDataName);
        copy.setHeader4(QStringLiteral("01"));
        copy.setDefaultSaveDir();
        copy.makePartsFilePath();
        ASSERT_TRUE(copy.load(false));
        EXPECT_EQ(copy.partList().size(), parts);
    };

    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("11041"), QStringLiteral("11041-54G10"), false));
    EXPECT_EQ(marked(), "11041-54G10");
    ASSERT_NO_FATAL_FAILURE(backToRoute(1));
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("11001-54G00"), QStringLiteral("11001-54G00"), true));
    EXPECT_EQ(marked(), "11001-54G00 11041-54G10");
    ASSERT_NO_FATAL_FAILURE(backToRoute(2));
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("08901-10125"), QStringLiteral("08901-10125"), true));
    EXPECT_EQ(marked(), "08901-10125 11001-54G00 11041-54G10");
    EXPECT_EQ(boxes.join(QLatin1Char(',')).toStdString(), "MB501001,MB501001");

    // Saved now (menu 保存), the page reaches the saved data with its box,
    // and the recall from the business menu brings it back with all three
    // parts marked.
    const QString savedId = data->savedDataName;
    v.chooseMenuItem("G50100", 0, 28);
    EXPECT_EQ(boxes.join(QLatin1Char(',')).toStdString(), "MB501001,MB501001,MB501004");
    const QList<QByteArray> lines = savedfiles::readKanri(v.demo.path(QStringLiteral("../SAVE/SAVEINF.WRK")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(savedId.toLatin1() + "01")) << lines.first().toStdString();
    v.chooseMenuItem("G50100", 1, 35);
    ASSERT_TRUE(reached(v, "G10100"));
    pressOn(v, "G10100", 7);
    ASSERT_TRUE(reached(v, "G20500"));
    auto* recall = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G20500"), "table1"));
    ASSERT_NE(recall, nullptr);
    ASSERT_EQ(recall->numRows(), 1);
    EXPECT_EQ(recall->text(0, 1), savedId);
    clickCell(recall, 0, 1);
    pressOn(v, "G20500", 10);
    ASSERT_TRUE(reached(v, "G50100"));
    EXPECT_EQ(marked(), "08901-10125 11001-54G00 11041-54G10");
}

// The result list narrows by what the vehicle input found for the frame
// number: of the two cylinder heads of part-name code 11101 it lists the
// one of the vehicle's model variant (ABC) once the conditions are on.
TEST(WholeLookUp, TheResultListNarrowsByTheVehicleOfTheFrameNumber)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    v.typeInto("IN003", "11101");
    v.fkey(10);
    ASSERT_TRUE(reached(v, "G50100"));
    auto* list = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(rowStarting(list, 4, QStringLiteral("11101-54G00")), 0);
    EXPECT_LT(rowStarting(list, 4, QStringLiteral("11101-54G10")), 0);
}

// The overseas package reads its catalogue from its disc: the exploded
// diagram is a raster picture whose callouts are picked like hot spots, and
// the picked part reaches the printed result list.
TEST(WholeLookUp, OverseasPackageFromARasterPartToThePrintedResultList)
{
    Route v(DemoScreens::Area::EU);
    PdfPrinter printer(v);
    ASSERT_TRUE(printer.ok);

    // Frame KE30 3001234, F10: the search route; F6: the picture index; the
    // front brake on the second tab, F10: the diagram.
    ASSERT_TRUE(v.openRoute());
    ASSERT_TRUE(v.openPictureIndex());
    v.fkey(8);
    QWidget* tab = v.p(QStringLiteral("groupBox1").toLatin1().constData());
    ASSERT_NE(tab, nullptr);
    EmokujiTable* pictures = tab->findChild<EmokujiTable*>();
    ASSERT_NE(pictures, nullptr);
    CellEmokuji* cell = nullptr;
    for (int i = 0; i < EmokujiTable::cellCount && !cell; ++i)
        if (CellEmokuji* c = pictures->getCell(i); c && c->isVisible() && c->figNo() == QLatin1String("1201"))
            cell = c;
    ASSERT_NE(cell, nullptr);
    v.click(cell);
    pressOn(v, "G30300", 10);
    ASSERT_TRUE(reached(v, "G30400"));

    auto* diagram = qobject_cast<G30400Ctrl*>(v.demo.controller(QStringLiteral("G30400")));
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(diagram->isRaster());
    auto* canvas = diagram->illustrationView()->findChild<IOCABunkaizuCanvas*>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->hitAreaCount() > 0; }, 5000)) << "no raster picture";
    EXPECT_FALSE(diagram->illustrationView()->isNoData());

    // The callout of the front brake disc picked on the picture: its part
    // name in the list.
    const IOCAElement* disc = nullptr;
    const SVGPage* page = diagram->illustrationBook()->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetSVG(page->GetCurrentSVG()), nullptr);
    for (const IOCAElement& e : page->GetSVG(page->GetCurrentSVG())->hitAreas())
        if (e.name() == QLatin1String("43512"))
            disc = &e;
    ASSERT_NE(disc, nullptr);
    const QPoint at = canvas->imageView()->canvasRect(*disc).center();
    QTest::mouseMove(canvas, at);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    EXPECT_TRUE(diagram->illustrationBook()->GetSelectionMap().count(QStringLiteral("43512")));
    pressOn(v, "G30400", 7);
    auto* parts = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G30400"), "table1"));
    ASSERT_NE(parts, nullptr);
    const int row = rowOf(parts, 0, QStringLiteral("43512"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(parts->text(row, 2), QStringLiteral("DISC, FRONT BRAKE"));
    EXPECT_TRUE(parts->sptHandler()->isSelected(row));

    // F10: the result list with the disc's part number; F1 prints it.
    pressOn(v, "G30400", 10);
    ASSERT_TRUE(reached(v, "G50100"));
    EXPECT_EQ(CommonData::instance()->partNameCodeList, QStringList({"43512"}));
    auto* list = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
    ASSERT_NE(list, nullptr);
    const int discRow = rowStarting(list, 4, QStringLiteral("43512-0K010"));
    ASSERT_GE(discRow, 0);
    clickCell(list, discRow, 4);
    // No box on the way: the disc is there.
    EXPECT_TRUE(v.demo.boxes.isEmpty()) << v.demo.boxes.join(QLatin1Char('\n')).toStdString();
    pressOn(v, "G50100", 1);
    printer.text({QStringLiteral("43512-0K010")});
}

// The route by part number (F7 with the part number typed): the exploded
// diagram marks the typed part, and F10 takes it to the result list; a
// standard part drawn by its number as well as a part drawn by its name.
TEST(WholeLookUp, ThePartNumberRouteMarksThePartAndListsIt)
{
    const struct {
        DemoScreens::Area area;
        const char* first;
        const char* second;
        const char* shown;   // the part number in the result list
    } cases[] = {{DemoScreens::Area::JP, "11001", "54G00", "11001-54G00"},
                 {DemoScreens::Area::EU, "47775", "0K020", "47775-0K020"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Route v(c.area);
        ASSERT_TRUE(v.openRoute());
        v.fkey(1);
        v.r("IN004")->setFocus();
        v.r<QLineEdit>("IN004")->setText(QLatin1String(c.first));
        v.r<QLineEdit>("IN005")->setText(QLatin1String(c.second));
        v.fkey(7);
        ASSERT_TRUE(reached(v, "G30400"));
        auto* diagram = qobject_cast<G30400Ctrl*>(v.demo.controller(QStringLiteral("G30400")));
        ASSERT_NE(diagram, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(diagram->illustrationBook()->GetSelectionMap().count(QLatin1String(c.first)));
        pressOn(v, "G30400", 10);
        ASSERT_TRUE(reached(v, "G50100"));
        auto* list = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
        ASSERT_NE(list, nullptr);
        EXPECT_GE(rowStarting(list, 4, QLatin1String(c.shown)), 0);
    }
}
