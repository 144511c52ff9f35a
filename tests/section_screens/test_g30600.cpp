// The section diagram G30600, opened from the section search with marked
// areas of catalogue 1201A1: section thumbnails, figure picks, the
// condition level, the hand-overs and the print files; and its rules.
#include "SectionFixture.h"

#include "G30600.h"
#include "G30600Ctrl.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "SVGBook.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

namespace {

class G30600Test : public SectionFixture {
protected:
    // Two areas of the engine tab's first section marked, F10: two sections.
    void openDiagram()
    {
        openSearch();
        fkey(8);
        clickSection(1, 0);
        clickDrawing(1, QPoint(170, 235));   // 0001
        clickDrawing(1, QPoint(170, 100));   // 0002
        fkey(10);
        window = app->getScreen(QStringLiteral("G30600"));
        ASSERT_NE(window, nullptr);
        diagram = qobject_cast<G30600Ctrl*>(window->getController());
        ASSERT_NE(diagram, nullptr);
        ui = qobject_cast<G30600*>(diagram->form());
        ASSERT_NE(ui, nullptr);
        settle();
    }
    ImgTableWidget* sectionTable() const { return ui->groupBox0->findChild<ImgTableWidget*>(); }
    ImgTableWidget* figureTable() const { return ui->groupBox2->findChild<ImgTableWidget*>(); }
    void clickCell(ImgTableWidget* t, int cell)
    {
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->cell(cell), nullptr);
        QTest::mouseClick(t->cell(cell), Qt::LeftButton, {}, t->cell(cell)->rect().center());
        settle();
    }
    void trigger(int item)
    {
        QAction* a = diagram->getMenuBar()->itemAction(7, item);
        ASSERT_NE(a, nullptr);
        a->trigger();
        settle();
    }
    bool itemEnabled(int item) const
    {
        QAction* a = diagram->getMenuBar()->itemAction(7, item);
        return a && a->isEnabled();
    }

    G30600Ctrl* diagram = nullptr;
    G30600* ui = nullptr;
};

} // namespace

TEST_F(G30600Test, EveryMarkedAreaIsASectionWithAThumbnail)
{
    openDiagram();
    EXPECT_EQ(diagram->sectionCount(), 2);
    ASSERT_NE(sectionTable(), nullptr);
    EXPECT_EQ(sectionTable()->count(), 2);
    for (const char* layer : {"0001", "0002"}) {
        const QString png = demo->path(QStringLiteral("kaldor/TEMP/BEM_1201A1_A011S01_%1.png").arg(QLatin1String(layer)));
        QImage image;
        EXPECT_TRUE(image.load(png)) << png.toStdString();
        EXPECT_EQ(image.size(), QSize(150, 124));
    }
    // The section names come from the layers' sub-classes.
    EXPECT_EQ(sectionTable()->imageDefs().at(0)->text1, QString::fromUtf8("シリンダブロックまわり"));
    EXPECT_EQ(sectionTable()->imageDefs().at(1)->text1, QString::fromUtf8("シリンダヘッドまわり"));
    // Section 0's figures: 01-01 and 02-01.
    ASSERT_NE(figureTable(), nullptr);
    ASSERT_EQ(figureTable()->count(), 2);
    EXPECT_EQ(figureTable()->imageDefs().at(0)->text1, QString("01-01"));
    EXPECT_EQ(figureTable()->imageDefs().at(1)->text1, QString("02-01"));
    // Nothing picked: the displays are blank, F8, F9 and F12 off.
    EXPECT_EQ(ui->LB024_NOBG->text(), QString(8, ' '));
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString(8, ' '));
    for (int k : {8, 9, 12})
        EXPECT_FALSE(diagram->getButtonBar()->getButton(k)->isEnabled()) << k;
    EXPECT_FALSE(itemEnabled(20));
    EXPECT_TRUE(itemEnabled(21));
    EXPECT_EQ(message(), text("MG306000"));
}

