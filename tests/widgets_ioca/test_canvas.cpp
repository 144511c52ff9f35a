// The raster exploded-diagram canvases, their image view and the overview
// map, offscreen, on one-bit pictures written by the test.
#include "CViewRegistry.h"
#include "IOCABunkaizuCanvas.h"
#include "IOCABunkaizuWidget.h"
#include "IOCAMapCanvas.h"
#include "IOCARasterView.h"
#include "SVGBook.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the screen that owns the book: callbacks about selection, keys and figure
// references become lines in log, so a test can compare text and order in one go. Page changes,
// sub-page requests and shown elements are ignored, and the remaining callbacks are counted.
class Owner : public SVGBookOwner {
public:
    void selectionChanged(bool selected, SVGElement* e) override
    {
        log << QStringLiteral("%1 %2").arg(selected ? "select" : "deselect", e->key());
    }
    void keysSelected(int, const QStringList& keys) override
    {
        // An empty key list still leaves a line, "keys " with its trailing space, so a test can
        // tell an empty report from no report.
        log << QStringLiteral("keys %1").arg(keys.join(','));
    }
    void pageChanged(int) override {}
    void interactionDone() override { ++interactions; }
    int confirm(int code, const QString&, int) override
    {
        // Code 2 is counted and allowed. Code 1 is answered with refuse, so setting that to 1
        // makes the owner turn the action down; other codes get 0, which lets it go ahead.
        if (code == 2)
            ++viewChanges;
        return code == 1 ? refuse : 0;
    }
    void figureReference(const QString& key) override { log << QStringLiteral("figure %1").arg(key); }
    void subPageRequested(const QString&, const SVGKeySet&) override {}
    void elementsShown(const QList<SVGElement*>&) override {}

    QStringList log;
    int refuse = 0;
    int interactions = 0;
    int viewChanges = 0;
};

// A white one-bit picture with a black frame and a black dot at (dot).
QString writePicture(const QTemporaryDir& dir, const QString& name, const QSize& size, const QPoint& dot = QPoint())
{
    QImage img(size, QImage::Format_Mono);
    // In a one-bit image setPixel and fill take an index into this table, not a colour: 0 is white
    // and 1 is black here. The table must be in place before the picture is saved.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    for (int x = 0; x < size.width(); ++x) {
        img.setPixel(x, 0, 1);
        img.setPixel(x, size.height() - 1, 1);
    }
    for (int y = 0; y < size.height(); ++y) {
        img.setPixel(0, y, 1);
        img.setPixel(size.width() - 1, y, 1);
    }
    // The default QPoint() is (0,0) and counts as null, so it means no dot; that corner is black
    // from the frame anyway.
    if (!dot.isNull())
        img.setPixel(dot, 1);
    const QString path = dir.filePath(name);
    img.save(path, "BMP");
    return path;
}

// The areas of the test picture (1000 x 500, pixels of the bitmap file):
// part P1 twice, part P2, note N1, figure reference "1302" twice, and an
// area whose element has no text.
QVector<IOCAElement> testAreas()
{
    // A QRect made from two points includes both of them, so (100,100) to (199,149) is 100 wide
    // and 50 high. The last number is 3 for parts, 2 for the note and 1 for figure references. The
    // tests aim at these coordinates, so moving an area means changing their clicks and drags too.
    return {IOCAElement("P1", QRect(QPoint(100, 100), QPoint(199, 149)), 3),
            IOCAElement("P1", QRect(QPoint(700, 400), QPoint(799, 449)), 3),
            IOCAElement("P2", QRect(QPoint(400, 100), QPoint(499, 149)), 3),
            IOCAElement("N1", QRect(QPoint(100, 300), QPoint(199, 349)), 2),
            IOCAElement("1302", QRect(QPoint(600, 100), QPoint(699, 149)), 1),
            IOCAElement("1302", QRect(QPoint(600, 300), QPoint(699, 349)), 1),
            IOCAElement("E1", QRect(QPoint(850, 100), QPoint(949, 149)), 3)};
}

