// The exploded diagram: the first figure, thumbnails, page moves, the
// validity filter, figure references and the key states.
#include "DiagramFixture.h"
#include "../common/LiveWindow.h"

#include "BitmapImgCell.h"
#include "CellImageDef.h"
#include "DiagramCanvas.h"
#include "IOCABunkaizuCanvas.h"
#include "IOCARasterView.h"
#include "ImgCellBase.h"
#include "ImgTableWidget.h"
#include "MenuBar.h"
#include "SVGBook.h"
#include "SVGCanvas.h"
#include "SVGWidget.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>

namespace {

// The part list in the window as it opens, its pane shown: every name can
// be read whole, its column lying inside the table's view.
void expectNamesReadable(Table2* t)
{
    QWidget* window = t->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
    ASSERT_GT(t->numRows(), 0);
    const QFontMetrics fm(t->font());
    const int room = t->viewport()->width() - t->columnViewportPosition(2);
    for (int r = 0; r < t->numRows(); ++r)
        EXPECT_GE(room, fm.horizontalAdvance(t->text(r, 2)) + 6) << t->text(r, 2).toStdString();
}

class G30400Test : public DiagramFixture {
protected:
    ImgTableWidget* thumbnails() const
    {
        WindowBase* w = screen("G30400");
        return w && w->form() ? w->form()->findChild<ImgTableWidget*>() : nullptr;
    }

    void clickThumbnail(int index)
    {
        ImgTableWidget* t = thumbnails();
        ASSERT_NE(t, nullptr);
        ImgCellBase* cell = t->cell(index - t->firstVisibleIndex());
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        settle();
        QCoreApplication::processEvents();
    }

    // The list pane shown (F7), so that the part list is filled.
    void showList()
    {
        if (!widget<QStackedWidget>("widgetStack1")->isVisibleTo(widget<QWidget>("G30400")))
            fkey(7);
    }
};

TEST_F(G30400Test, TheFirstFigureShowsAsAVectorDiagramWithItsThumbnails)
{
    open();
    G30400Ctrl* c = ctrl();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isRaster());
    ASSERT_NE(c->illustrationView(), nullptr);
    EXPECT_EQ(QString(c->illustrationView()->metaObject()->className()), QStringLiteral("SVGBunkaizuWidget"));
    EXPECT_FALSE(c->illustrationView()->isNoData());
    QTRY_VERIFY_WITH_TIMEOUT(!c->illustrationView()->canvas()->fileName().isEmpty(), 3000);
    EXPECT_TRUE(c->illustrationView()->canvas()->hasModelAndView());

    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("01-01      "));
    EXPECT_EQ(label("textLabel5_NOBG"), QString::fromUtf8("型式有効"));
    EXPECT_TRUE(label("Label1_NODC").startsWith(QStringLiteral("0101")) || !label("Label3_NODC").trimmed().isEmpty());
    EXPECT_EQ(message(), messageOf("MG304000"));

    // The figure's elements in the part list: two part names, two standard
    // parts and the reference; the note has no row. A part name shows its
    // name on the hot spot and in the list, a standard part its number.
    EXPECT_EQ(c->partRowKeys(), QStringList({"11001", "11041", "0890110125", "1100154G00", "0201"}));
    EXPECT_EQ(table1()->text(0, 0), QStringLiteral("11001"));
    EXPECT_EQ(table1()->text(0, 2), QString::fromUtf8("シリンダブロックASSY"));
    ASSERT_NE(c->illustrationBook()->FindElement("11001"), nullptr);
    EXPECT_EQ(c->illustrationBook()->FindElement("11001")->text(), QString::fromUtf8("11001\n\nシリンダブロックASSY"));
    const int standard = rowOf(QStringLiteral("11001-54G00"));
    ASSERT_GE(standard, 0);
    EXPECT_EQ(table1()->text(standard, 2), QStringLiteral("** Std Part"));
    EXPECT_EQ(c->illustrationBook()->FindElement("1100154G00")->text(), QStringLiteral("11001-54G00"));
    const int ref = rowOf(QStringLiteral("02-01"));
    ASSERT_GE(ref, 0);
    EXPECT_EQ(table1()->text(ref, 2), QStringLiteral("** Refer Fig"));
    EXPECT_TRUE(table1()->isRowReadOnly(ref));
    EXPECT_FALSE(table1()->isColumnHidden(3));

    // One thumbnail per figure, the first one marked; with the list pane
    // hidden (ListMode is not "0") the tables are off.
    ASSERT_NE(thumbnails(), nullptr);
    EXPECT_EQ(thumbnails()->count(), 3);
    EXPECT_EQ(thumbnails()->firstSelected(), 0);
    EXPECT_FALSE(widget<QStackedWidget>("widgetStack1")->isVisibleTo(widget<QWidget>("G30400")));
    EXPECT_FALSE(table1()->isEnabled());

    // Key states: at the first drawing of the first figure F8 is off, F9 on;
    // a drawn diagram can be printed and shown whole; not zoomed, F3 is off.
    EXPECT_FALSE(button(8)->isEnabled());
    EXPECT_TRUE(button(9)->isEnabled());
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_TRUE(button(4)->isEnabled());
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_FALSE(button(3)->isEnabled());
    EXPECT_TRUE(button(12)->isEnabled());
    fkey(2);
    EXPECT_TRUE(button(3)->isEnabled());
    fkey(4);
    EXPECT_FALSE(button(3)->isEnabled());
}