TEST_F(G30600Test, PickedFigureShowsItsNumberAndF12CyclesTheLevel)
{
    openDiagram();
    clickCell(figureTable(), 0);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-01      "));
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString::fromUtf8("型式有効"));
    EXPECT_TRUE(diagram->getButtonBar()->getButton(12)->isEnabled());
    fkey(12);
    EXPECT_EQ(diagram->conditionLevel(), 1);
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString::fromUtf8("条件無効"));
    fkey(12);
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString::fromUtf8("型式有効"));

    // A second figure: F9 goes to its page, F8 back.
    clickCell(figureTable(), 1);
    fkey(8);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-01      "));
    fkey(9);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("02-01      "));

    // F11 hands the figures over; F10 without a part says so.
    fkey(10);
    EXPECT_EQ(message(), text("ME306001"));
    fkey(11);
    EXPECT_EQ(CommonData::instance()->diagramFigures, QStringList({"0101", "0201"}));
}

TEST_F(G30600Test, F11WithoutAFigureAndClearReturnToTheDefaults)
{
    openDiagram();
    fkey(11);
    EXPECT_EQ(message(), text("ME306003"));
    clickCell(figureTable(), 0);
    fkey(12);
    trigger(14);   // "クリア"
    EXPECT_EQ(diagram->conditionLevel(), 2);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString(8, ' '));
    EXPECT_EQ(sectionTable()->count(), 2);
}

TEST_F(G30600Test, NextSectionShowsItsFigures)
{
    openDiagram();
    trigger(21);   // "次部位"
    ASSERT_EQ(figureTable()->count(), 1);
    EXPECT_EQ(figureTable()->imageDefs().at(0)->text1, QString("03-01"));
    EXPECT_TRUE(itemEnabled(20));
    EXPECT_FALSE(itemEnabled(21));
}

TEST_F(G30600Test, PrintWritesTheBitmapAndThePrintFileBeforeThePrintProgram)
{
    openDiagram();
    fakeProgram(QStringLiteral("qem_prn"));
    clickCell(figureTable(), 0);
    ASSERT_TRUE(diagram->getButtonBar()->getButton(1)->isEnabled()) << "no drawing shown";
    answer = kaldor::Dialogs::Answer::No;
    fkey(1);
    EXPECT_TRUE(boxes.contains("MB306001"));
    EXPECT_FALSE(QFile::exists(demo->path("kaldor/TEMP/G30600.PRN")));
    answer = kaldor::Dialogs::Answer::Yes;
    fkey(1);
    QImage bmp;
    ASSERT_TRUE(bmp.load(demo->path("kaldor/TEMP/G30600.BMP")));
    const QByteArray size = bmp.width() >= bmp.height() ? "printsize=1\n" : "printsize=0\n";
    EXPECT_EQ(readFile(QStringLiteral("kaldor/TEMP/G30600.PRN")), "encoding=Shift-JIS\n" + size + "<list>\n</list>");
    QTRY_COMPARE_WITH_TIMEOUT(programArgs(QStringLiteral("qem_prn")), QStringLiteral("2 G30600"), 10000);
}

// The keys that need a drawn picture follow the drawing: zoom-in is offered
// once the picked figure has painted, and print, whole view and full
// screen are off while the figure shows "No illust".
TEST_F(G30600Test, KeysFollowTheDrawingOfThePickedFigure)
{
    openDiagram();
    // The second figure's picture damaged in its archive.
    QFile archive(demo->path(QStringLiteral("kaldor/qemdata/JP/IMAGE/FIG0201.dat")));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    QByteArray bytes = archive.readAll();
    ASSERT_GT(bytes.size(), 100);
    bytes.replace(12, bytes.size() - 100, QByteArray(bytes.size() - 100, '\xff'));
    ASSERT_TRUE(archive.seek(0));
    ASSERT_EQ(archive.write(bytes), bytes.size());
    archive.close();

    ButtonBar* keys = diagram->getButtonBar();
    clickCell(figureTable(), 0);
    EXPECT_TRUE(QTest::qWaitFor([keys] { return keys->getButton(2)->isEnabled(); }, 3000));
    EXPECT_TRUE(itemEnabled(15));
    for (int k : {1, 4, 6})
        EXPECT_TRUE(keys->getButton(k)->isEnabled()) << k;
    EXPECT_TRUE(itemEnabled(30));

    clickCell(figureTable(), 1);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("02-01      "));
    QCoreApplication::processEvents();
    for (int k : {1, 4, 6})
        EXPECT_FALSE(keys->getButton(k)->isEnabled()) << k;
    EXPECT_FALSE(itemEnabled(30));
    EXPECT_FALSE(itemEnabled(17));
    fkey(1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(' ')).toStdString();
}