// Builds a one-page book around the picture. The page title, areas and keys are filled in before
// the page is added and made current, and the element texts follow.
void fillBook(SVGBook& book, const QString& file)
{
    SVGPage page;
    page.setTitle("1201");
    SVGItem item;
    item.setName(file);
    item.hitAreas() = testAreas();
    // The keys are listed once each, although P1 and 1302 have two areas apiece; areas and
    // elements are tied together by this name.
    for (const char* k : {"P1", "P2", "N1", "1302", "E1"})
        item.addKey(k);
    page.AddSVG(item);
    book.AddPage(page);
    book.SetCurrentPage(0);
    // The first number of an element is not numbered like that of an area: the note is 6 here and
    // 2 as an area, the figure reference 5 here and 1 there. Only the parts have 3 in both. E1
    // gets an empty text on purpose, for the hover test.
    book.SetElement(SVGElement(3, "P1", "P1\n\nBOLT"));
    book.SetElement(SVGElement(3, "P2", "P2\n\nNUT"));
    book.SetElement(SVGElement(6, "N1", "NOTE ONE"));
    book.SetElement(SVGElement(5, "1302", "13-02"));
    book.SetElement(SVGElement(3, "E1", ""));
}

// A diagram widget of the registry with a canvas of 800 x 600 showing the
// test picture, loaded and painted.
class Diagram {
public:
    // The type must be one whose canvas is an IOCADiagramCanvas, because the cast below is not
    // checked; the map type does not qualify. Book, owner and content are connected before the
    // picture is loaded, and settle() at the end leaves the canvas loaded and painted for the
    // test.
    explicit Diagram(const char* type = "IOCA_TYPE_BUNKAIZU", QSize picture = QSize(1000, 500))
    {
        // The dot at (150,125) lies inside the first P1 area.
        file = writePicture(dir, "pic.bmp", picture, QPoint(150, 125));
        // The 16 extra pixels in both directions lie outside the canvas, which comes out at 800 x
        // 600. The scales and centre points expected by the tests rest on that size.
        host.resize(816, 616);
        widget = qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(&host, type));
        widget->resize(816, 616);
        book.SetCanvas(widget);
        book.SetOwner(&owner);
        widget->setSVGBook(&book);
        fillBook(book, file);
        host.show();
        canvas = static_cast<IOCADiagramCanvas*>(widget->canvas());
        widget->postLoad(file);
        settle();
    }
    // Handling events and painting can post further events, so several rounds are run. repaint()
    // paints at once instead of waiting for a paint event, which means the state can be checked
    // straight after the call.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            canvas->repaint();
        }
    }
    // Image point of the bitmap file to canvas point.
    QPoint at(int x, int y) const { return canvas->imageView()->toCanvas(QPoint(x, y)); }
    // Takes a canvas point, so picture coordinates go through at() first. That conversion uses the
    // scale and position of the moment; a point worked out before a zoom is no longer right after
    // it. The pointer is moved there before the press, as with a real mouse.
    void click(Qt::MouseButton button, QPoint p)
    {
        QTest::mouseMove(canvas, p);
        QTest::mousePress(canvas, button, Qt::NoModifier, p);
        QTest::mouseRelease(canvas, button, Qt::NoModifier, p);
        settle();
    }
    void drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, button, Qt::NoModifier, from);
        // QTest::mouseMove takes no button argument, so the move is built by hand. The button goes
        // into the set of held buttons, while the button that caused the event is NoButton, as Qt
        // has it for moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, button,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, button, Qt::NoModifier, to);
        settle();
    }

    QTemporaryDir dir;
    QString file;
    QWidget host;
    SVGWidget* widget = nullptr;
    IOCADiagramCanvas* canvas = nullptr;
    SVGBook book;
    Owner owner;
};

} // namespace

