// The section diagram G30600, opened from the section search with marked
// areas of catalogue 1201A1: section thumbnails, figure picks, the
// condition level, the hand-overs and the print files; and its rules.
#include "SectionFixture.h"
#include "../common/LiveWindow.h"
#include "../qemsetup/SmallDisk.h"

#include "../common/LayoutCheck.h"

#include "G30600.h"
#include "G30600Ctrl.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "SVGBook.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

namespace {

class G30600Test : public SectionFixture {
protected:
    // Areas of the engine tab's first section marked, F10: one section
    // each. By default the cylinder block (0001) and the cylinder head
    // (0002).
    void openDiagram(const QList<QPoint>& areas = {QPoint(170, 235), QPoint(170, 100)})
    {
        openSearch();
        fkey(8);
        clickSection(1, 0);
        for (const QPoint& at : areas)
            clickDrawing(1, at);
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
    // Each area leads to the figures of its own parts: the cylinder block
    // to 01-01, the cylinder head to its own figure 01-02 (no drawing) and
    // to 01-01, where its gasket is drawn.
    ASSERT_NE(figureTable(), nullptr);
    ASSERT_EQ(figureTable()->count(), 1);
    EXPECT_EQ(figureTable()->imageDefs().at(0)->text1, QString("01-01"));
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
    trigger(21);   // "次部位": the cylinder head, its figures 01-02 and 01-01
    clickCell(figureTable(), 0);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-02      "));
    clickCell(figureTable(), 1);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-01      "));
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString::fromUtf8("型式有効"));
    EXPECT_TRUE(diagram->getButtonBar()->getButton(12)->isEnabled());
    fkey(12);
    EXPECT_EQ(diagram->conditionLevel(), 1);
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString::fromUtf8("条件無効"));
    fkey(12);
    EXPECT_EQ(ui->textLabel5_NOBG->text(), QString::fromUtf8("型式有効"));

    // Two figures picked: F8 goes to the first one's page, F9 on.
    fkey(8);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-02      "));
    fkey(9);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-01      "));