TEST_F(G30600Test, PickedPartGoesToTheResultListByItsKeyAndToTheDiagramWithItsFigure)
{
    openDiagram();
    clickCell(figureTable(), 0);
    auto* view = ui->groupBox1_NOBG->findChild<SVGWidget*>();
    ASSERT_NE(view, nullptr);
    SVGCanvas* c = view->canvas();
    ASSERT_TRUE(c->hasModelAndView()) << "no diagram shown";
    // Inside the cylinder block (part name 11001 of figure 0101).
    const QPoint at = c->toWidget(QPoint(200, 300));
    QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &move);
    QTest::mouseClick(c, Qt::LeftButton, {}, at);
    settle();
    fkey(10);
    EXPECT_EQ(CommonData::instance()->handoverCodes, QStringList({"11001"}));
    // Back from the result list to the section diagram.
    key(Qt::Key_Escape);
    fkey(11);
    EXPECT_EQ(CommonData::instance()->handoverCodes, QStringList({"010111001"}));
    EXPECT_EQ(CommonData::instance()->diagramFigures, QStringList({"0101"}));
}

TEST_F(G30600Test, PartReleasedWhileAnotherFigureIsShownIsNoLongerHandedOver)
{
    openDiagram();
    clickCell(figureTable(), 0);
    auto* view = ui->groupBox1_NOBG->findChild<SVGWidget*>();
    ASSERT_NE(view, nullptr);
    SVGCanvas* c = view->canvas();
    ASSERT_TRUE(c->hasModelAndView()) << "no diagram shown";
    const QPoint at = c->toWidget(QPoint(200, 300));
    QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &move);
    QTest::mouseClick(c, Qt::LeftButton, {}, at);
    settle();
    // Figure 02-01 shown, the part dropped as the canvas drops it.
    clickCell(figureTable(), 1);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("02-01      "));
    view->getSVGBook()->DeselectElement(QStringLiteral("11001"));
    fkey(10);
    EXPECT_EQ(message(), text("ME306001"));
    fkey(11);
    EXPECT_TRUE(CommonData::instance()->handoverCodes.isEmpty());
}

TEST(G30600Rules, LevelsListsAndThumbnailNames)
{
    EXPECT_EQ(G30600Ctrl::defaultLevel("", "1"), 2);
    EXPECT_EQ(G30600Ctrl::defaultLevel("", "2"), 2);
    EXPECT_EQ(G30600Ctrl::defaultLevel("P1", "1X"), 2);
    EXPECT_EQ(G30600Ctrl::defaultLevel("P1", "2"), 3);
    EXPECT_EQ(G30600Ctrl::defaultLevel("P1", ""), 3);
    EXPECT_EQ(G30600Ctrl::nextLevel(3, 3), 2);
    EXPECT_EQ(G30600Ctrl::nextLevel(2, 3), 1);
    EXPECT_EQ(G30600Ctrl::nextLevel(1, 3), 3);
    EXPECT_EQ(G30600Ctrl::nextLevel(2, 2), 1);
    EXPECT_EQ(G30600Ctrl::nextLevel(1, 2), 2);
    EXPECT_EQ(G30600Ctrl::nextLevel(3, 2), 2);

    EXPECT_EQ(G30600Ctrl::narrowedList({"", "A", "A", "B", "A"}), QStringList({"A", "B", "A"}));

    EXPECT_EQ(G30600Ctrl::pngFileName("../TEMP/BEM_1_A.bvg", "0001"), QString("../TEMP/BEM_1_A_0001.png"));
    // The suffix in capitals: the thumbnail never takes the drawing's name.
    EXPECT_EQ(G30600Ctrl::pngFileName("../TEMP/BEM_1_A.BVG", "0001"), QString("../TEMP/BEM_1_A_0001.png"));
    EXPECT_EQ(G30600Ctrl::pngFileName("../TEMP/BEM_1_A.bvg", "../x/y"), QString("../TEMP/BEM_1_A____x_y.png"));
    EXPECT_EQ(G30600Ctrl::pngFileName("", "0001"), QString());
}