TEST_F(G30400Test, ThePartListShowsTheNamesAtTheDefaultSize)
{
    open();
    showList();
    expectNamesReadable(table1());
}

TEST_F(G30400Test, ThumbnailsAndPageKeysMoveBetweenTheFigures)
{
    open();
    G30400Ctrl* c = ctrl();
    ASSERT_NE(c, nullptr);
    clickThumbnail(1);
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("02-01      "));
    EXPECT_EQ(c->partRowKeys(), QStringList({"43511", "44101", "44122", "0101"}));
    EXPECT_EQ(thumbnails()->firstSelected(), 1);
    EXPECT_TRUE(button(8)->isEnabled());

    // F9 on to the last figure: there F9 is off, F8 goes back.
    fkey(9);
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("03-01      "));
    EXPECT_EQ(c->partRowKeys(), QStringList({"14111", "14300", "14365"}));
    EXPECT_FALSE(button(9)->isEnabled());
    EXPECT_EQ(thumbnails()->firstSelected(), 2);
    fkey(8);
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("02-01      "));
    fkey(8);
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("01-01      "));
    EXPECT_FALSE(button(8)->isEnabled());
    EXPECT_EQ(thumbnails()->firstSelected(), 0);
    // Back on a figure that has its page already.
    fkey(9);
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("02-01      "));
    EXPECT_EQ(c->partRowKeys().size(), 4);
}

TEST_F(G30400Test, F12CyclesTheValidityFilterFromTheVehiclesDefault)
{
    struct Case {
        const char* frameExtra;
        QList<const char*> captions;
    };
    const QList<Case> cases = {
        {"", {"型式有効", "条件無効", "型式有効", "条件無効"}},
        {"1ABC", {"型式有効", "条件無効", "型式有効"}},
        {"2ABC", {"仕様有効", "型式有効", "条件無効", "仕様有効"}},
    };
    for (const Case& k : cases) {
        Hand h = jpHand();
        h.frameExtra = QString::fromLatin1(k.frameExtra);
        open(h);
        for (int i = 0; i < k.captions.size(); ++i) {
            EXPECT_EQ(label("textLabel5_NOBG"), QString::fromUtf8(k.captions.at(i))) << k.frameExtra << " step " << i;
            EXPECT_EQ(ctrl()->illustrationBook()->GetLevel(), ctrl()->currentFilterMode());
            if (i + 1 < k.captions.size())
                fkey(12);
        }
        // The drawing stays shown whatever the filter.
        EXPECT_FALSE(ctrl()->illustrationView()->isNoData()) << k.frameExtra;
        delete app;
        app = nullptr;
    }
}