// The canvas is 800 x 600, so a picture 1000 high is widened to 1000 * 800 / 600 = 1333. The 833
// added columns are shared between both sides, giving an inset of 416, and the centre is half of
// 1333 x 1000, rounded down to (666,500).
TEST(IOCARasterView, TallPictureIsWidenedToTheCanvas)
{
    QTemporaryDir dir;
    const QString file = writePicture(dir, "tall.bmp", QSize(500, 1000));
    QWidget owner;
    owner.resize(800, 600);
    IOCARasterView view(&owner);
    ASSERT_TRUE(view.load(QFile::encodeName(file).constData()));
    EXPECT_EQ(view.inset(), 416);
    EXPECT_EQ(view.imageSize(), QSize(1333, 1000));
    EXPECT_EQ(view.centre(), QPoint(666, 500));
    // The picture keeps its place in the middle: its left frame at the inset.
    EXPECT_EQ(qGray(view.image().pixel(416, 500)), 0);
    EXPECT_EQ(qGray(view.image().pixel(415, 500)), 255);

    // A view without an owner has no canvas size to fit the picture to, and its load fails even
    // for a good file.
    IOCARasterView none(nullptr);
    EXPECT_FALSE(none.load(QFile::encodeName(file).constData()));
    // A failed load also drops the picture that was loaded before, so the view does not go on
    // showing the old one.
    EXPECT_FALSE(view.load("/no/such/file.bmp"));
    EXPECT_FALSE(view.hasImage());
}

// Picture and owner are both 400 x 300, so a pixel of the back buffer is the same pixel of the
// picture. (55,55) is paper in the hover area and turns yellow, (60,60) is the dot and stays
// black, (205,55) is paper in the selected area and turns cyan, and (300,200) lies outside both.
TEST(IOCARasterView, HighlightsKeepTheLinesBlack)
{
    QTemporaryDir dir;
    const QString file = writePicture(dir, "p.bmp", QSize(400, 300), QPoint(60, 60));
    QWidget owner;
    owner.resize(400, 300);
    IOCARasterView view(&owner);
    ASSERT_TRUE(view.load(QFile::encodeName(file).constData()));
    IOCAElement hover("P1", QRect(QPoint(50, 50), QPoint(69, 69)), 3);
    IOCAElement chosen("P2", QRect(QPoint(200, 50), QPoint(219, 69)), 3);
    QVector<IOCAElement*> selected{&chosen};
    // The view is given the address of the list and of the hovered area, so both have to live
    // until render() is done.
    view.setSelected(&selected);
    view.setCurrent(&hover);
    ASSERT_TRUE(view.render());
    const QImage& back = view.backBuffer();
    EXPECT_EQ(back.pixel(55, 55), QColor("#FFFF00").rgb());
    EXPECT_EQ(back.pixel(60, 60), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(205, 55), QColor("#00FFFF").rgb());
    EXPECT_EQ(back.pixel(300, 200), qRgb(255, 255, 255));
}