    // F11 hands the figures over; F10 without a part says so.
    fkey(10);
    EXPECT_EQ(message(), text("ME306001"));
    fkey(11);
    EXPECT_EQ(CommonData::instance()->diagramFigures, QStringList({"0102", "0101"}));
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
    ASSERT_EQ(figureTable()->count(), 2);
    EXPECT_EQ(figureTable()->imageDefs().at(0)->text1, QString("01-02"));
    EXPECT_EQ(figureTable()->imageDefs().at(1)->text1, QString("01-01"));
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

// F1 on a work folder full to the byte, the window shown and active: the
// box says the print file could not be written, neither a cut bitmap nor a
// job file stays, and the print program is not started. A figure picked
// then, whose work file the folder cannot take, is told as such.
TEST_F(G30600Test, AFullWorkFolderPrintsNothingAndTellsTheWorkFileItCannotTake)
{
    openDiagram();
    fakeProgram(QStringLiteral("qem_prn"));
    // The work folder a small drive from here on; the picked figure's work
    // files go there.
    SmallDisk disk;
    const QString temp = demo->path(QStringLiteral("kaldor/TEMP"));
    if (const QString why = disk.mountTmpfs(temp, 300 * 1024); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    ASSERT_TRUE(livewindow::showActive(window->getWindow()));
    clickCell(figureTable(), 0);
    ASSERT_TRUE(diagram->getButtonBar()->getButton(1)->isEnabled()) << "no drawing shown";
    ASSERT_TRUE(SmallDisk::fillUpTo(temp, 0));
    boxes.clear();
    fkey(1);
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB306001"), QStringLiteral("G30600.PRN")}));
    QStringList left;
    for (const QString& name : QDir(temp).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.contains(QLatin1String("G30600")))
            left << name;
    EXPECT_EQ(left, QStringList());
    EXPECT_TRUE(programArgs(QStringLiteral("qem_prn")).isEmpty());
    EXPECT_TRUE(diagram->getButtonBar()->getButton(1)->isEnabled());

    // The next section's figure needs a work file there: the message line
    // names it, and no empty one is left.
    trigger(21);   // "次部位"
    clickCell(figureTable(), 0);
    EXPECT_EQ(window->messageText(),
              WindowBase::fillMessage(ScreenTexts::current().message(QStringLiteral("ME306004")),
                                      QStringLiteral("1201A1_0102.fwk"), QString(), QString(), QString()));
    QDirIterator work(temp, {QStringLiteral("*.fwk")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList works;
    while (work.hasNext())
        works << QFileInfo(work.next()).fileName();
    EXPECT_FALSE(works.contains(QStringLiteral("1201A1_0102.fwk"))) << qPrintable(works.join(QLatin1Char(' ')));
}

// The keys that need a drawn picture follow the drawing: zoom-in is offered
// once the picked figure has painted, and print, whole view and full
// screen are off while the figure shows "No illust", whether its picture
// is damaged or it has none.
TEST_F(G30600Test, KeysFollowTheDrawingOfThePickedFigure)
{
    // The cylinder block, the cylinder head and the exhaust manifold.
    openDiagram({QPoint(170, 235), QPoint(170, 100), QPoint(430, 165)});
    // The exhaust manifold's figure (03-01) damaged in its archive.
    QFile archive(demo->path(QStringLiteral("kaldor/qemdata/JP/IMAGE/FIG0301.dat")));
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

    // 01-02 without a drawing (the cylinder head), 03-01 damaged.
    const struct {
        int section, cell;
        const char* figure;
    } cases[] = {{1, 0, "01-02      "}, {2, 0, "03-01      "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        trigger(21);   // "次部位"
        ASSERT_EQ(diagram->currentSection(), c.section);
        clickCell(figureTable(), c.cell);
        EXPECT_EQ(ui->LB024_NOBG->text(), QString(c.figure));
        QCoreApplication::processEvents();
        for (int k : {1, 4, 6})
            EXPECT_FALSE(keys->getButton(k)->isEnabled()) << k;
        EXPECT_FALSE(itemEnabled(30));
        EXPECT_FALSE(itemEnabled(17));
        fkey(1);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(' ')).toStdString();
    }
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
    // The cylinder head's figures: 01-01, where its gasket is drawn, then
    // its own 01-02.
    trigger(21);   // "次部位"
    clickCell(figureTable(), 1);
    auto* view = ui->groupBox1_NOBG->findChild<SVGWidget*>();
    ASSERT_NE(view, nullptr);
    SVGCanvas* c = view->canvas();
    ASSERT_TRUE(c->hasModelAndView()) << "no diagram shown";
    const QPoint at = c->toWidget(QPoint(200, 300));
    QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &move);
    QTest::mouseClick(c, Qt::LeftButton, {}, at);
    settle();
    // Figure 01-02 shown, the part dropped as the canvas drops it.
    clickCell(figureTable(), 0);
    EXPECT_EQ(ui->LB024_NOBG->text(), QString("01-02      "));
    view->getSVGBook()->DeselectElement(QStringLiteral("11001"));
    fkey(10);
    EXPECT_EQ(message(), text("ME306001"));
    fkey(11);
    EXPECT_TRUE(CommonData::instance()->handoverCodes.isEmpty());
}

// Names longer than a cell go on two lines in both thumbnail lists, as the
// picture index shows them, in the window as the clerk sees it.
TEST_F(G30600Test, LongNamesWrapOnTwoLinesInTheThumbnails)
{
    // The cylinder block and the exhaust manifold.
    openDiagram({QPoint(170, 235), QPoint(430, 165)});
    QWidget* top = window->getWindow();
    top->show();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    QCoreApplication::processEvents();
    const auto expectTwoLines = [](ImgTableWidget* table, int cell, int label, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->cell(cell), nullptr);
        QLabel* l = table->cell(cell)->label(label);
        ASSERT_NE(l, nullptr);
        const QStringList lines = l->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 2) << l->text().toStdString();
        EXPECT_EQ(lines.join(QString()), QString::fromUtf8(name));
        // Both lines drawn: the label is as high as two lines of its font.
        const QFontMetrics fm(l->font());
        EXPECT_GE(l->contentsRect().height(), fm.lineSpacing() + fm.height()) << l->height();
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), l->contentsRect().width()) << line.toStdString();
    };
    // As the screen draws them: every line's glyphs inside its label,
    // every label and picture inside its cell, none over another.
    const auto expectWhole = [&] {
        for (ImgTableWidget* t : {sectionTable(), figureTable()}) {
            const QStringList faults = layoutcheck::faults(top, t);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    };
    expectTwoLines(sectionTable(), 0, 1, "シリンダブロックまわり");
    expectTwoLines(sectionTable(), 1, 1, "エキゾーストマニホールド");
    expectTwoLines(figureTable(), 0, 2, "シリンダブロック");
    expectWhole();
    trigger(21);   // "次部位": the exhaust manifold, its figure 03-01
    QCoreApplication::processEvents();
    expectTwoLines(figureTable(), 0, 2, "エキゾーストパイプ・マフラー");
    expectWhole();
}

// F11 opens the exploded diagram with the picked figures; the section
// diagram left behind no longer writes its guidance over the diagram's.
TEST_F(G30600Test, TheDiagramOpenedByF11KeepsItsOwnGuidance)
{
    openDiagram();
    trigger(21);   // "次部位": the cylinder head
    clickCell(figureTable(), 0);   // 01-02, no drawing
    fkey(11);
    ASSERT_EQ(app->pool()->currentName(), QStringLiteral("G30400"));
    WindowBase* opened = app->getScreen(QStringLiteral("G30400"));
    ASSERT_NE(opened, nullptr);
    QWidget* top = opened->getWindow();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(opened->messageText(), text("MG304000"));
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