// With the feature filter a part name lists the part numbers that the
// part search finds valid for the vehicle (the gasket's older number ended
// before its production month); the other filters leave the column empty.
TEST_F(G30400Test, TheFeatureFilterListsThePartNumbersOfAPartName)
{
    Hand h = jpHand();
    h.frameExtra = QStringLiteral("2ABC");
    open(h);
    showList();
    ASSERT_EQ(label("textLabel5_NOBG"), QString::fromUtf8("仕様有効"));
    const int block = rowOf(QStringLiteral("11001"));
    const int gasket = rowOf(QStringLiteral("11041"));
    ASSERT_GE(block, 0);
    ASSERT_GE(gasket, 0);
    EXPECT_EQ(table1()->text(block, 3), QStringLiteral("11001-54G00"));
    EXPECT_EQ(table1()->text(gasket, 3), QStringLiteral("11041-54G10"));
    EXPECT_TRUE(table1()->text(rowOf(QStringLiteral("11001-54G00")), 3).isEmpty());

    fkey(12);
    ASSERT_EQ(label("textLabel5_NOBG"), QString::fromUtf8("型式有効"));
    EXPECT_TRUE(table1()->text(rowOf(QStringLiteral("11041")), 3).isEmpty());
}

TEST_F(G30400Test, AReferenceRowOpensTheFigureAndEscapeComesBack)
{
    open();
    showList();
    G30400Ctrl* c = ctrl();
    const int ref = rowOf(QStringLiteral("02-01"));
    ASSERT_GE(ref, 0);
    table1()->setFocus();
    table1()->setCurrentCell(ref, 0);
    key(table1(), Qt::Key_Return);
    ASSERT_TRUE(c->illustrationBook()->HasHitIndex());
    EXPECT_EQ(label("textLabel4_NOBG"), QString::fromUtf8("02-01(参照)"));
    EXPECT_EQ(c->partRowKeys(), QStringList({"43511", "44101", "44122", "0101"}));
    EXPECT_EQ(c->savedFilter(), 2);

    // From there to the referenced figure's own reference: two levels.
    const int back = rowOf(QStringLiteral("01-01"));
    ASSERT_GE(back, 0);
    table1()->setFocus();
    table1()->setCurrentCell(back, 0);
    key(table1(), Qt::Key_Return);
    EXPECT_EQ(label("textLabel4_NOBG"), QString::fromUtf8("01-01(参照)"));

    key(table1(), Qt::Key_Escape);
    EXPECT_TRUE(c->illustrationBook()->HasHitIndex());
    EXPECT_EQ(label("textLabel4_NOBG"), QString::fromUtf8("02-01(参照)"));
    key(table1(), Qt::Key_Escape);
    EXPECT_FALSE(c->illustrationBook()->HasHitIndex());
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("01-01      "));
    EXPECT_EQ(c->currentFilterMode(), 2);
    EXPECT_EQ(c->savedFilter(), 2);
    EXPECT_EQ(current(), QStringLiteral("G30400"));

    // Escape outside a reference leaves the screen and drops the figure names.
    key(table1(), Qt::Key_Escape);
    EXPECT_EQ(current(), QStringLiteral("G10100"));
    EXPECT_TRUE(CommonData::instance()->figureNameList.isEmpty());
    EXPECT_TRUE(CommonData::instance()->figureKeyList.isEmpty());
}

TEST_F(G30400Test, WithoutFiguresTheScreenGoesBack)
{
    app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
    ASSERT_NE(app->showStartScreen(), nullptr);
    settle();
    Hand h = jpHand();
    h.figures.clear();
    handOver(h);
    openKmainScreen(screen("G10100")->getController(), QStringLiteral("G30400"), 1, 0);
    settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), QStringLiteral("G10100"));
}

class G30400RasterTest : public DiagramFixture {
protected:
    G30400RasterTest() : DiagramFixture(DemoInstall::Area::EU) {}
};