// A sheet reduced to the diagram screen's canvas (odd in both directions):
// its one-pixel frame is there on all four sides and a one-pixel leader
// stays unbroken, in black and white only.
TEST(IOCARasterView, ReducedPictureKeepsThinLinesBlack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sheet.bmp");
    {
        // The colour table of a loaded one-bit file may have black at either index, so the index
        // is looked up rather than assumed. The leader falls one row for every two columns, from
        // (300,400) to (1299,899).
        QImage img(QImage(writePicture(dir, "frame.bmp", QSize(2336, 1652))).convertToFormat(QImage::Format_Mono));
        for (int x = 300; x < 1300; ++x)
            img.setPixel(x, 400 + (x - 300) / 2, img.color(0) == qRgb(0, 0, 0) ? 0 : 1);
        ASSERT_TRUE(img.save(file, "BMP"));
    }
    QWidget owner;
    owner.resize(603, 375);
    IOCARasterView view(&owner);
    ASSERT_TRUE(view.load(QFile::encodeName(file).constData()));
    // The smaller ratio shows the whole sheet. It is about 0.227 here, so a one-pixel line covers
    // less than a quarter of a canvas pixel and would often vanish if pixels were merely picked
    // out.
    const double fit = std::min(375.0 / view.imageSize().height(), 603.0 / view.imageSize().width());
    view.setScale(fit);
    ASSERT_TRUE(view.render());
    const QImage back = view.backBuffer().copy(0, 0, 603, 375);

    // Grows to the smallest rectangle holding all black pixels, whose four sides should then be
    // the frame. The same pass checks that no grey came from the reduction.
    QRect black;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const int g = qGray(back.pixel(x, y));
            ASSERT_TRUE(g == 0 || g == 255) << x << "," << y << " grey " << g;
            if (g == 0)
                black |= QRect(x, y, 1, 1);
        }
    // Counts the black pixels from one end to the other, both included, along row or column "at".
    // It does not look for gaps itself: the line is whole when the count equals its length.
    const auto blackRun = [&](bool row, int at, int from, int to) {
        int n = 0;
        for (int i = from; i <= to; ++i)
            n += qGray(row ? back.pixel(i, at) : back.pixel(at, i)) == 0;
        return n;
    };
    // The frame: the outermost black rows and columns are whole lines.
    ASSERT_GT(black.width(), 500);
    EXPECT_EQ(blackRun(true, black.top(), black.left(), black.right()), black.width());
    EXPECT_EQ(blackRun(true, black.bottom(), black.left(), black.right()), black.width());
    EXPECT_EQ(blackRun(false, black.left(), black.top(), black.bottom()), black.height());
    EXPECT_EQ(blackRun(false, black.right(), black.top(), black.bottom()), black.height());
    EXPECT_LE(black.top(), 1);
    // The leader: a black pixel in every column it crosses.
    const QPoint start = view.toCanvas(QPoint(301, 400)), end = view.toCanvas(QPoint(1298, 899));
    // The leader's height range leaves out the top and bottom of the frame, which therefore cannot
    // hide a gap. Two pixels are added at both ends to allow for rounding.
    for (int x = start.x(); x <= end.x(); ++x)
        EXPECT_GT(blackRun(false, x, start.y() - 2, end.y() + 2), 0) << "gap at " << x;

    // Zoomed and scrolled to the top left corner: the view starts at the
    // picture's first row and column.
    view.setScale(0.5);
    // A centre of (0,0) would put three quarters of the canvas outside the picture. The view has
    // to stop at the edge instead, so the origin is (0,0) and not negative.
    view.setCentreX(0);
    view.setCentreY(0);
    EXPECT_EQ(view.visibleOrigin(), QPoint(0, 0));
}

// The picture is widened to 1333 x 1000, so the height decides the fit: 600 / 1000 = 0.6. The zoom
// step of 0.44 is a tenth of the way from there to the largest scale, (5.0 - 0.6) / 10.
TEST(IOCACanvas, FitAndZoomSteps)
{
    Diagram d("IOCA_TYPE_BUNKAIZU", QSize(500, 1000));
    ASSERT_EQ(d.canvas->size(), QSize(800, 600));
    EXPECT_EQ(d.canvas->hitAreaCount(), 7);
    EXPECT_NEAR(d.canvas->fitScaleValue(), 0.6, 1e-9);
    EXPECT_NEAR(d.canvas->zoomStepValue(), 0.44, 1e-9);
    EXPECT_TRUE(d.canvas->isPainted());
    EXPECT_FALSE(d.canvas->isMapAllowed());
    EXPECT_FALSE(d.canvas->canZoomOut());
    EXPECT_TRUE(d.canvas->canZoomIn());

    // Up to the picture's own size the scale grows by 0.1, and beyond it by the zoom step: 1.0,
    // 1.44, 1.88.
    const double expected[] = {0.7, 0.8, 0.9, 1.0, 1.44, 1.88};
    for (double e : expected) {
        d.widget->zoomIn();
        EXPECT_NEAR(d.canvas->scale(), e, 1e-9);
    }
    EXPECT_TRUE(d.canvas->isMapAllowed());
    EXPECT_TRUE(d.canvas->isZoomed());
    // More steps than needed: nine steps above 1.0 give 4.96, and the next would give 5.4 but is
    // held at 5.0.
    for (int i = 0; i < 20; ++i)
        d.widget->zoomIn();
    EXPECT_DOUBLE_EQ(d.canvas->scale(), 5.0);
    d.settle();
    EXPECT_FALSE(d.canvas->canZoomIn());
    EXPECT_TRUE(d.canvas->canZoomOut());
    EXPECT_GT(d.widget->horizontalBar()->maximum(), 0);
    EXPECT_TRUE(d.canvas->mapFrame()->isVisible());

    // Zooming out likewise stops at the fit scale, however many steps are asked for, and the map
    // goes away again.
    for (int i = 0; i < 40; ++i)
        d.widget->zoomOut();
    EXPECT_NEAR(d.canvas->scale(), 0.6, 1e-9);
    EXPECT_FALSE(d.canvas->isMapAllowed());
    d.settle();
    EXPECT_FALSE(d.canvas->mapFrame()->isVisible());
}

TEST(IOCACanvas, HoverShowsTheElementText)
{
    Diagram d;
    QTest::mouseMove(d.canvas, d.at(150, 125));
    ASSERT_NE(d.canvas->hoverArea(), nullptr);
    EXPECT_EQ(d.canvas->hoverArea()->name(), QString("P1"));
    EXPECT_EQ(d.canvas->imageView()->current(), d.canvas->hoverArea());
    EXPECT_EQ(d.canvas->toolTip(), QString("P1\n\nBOLT"));
    EXPECT_EQ(d.canvas->hoverKey(), QString("P1"));

    // An element without text: no tooltip, no highlight.
    QTest::mouseMove(d.canvas, d.at(900, 125));
    // The area is still found under the pointer; it is the empty text of its element that keeps
    // the highlight and the tooltip away.
    ASSERT_NE(d.canvas->hoverArea(), nullptr);
    EXPECT_EQ(d.canvas->hoverArea()->name(), QString("E1"));
    EXPECT_EQ(d.canvas->imageView()->current(), nullptr);
    EXPECT_TRUE(d.canvas->toolTip().isEmpty());

    QTest::mouseMove(d.canvas, d.at(300, 250));
    EXPECT_EQ(d.canvas->hoverArea(), nullptr);
    EXPECT_TRUE(d.canvas->hoverKey().isEmpty());
}

// Selection goes by key, not by area: one click on P1 gives one key, one log line and one finished
// interaction, but marks both of its areas. Clicking the other P1 area at (750,425) therefore
// takes the selection back.
TEST(IOCACanvas, ClickTogglesAPartDrawnTwice)
{
    Diagram d;
    d.click(Qt::LeftButton, d.at(150, 125));
    EXPECT_EQ(d.book.GetSelectionList(), QStringList({"P1"}));
    EXPECT_EQ(d.canvas->selectedAreas().size(), 2);
    EXPECT_EQ(d.owner.log, QStringList({"select P1"}));
    EXPECT_EQ(d.owner.interactions, 1);

    d.click(Qt::LeftButton, d.at(750, 425));
    EXPECT_TRUE(d.book.GetSelectionList().isEmpty());
    EXPECT_TRUE(d.canvas->selectedAreas().isEmpty());

    // A refusing owner leaves book and marks as they are; a note is no part.
    d.owner.log.clear();
    // The log was emptied just before, and the check at the end covers the refused click, the note
    // and the empty paper together: none of them may report a selection.
    d.owner.refuse = 1;
    d.click(Qt::LeftButton, d.at(450, 125));
    EXPECT_TRUE(d.book.GetSelectionList().isEmpty());
    d.owner.refuse = 0;
    d.click(Qt::LeftButton, d.at(150, 325));
    EXPECT_TRUE(d.book.GetSelectionList().isEmpty());
    EXPECT_TRUE(d.canvas->selectedAreas().isEmpty());
    // A click on empty paper changes nothing.
    d.click(Qt::LeftButton, d.at(300, 250));
    EXPECT_TRUE(d.owner.log.isEmpty());
}