// The kind of diagram follows the data-set check: the overseas package reads
// its data set from its disc, so its diagrams are raster diagrams, without
// the part-number column.
TEST_F(G30400RasterTest, TheDataSetCheckChoosesTheCanvas)
{
    open(euHand());
    EXPECT_TRUE(ctrl()->isRaster());
    EXPECT_EQ(QString(ctrl()->illustrationView()->metaObject()->className()), QStringLiteral("IOCABunkaizuWidget"));
    EXPECT_TRUE(table1()->isColumnHidden(3));
    EXPECT_EQ(label("textLabel4_NOBG"), QStringLiteral("12-01      "));
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char(' ')));
}

TEST_F(G30400RasterTest, ThePartListShowsTheNamesAtTheDefaultSize)
{
    open(euHand());
    fkey(7);
    expectNamesReadable(table1());
}

// The overseas catalogue read from its disc, and the same catalogue copied
// to the hard disk as the set-up copies it: the disc's IMAGE folder becomes
// the component's folder A1 with the illustration index and cdinfo.ini in
// it, DOZIRO.INI as the set-up writes it, the disc taken out. Either way the
// figures show their raster drawings and their parts, a click on a drawn
// part selects its row, and F1 prints the figure.
class G30400DataSetTest : public DiagramFixture, public ::testing::WithParamInterface<bool> {
protected:
    G30400DataSetTest() : DiagramFixture(DemoInstall::Area::EU) {}

    void SetUp() override
    {
        DiagramFixture::SetUp();
        if (GetParam())
            layOutAsHardDiskCopy();
    }

    void layOutAsHardDiskCopy()
    {
        const QString area = fx.path(QStringLiteral("VEDAZUV3/qemdata/EU/"));
        QDir image(area + QStringLiteral("IMAGE"));
        ASSERT_TRUE(image.exists());
        QDir().mkpath(area + QStringLiteral("A1"));
        for (const QString& name : image.entryList(QDir::Files))
            ASSERT_TRUE(QFile::rename(image.filePath(name), area + QStringLiteral("A1/") + name)) << name.toStdString();
        ASSERT_TRUE(image.removeRecursively());
        for (const char* name : {"BUNZKR.DAT", "BUNZKR.IA1", "cdinfo.ini"}) {
            const QString target = area + QStringLiteral("A1/") + QString::fromLatin1(name).toLower();
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(area + QLatin1String(name), target)) << name;
        }
        QFile ini(fx.dovo() + QStringLiteral("/DOZIRO.INI"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray content = ini.readAll();
        ini.close();
        ASSERT_TRUE(content.contains("A1=D,,CD,20240301"));
        content.replace("A1=D,,CD,20240301", "A1=D,C,HD,20240301");
        fx.ini(content);
        // The disc drive without a disc.
        const QString empty = fx.path(QStringLiteral("NODISC"));
        QDir().mkpath(empty);
        kaldor::DriveTable::instance().set(QLatin1Char('D'), empty, kaldor::DriveKind::Cdrom);
    }

    IOCADiagramCanvas* canvas() const
    {
        return ctrl() && ctrl()->illustrationView()
                   ? qobject_cast<IOCADiagramCanvas*>(ctrl()->illustrationView()->canvas())
                   : nullptr;
    }

    // The first part-name callout of the drawing shown, clicked where it is
    // drawn.
    QString clickFirstPart()
    {
        IOCADiagramCanvas* c = canvas();
        SVGBook* book = ctrl()->illustrationBook();
        SVGPage* page = book->GetPage(book->GetCurrentPage());
        const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
        if (!c || !item)
            return QString();
        for (const IOCAElement& e : item->hitAreas()) {
            if (e.kind() != 3)
                continue;
            const QPoint at = c->imageView()->toCanvas(e.rect().center());
            QTest::mouseMove(c, at);
            QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, at);
            settle();
            QCoreApplication::processEvents();
            return e.name();
        }
        return QString();
    }
};

TEST_P(G30400DataSetTest, FiguresShowTheirDrawingsAndPartsAndPrint)
{
    open(euHand());
    ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
    EXPECT_TRUE(ctrl()->isRaster());
    ASSERT_NE(canvas(), nullptr);
    fkey(7);   // the part list shown
    const struct {
        int thumbnail;
        const char* label;
        const char* part;   // a part of the figure
    } figures[] = {{0, "12-01      ", "43512"}, {1, "13-02      ", "42311"}};
    for (const auto& f : figures) {
        SCOPED_TRACE(f.label);
        if (f.thumbnail > 0) {
            ImgCellBase* cell = screen("G30400")->form()->findChild<ImgTableWidget*>()->cell(f.thumbnail);
            ASSERT_NE(cell, nullptr);
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
            settle();
        }
        EXPECT_EQ(label("textLabel4_NOBG"), QString::fromLatin1(f.label));
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->showsPicture() && canvas()->isPainted(), 3000);
        EXPECT_TRUE(ctrl()->partRowKeys().contains(QLatin1String(f.part))) << ctrl()->partRowKeys().join(' ').toStdString();
        EXPECT_GT(table1()->numRows(), 0);

        const QString picked = clickFirstPart();
        ASSERT_FALSE(picked.isEmpty());
        const int row = ctrl()->partRowKeys().indexOf(picked);
        ASSERT_GE(row, 0) << picked.toStdString();
        EXPECT_TRUE(table1()->sptHandler()->isSelected(row)) << picked.toStdString();

        QTRY_VERIFY_WITH_TIMEOUT(button(1)->isEnabled(), 3000);
        QFile::remove(fx.path(QStringLiteral("kaldor/TEMP/G30400.BMP")));
        QFile::remove(fx.path(QStringLiteral("kaldor/TEMP/G30400.PRN")));
        fkey(1);
        EXPECT_TRUE(boxes.contains(QStringLiteral("MB304001")));
        QImage printed(fx.path(QStringLiteral("kaldor/TEMP/G30400.BMP")));
        EXPECT_FALSE(printed.isNull());
        EXPECT_TRUE(QFile::exists(fx.path(QStringLiteral("kaldor/TEMP/G30400.PRN"))));
        EXPECT_EQ(ctrl()->lastWaitMode(), 2);
    }
    EXPECT_FALSE(boxes.contains(QStringLiteral("MB0000007"))) << boxes.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Layouts, G30400DataSetTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "HardDiskCopy" : "Disc");
                         });

} // namespace

namespace {

// A figure whose drawing cannot be shown, on either canvas: none in the
// data set, or a damaged record. The canvas says "No illust", the keys and
// menu items that need a drawing are off, and the parts that the record
// names are listed all the same (a figure without any record has none).
struct Undrawn {
    const char* name;
    DemoInstall::Area area;
    Hand hand;
    const char* damaged;      // archive below drive C: whose picture bytes are overwritten, or null
    qint64 from, to;          // the bytes overwritten
    QStringList rows;         // the part rows expected
};

void PrintTo(const Undrawn& u, std::ostream* os) { *os << u.name; }

class G30400UndrawnTest : public DiagramFixture, public ::testing::WithParamInterface<Undrawn> {
protected:
    G30400UndrawnTest() : DiagramFixture(GetParam().area) {}
};

Hand oneFigure(Hand h, const char* figure, const char* key, const char* name)
{
    h.figures = {QLatin1String(figure)};
    h.keys = {QLatin1String(key)};
    h.names = {QLatin1String(name)};
    return h;
}

bool menuItemEnabled(WindowBase* w, int menu, int item)
{
    QAction* a = w && w->getMenuBar() ? w->getMenuBar()->itemAction(menu, item) : nullptr;
    return a && a->isEnabled();
}

TEST_P(G30400UndrawnTest, KeysThatNeedADrawingAreOff)
{
    const Undrawn& u = GetParam();
    if (u.damaged) {
        QFile archive(fx.path(QLatin1String(u.damaged)));
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite)) << u.damaged;
        ASSERT_GT(archive.size(), u.to);
        ASSERT_TRUE(archive.seek(u.from));
        ASSERT_EQ(archive.write(QByteArray(int(u.to - u.from), '\x5a')), u.to - u.from);
        archive.close();
    }
    open(u.hand);
    ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
    auto* canvas = qobject_cast<DiagramCanvas*>(ctrl()->illustrationView()->canvas());
    ASSERT_NE(canvas, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(canvas->isFitted(), 3000);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(canvas->showsPicture());
    for (int k : {1, 2, 4})
        EXPECT_FALSE(button(k)->isEnabled()) << "F" << k;
    // The print key's item and the print menu's item; the zoom and whole
    // view items.
    WindowBase* w = screen("G30400");
    EXPECT_FALSE(menuItemEnabled(w, 7, 31));
    EXPECT_FALSE(menuItemEnabled(w, 9, 54));
    EXPECT_FALSE(menuItemEnabled(w, 7, 15));
    EXPECT_FALSE(menuItemEnabled(w, 7, 17));
    EXPECT_EQ(ctrl()->partRowKeys(), u.rows);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
}