// A rectangle is reported once through keysSelected with all its keys, not part by part through
// selectionChanged.
TEST(IOCACanvas, RectangleSelectsPartsOnly)
{
    Diagram d;
    // Note and figure references only: nothing, an empty report.
    d.drag(Qt::LeftButton, d.at(90, 290), d.at(710, 360));
    EXPECT_TRUE(d.book.GetSelectionList().isEmpty());
    EXPECT_EQ(d.owner.log, QStringList({"keys "}));

    d.owner.log.clear();
    d.drag(Qt::LeftButton, d.at(90, 90), d.at(510, 160));
    EXPECT_EQ(d.book.GetSelectionList(), QStringList({"P1", "P2"}));
    EXPECT_EQ(d.owner.log, QStringList({"keys P1,P2"}));
    // The rectangle encloses one P1 area and the P2 area, but the second P1 area far outside it is
    // marked as well, which makes three.
    EXPECT_EQ(d.canvas->selectedAreas().size(), 3);
}

// The picture is 1000 x 500 on a canvas of 800 x 600, so the width decides the fit: 800 / 1000 =
// 0.8.
TEST(IOCACanvas, RightClickShowsTheOwnSizeAndDragZooms)
{
    Diagram d;
    const double fit = d.canvas->fitScaleValue();
    EXPECT_NEAR(fit, 0.8, 1e-9);
    d.click(Qt::RightButton, d.at(500, 250));
    EXPECT_DOUBLE_EQ(d.canvas->scale(), 1.0);
    EXPECT_TRUE(d.canvas->isMapAllowed());
    EXPECT_GE(d.owner.viewChanges, 1);
    // The clicked point is in the middle of the canvas.
    const QPoint centre = d.canvas->imageView()->toImage(QPoint(400, 300), false);
    EXPECT_NEAR(centre.x(), 500, 2);
    EXPECT_NEAR(centre.y(), 250, 2);

    // Back to the fit scale first, so that the whole picture is on the canvas and both corners of
    // the drag can be reached.
    d.widget->zoomFit();
    d.settle();
    EXPECT_NEAR(d.canvas->scale(), fit, 1e-9);
    d.drag(Qt::RightButton, d.at(100, 100), d.at(300, 200));
    // The drag ends at the largest scale, with the middle of the dragged rectangle, (200,150), in
    // the middle of the canvas. A few pixels are allowed for rounding.
    EXPECT_DOUBLE_EQ(d.canvas->scale(), 5.0);
    const QPoint middle = d.canvas->imageView()->toImage(QPoint(400, 300), false);
    EXPECT_NEAR(middle.x(), 200, 3);
    EXPECT_NEAR(middle.y(), 150, 3);
}

TEST(IOCACanvas, ViewCanvasOpensAFigureReferenceOnce)
{
    Diagram d("IOCA_TYPE_BUNKAIZU_VIEW");
    EXPECT_TRUE(qobject_cast<IOCABunkaizuViewCanvas*>(d.canvas));
    d.click(Qt::LeftButton, d.at(650, 125));
    // The report carries the key "1302", not the element's text "13-02", and one click gives a
    // single line.
    EXPECT_EQ(d.owner.log, QStringList({"figure 1302"}));
    // Parts are not selected on the view.
    d.owner.log.clear();
    d.click(Qt::LeftButton, d.at(150, 125));
    EXPECT_TRUE(d.owner.log.isEmpty());
    EXPECT_TRUE(d.book.GetSelectionList().isEmpty());
}

TEST(IOCACanvas, CopyOfTheShownBitmap)
{
    Diagram d;
    const QString target = d.dir.filePath("G30400.bmp");
    EXPECT_TRUE(d.widget->createBitmap(target));
    EXPECT_EQ(QFileInfo(target).size(), QFileInfo(d.file).size());
    // The copy is overwritten with other bytes to show that a second call refuses an existing
    // target and leaves its content alone. The file is closed first so that the bytes are on disk
    // by then.
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("kept");
    f.close();
    EXPECT_FALSE(d.widget->createBitmap(target));
    QFile g(target);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("kept"));
}

TEST(IOCACanvas, NoDataAndFailedLoads)
{
    Diagram d;
    d.widget->setNoData(true);
    d.settle();
    EXPECT_FALSE(d.canvas->isPainted());
    // Taken back before the bad file is loaded, so that the unpainted canvas below comes from the
    // failed load and not from this flag.
    d.widget->setNoData(false);

    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.bmp");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a bitmap");
    f.close();
    d.widget->postLoad(bad);
    d.settle();
    EXPECT_FALSE(d.canvas->isPainted());
    // The areas of the earlier picture go with it; otherwise the pointer could still hit parts
    // that are no longer shown.
    EXPECT_EQ(d.canvas->hitAreaCount(), 0);
    EXPECT_FALSE(d.widget->canZoomIn());

    d.widget->clearView();
    d.settle();
    EXPECT_FALSE(d.canvas->isPainted());
    EXPECT_TRUE(d.canvas->fileName().isEmpty());
}

TEST(IOCAMap, FitsThePictureAndMarksTheShownPart)
{
    QTemporaryDir dir;
    const QString file = writePicture(dir, "tall.bmp", QSize(500, 1000));
    QWidget host;
    auto* map = qobject_cast<IOCAMapWidget*>(CViewRegistry::instance()->create(&host, "IOCA_TYPE_MAP"));
    ASSERT_NE(map, nullptr);
    map->resize(120, 240);
    host.show();
    auto* canvas = qobject_cast<IOCAMapCanvas*>(map->canvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->size(), QSize(120, 240));
    // Before the big canvas paints, the mark has no extent.
    EXPECT_EQ(canvas->markedRect(), QRect(0, 0, -1, -1));
    map->postLoad(file);
    QApplication::processEvents();
    // The mark is given in picture pixels: 600 rows at a scale of 0.24 are 144 rows on the map, 0
    // to 143. The scale is the same in both directions, 120 / 500 and 240 / 1000.
    map->setMarkedRect(QRect(QPoint(0, 0), QPoint(499, 599)));
    canvas->repaint();
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.24);
    EXPECT_EQ(canvas->toMap(QPoint(0, 0)), QPoint(0, 0));
    const QImage shot = canvas->grab().toImage();
    // The hatched mark ends at 144 pixels down.
    EXPECT_EQ(QColor(shot.pixel(0, 143)), QColor(Qt::black));
    EXPECT_NE(QColor(shot.pixel(60, 150)), QColor(Qt::black));

    QSignalSpy spy(canvas, &SVGCanvas::clickCenterPoint);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 120));
    // A left click on the map must not move the view; the right button does that. Its signal
    // carries picture coordinates: 60 / 0.24 = 250 and 120 / 0.24 = 500.
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, QPoint(60, 120));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 250);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 500);
}

TEST(IOCAMap, BigCanvasCentresOnAMapClick)
{
    Diagram d;
    d.widget->zoomIn();
    // The zoom has to be high enough for the point used below. (800,400) is 100 pixels above the
    // bottom edge, and half the canvas height is 300, so it can be centred without running past
    // the picture only from a scale of 3 on.
    for (int i = 0; i < 8; ++i)
        d.widget->zoomIn();
    d.settle();
    auto* map = qobject_cast<IOCAMapCanvas*>(d.canvas->mapWidget()->canvas());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(d.canvas->mapFrame()->isVisible());
    // The map marks what the canvas shows.
    const QPoint shownLeftTop = d.canvas->imageView()->toImage(QPoint(0, 0), true);
    EXPECT_NEAR(map->markedRect().left(), shownLeftTop.x(), 2);
    EXPECT_NEAR(map->markedRect().top(), shownLeftTop.y(), 2);
    // The signal is sent directly, in picture coordinates, so this checks the link from the map to
    // the big canvas without the map's own mouse handling.
    emit map->clickCenterPoint(800, 400);
    d.settle();
    const QPoint middle = d.canvas->imageView()->toImage(QPoint(400, 300), true);
    EXPECT_NEAR(middle.x(), 800, 3);
    EXPECT_NEAR(middle.y(), 400, 3);
}

TEST(IOCARegistry, RasterTypes)
{
    QWidget host;
    for (const char* type : {"IOCA_TYPE_BUNKAIZU", "IOCA_TYPE_BUNKAIZU_VIEW", "IOCA_TYPE_MAP"})
        EXPECT_NE(qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(&host, type)), nullptr) << type;
    // Type names are matched with their case, and an unknown one gives null instead of a default
    // widget.
    EXPECT_EQ(CViewRegistry::instance()->create(&host, "ioca_type_map"), nullptr);
}