const Undrawn kUndrawn[] = {
    {"RasterWithoutDrawing", DemoInstall::Area::EU, oneFigure(euHand(), "1101", "1101A01", "ENGINE ASSY"), nullptr, 0,
     0, {}},
    {"RasterDamaged", DemoInstall::Area::EU, oneFigure(euHand(), "1201", "1201A01", "FRONT BRAKE"),
     "VEDAZUV3/qemdata/EU/IMAGE/IOCA0001.dat", 3000, 6000, {"43512", "47730", "04465", "90119", "477750K020", "47775", "1302"}},
    {"VectorWithoutDrawing", DemoInstall::Area::JP, oneFigure(jpHand(), "0102", "0102A01", "CYLINDER HEAD"),
     nullptr, 0, 0, {}},
    {"VectorDamaged", DemoInstall::Area::JP, oneFigure(jpHand(), "0101", "0101A01", "CYLINDER BLOCK"),
     "kaldor/qemdata/JP/IMAGE/FIG0101.dat", 112, 2400, {"11001", "11041", "0890110125", "1100154G00", "0201"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, G30400UndrawnTest, ::testing::ValuesIn(kUndrawn),
                         [](const ::testing::TestParamInfo<Undrawn>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// The top row of the diagram on the clerk's screen (the ctest entries
// g30400_fields_1024x768 and g30400_fields_800x600 run this on those
// screens): the figure number and the condition lie inside the window and
// show whole, in both packages.
class G30400FieldsTest : public DiagramFixture, public ::testing::WithParamInterface<DemoInstall::Area> {
protected:
    G30400FieldsTest() : DiagramFixture(GetParam()) {}
};

TEST_P(G30400FieldsTest, TheTopRowShowsWholeInsideTheWindow)
{
    open(GetParam() == DemoInstall::Area::JP ? jpHand() : euHand());
    QWidget* top = screen("G30400")->getWindow();
    ASSERT_TRUE(livewindow::showActive(top));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(top->width(), top->screen()->geometry().width());
    // The three title lines as wide as a figure's titles can be (75
    // characters of the widest letter in the program's font): they give
    // way, the fields stay.
    for (const char* name : {"Label1_NODC", "Label2_NODC", "Label3_NODC"})
        widget<QLabel>(name)->setText(QString(75, QLatin1Char('W')));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRect onScreen = top->screen()->geometry();
    for (int pass = 0; pass < 2; ++pass)
    for (const char* name : {"textLabel2", "textLabel4_NOBG", "textLabel3", "textLabel5_NOBG"}) {
        SCOPED_TRACE(name);
        SCOPED_TRACE(pass == 0 ? "list hidden" : "list shown");
        if (pass == 1 && QLatin1String(name) == QLatin1String("textLabel2"))
            fkey(7);
        auto* l = widget<QLabel>(name);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->isVisible());
        const QRect inTop(l->mapTo(top, QPoint(0, 0)), l->size());
        EXPECT_GE(inTop.left(), 0);
        EXPECT_LE(inTop.right(), top->width() - 1) << "label right " << inTop.right() << ", window " << top->width();
        // Not cut by the frames around it, nor by the screen's edge.
        EXPECT_EQ(l->visibleRegion().boundingRect(), l->rect());
        EXPECT_LE(l->mapToGlobal(QPoint(l->width() - 1, 0)).x(), onScreen.right());
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text().trimmed()), l->contentsRect().width())
            << l->text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, G30400FieldsTest,
                         ::testing::Values(DemoInstall::Area::JP, DemoInstall::Area::EU),
                         [](const ::testing::TestParamInfo<DemoInstall::Area>& i) {
                             return std::string(i.param == DemoInstall::Area::JP ? "Domestic" : "Overseas");
                         });

} // namespace

namespace {

// Along each axis the drawing either stands centred in the canvas (when it
// is narrower) or covers it (when it is wider): never off to one side.
void expectCentredOrCovering(SVGCanvas* c)
{
    const QRect model = c->modelRect();
    const QPoint tl = c->toWidget(model.topLeft());
    const QPoint br = c->toWidget(model.bottomRight());
    const struct {
        const char* axis;
        int low, high, extent;
    } axes[] = {{"x", tl.x(), br.x(), c->width()}, {"y", tl.y(), br.y(), c->height()}};
    for (const auto& a : axes) {
        SCOPED_TRACE(a.axis);
        if (a.high - a.low <= a.extent + 2) {
            EXPECT_GE(a.low, -2);
            EXPECT_LE(a.high, a.extent + 2);
            EXPECT_LE(std::abs(a.low - (a.extent - a.high)), 4) << a.low << " .. " << a.high << " of " << a.extent;
        } else {
            EXPECT_LE(a.low, 1) << a.low << " .. " << a.high << " of " << a.extent;
            EXPECT_GE(a.high, a.extent - 2) << a.low << " .. " << a.high << " of " << a.extent;
        }
    }
}

} // namespace

// The vector diagram when its canvas grows (F7 hides the part list) and
// when it is zoomed in then (F2): it fits the wider canvas and is not
// scrolled off its left edge.
TEST_F(G30400Test, TheVectorDiagramFitsTheCanvasAfterTheListIsHiddenAndZooms)
{
    open();
    ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
    SVGCanvas* c = ctrl()->illustrationView()->canvas();
    QTRY_VERIFY_WITH_TIMEOUT(c->hasModelAndView() && c->isPainted(), 3000);
    showList();
    QTRY_VERIFY_WITH_TIMEOUT(c->isPainted(), 3000);
    const int narrow = c->width();
    fkey(7);   // the list hidden: the canvas grows
    QCoreApplication::processEvents();
    c->repaint();
    ASSERT_GT(c->width(), narrow + 50);
    {
        SCOPED_TRACE("list hidden");
        expectCentredOrCovering(c);
    }
    fkey(2);
    c->repaint();
    {
        SCOPED_TRACE("zoomed in");
        expectCentredOrCovering(c);
    }
}

// The result list (F9, G30401) and the keyword route hand figures without
// their picture-index keys: each thumbnail takes the key of its figure's
// work file and shows the figure's picture, and the screen shows its own
// guidance.
TEST_F(G30400Test, FiguresHandedWithoutKeysShowTheirPictures)
{
    Hand h = jpHand();
    h.keys.clear();
    h.names.clear();
    open(h);
    ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
    ImgTableWidget* t = thumbnails();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t->imageDefs().at(i)->imageKey, h.figures.at(i) + QStringLiteral("A01"));
        auto* cell = dynamic_cast<BitmapImgCell*>(t->cell(i));
        ASSERT_NE(cell, nullptr);
        QLabel* picture = cell->pictureLabel();
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->text(), QStringLiteral("<No illust>"));
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    EXPECT_EQ(message(), messageOf("MG304000"));
}
