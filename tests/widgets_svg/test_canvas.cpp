// The vector canvases on the offscreen platform: the registry, zoom steps,
// hover, click and rectangle selection, the right-button zoom, the overview
// map, the section index, the static picture and its marks, and the print
// bitmap file.
#include "CViewRegistry.h"
#include "SVGBook.h"
#include "SVGBunkaizuCanvas.h"
#include "SVGImgCell.h"
#include "SVGMapCanvas.h"
#include "SvgFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QMouseEvent>
#include <QWindow>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// sendEvent delivers straight to the widget and returns once it has been handled, so a test can
// check the effect on its next line. button is the one that caused the event, while buttons is
// what is held afterwards: a release therefore passes Qt::NoButton for the second.
void send(QWidget* w, QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void moveTo(QWidget* w, const QPoint& p, Qt::MouseButtons buttons = Qt::NoButton)
{
    send(w, QEvent::MouseMove, p, Qt::NoButton, buttons);
}

// The move reports no button of its own but keeps the dragged one in its held state. There is a
// single move, straight to the end point, so the canvas sees no positions in between.
void drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::MouseButton button)
{
    send(w, QEvent::MouseButtonPress, from, button, button);
    moveTo(w, to, button);
    send(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// The move without buttons comes first so that the canvas's hover state matches the point before
// the press arrives.
void click(QWidget* w, const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
{
    moveTo(w, p);
    send(w, QEvent::MouseButtonPress, p, button, button);
    send(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

// Runs the posted loads and paints the canvas until it shows its picture
// (once its window is exposed: only then does a repaint paint).
void settle(SVGCanvas* canvas)
{
    // windowHandle() is null until the native window exists; the wait below is then skipped
    // instead of dereferencing it.
    QWindow* window = canvas->window()->windowHandle();
    for (int i = 0; i < 200 && window && !window->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Both flags are needed: a file that fails to load leaves the canvas fitted but not painted.
    // After six rounds the function gives up without reporting it, so a test that depends on the
    // picture has to check isPainted() itself.
    for (int i = 0; i < 6 && !(canvas->isFitted() && canvas->isPainted()); ++i) {
        QCoreApplication::sendPostedEvents();
        canvas->repaint();
    }
    // Delivers what the last repaint may have posted, so that it does not arrive in the middle of
    // the test.
    QCoreApplication::sendPostedEvents();
}

// Selected flags of the drawings of a key.
QList<bool> selectedDrawings(ZRView* view, const QString& key)
{
    // One entry per drawing, so a part drawn twice gives two flags and an unknown key gives an
    // empty list. The flags are copied out before deleteLayers() gives up the layers.
    QList<bool> out;
    ZRLayerList all;
    view->searchAll(all);
    for (ZRLayer* layer : std::as_const(all))
        if (layer->key() == key)
            out << layer->isSelected();
    deleteLayers(all);
    return out;
}

// The first highlight pair of the drawings of a key.
QList<int> highlightedDrawings(ZRView* view, const QString& key)
{
    QList<int> out;
    ZRLayerList all;
    view->searchAll(all);
    for (ZRLayer* layer : std::as_const(all)) {
        if (layer->key() != key)
            continue;
        // The flag has to be set before getAttributes(), because it selects which attribute pair
        // is read into display().
        layer->display().flags = ZRMarkHighlight1;
        layer->getAttributes();
        out << layer->display().lineColor.set;
    }
    deleteLayers(all);
    return out;
}

// The weight-mark colour pair A of the first drawing of a key: -1 when
// switched off, else its colour.
long long colourA(ZRView* view, const QString& key)
{
    // -2 means that no drawing has the key. It also serves as the "not found yet" test in the
    // loop, which lets the first match win. The signed wide type keeps both negative marks apart
    // from colour values such as 0x0099FFFF.
    long long out = -2;
    ZRLayerList all;
    view->searchAll(all);
    for (ZRLayer* layer : std::as_const(all)) {
        if (layer->key() != key || out != -2)
            continue;
        layer->display().flags = ZRMarkColourA;
        layer->getAttributes();
        out = layer->display().textColor.set ? (long long)layer->display().textColor.value : -1;
    }
    deleteLayers(all);
    return out;
}

// A file that cannot be opened reads as empty, so callers have to check the size before indexing
// into the result.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offset is in bytes and is not checked against the array, so the length must be asserted
// first. The value comes back in the host's byte order, whatever that is.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// The working exploded diagram, its canvas 200 x 150 pixels: the 400 x 300
// figure fits at 50 percent.
class DiagramTest : public ::testing::Test {
protected:
    // The book needs its owner and its content before update(), and the host must be shown before
    // settle(), which waits for an exposed window.
    void SetUp() override
    {
        file = folder.write("fig.bvg", diagramFigure());
        host = std::make_unique<QWidget>();
        host->resize(216, 166);
        // A failed cast gives null, and the assertion below then ends SetUp; googletest does not
        // run the test body after a fatal failure there.
        widget = qobject_cast<SVGBunkaizuWidget*>(CViewRegistry::instance()->create(host.get(), typeName()));
        ASSERT_NE(widget, nullptr);
        widget->setGeometry(0, 0, 216, 166);
        canvas = widget->diagram();
        book = std::make_unique<SVGBook>(widget);
        widget->setSVGBook(book.get());
        book->SetOwner(&owner);
        fillDiagramBook(*book, file);
        host->show();
        book->update();
        settle(canvas);
        // Drops the reports made while loading, so each test starts with an empty log.
        owner.take();
    }
    // SetUp runs after the fixture is fully constructed, so an override in a derived fixture
    // decides which view is created.
    virtual const char* typeName() const { return "SVG_TYPE_BUNKAIZU"; }
    // Converts figure units to canvas pixels under the current zoom and scroll: at the fitted 50
    // percent, (80, 70) lies at about pixel (40, 35). A point computed before a zoom does not
    // follow the figure afterwards.
    QPoint at(int mx, int my) const { return canvas->toWidget(QPoint(mx, my)); }
    // The result is in figure units, not pixels, so its width shrinks as the scale grows.
    ZRViewInfo visible() const
    {
        ZRViewInfo info;
        canvas->viewInfo(info, ZR_VIEWINFO_VISIBLE);
        return info;
    }

    FigureFolder folder;
    QString file;
    std::unique_ptr<QWidget> host;
    SVGBunkaizuWidget* widget = nullptr;
    SVGBunkaizuCanvas* canvas = nullptr;
    std::unique_ptr<SVGBook> book;
    RecordingOwner owner;
};

} // namespace

TEST(ViewRegistry, CreatesByExactNameAndKeepsEveryView)
{
    // The registry is one object for the whole process and other tests add to its list, so the
    // counts are compared with the size at the start.
    CViewRegistry* registry = CViewRegistry::instance();
    QWidget parent;
    const int before = registry->createdViews().size();
    // A name in the wrong case or with a trailing blank is unknown, and an unknown name adds
    // nothing to the list.
    EXPECT_EQ(registry->create(&parent, "svg_type_static"), nullptr);
    EXPECT_EQ(registry->create(&parent, "SVG_TYPE_STATIC "), nullptr);
    EXPECT_EQ(registry->createdViews().size(), before);

    QWidget* a = registry->create(&parent, "SVG_TYPE_STATIC");
    QWidget* b = registry->create(&parent, "SVG_TYPE_STATIC");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(qobject_cast<SVGStaticWidget*>(a), nullptr);
    EXPECT_EQ(a->parent(), &parent);
    for (const char* name : {"SVG_TYPE_BUNKAIZU", "SVG_TYPE_BUNKAIZU_VIEW", "SVG_TYPE_MAP", "SVG_TYPE_NAKAMOKUJI"})
        EXPECT_NE(qobject_cast<SVGWidget*>(registry->create(&parent, name)), nullptr) << name;

    // A known name whose creator returns null is a different case from an unknown name: the null
    // is still recorded, so the list grows by one.
    registry->registerCreator("TEST_TYPE_NONE", [](QWidget*) -> QWidget* { return nullptr; });
    const int count = registry->createdViews().size();
    EXPECT_EQ(registry->create(&parent, "TEST_TYPE_NONE"), nullptr);
    ASSERT_EQ(registry->createdViews().size(), count + 1);
    EXPECT_EQ(registry->createdViews().last(), nullptr);
    // Views are appended in order of creation, so the first one made here sits at the index that
    // was the size before.
    EXPECT_EQ(registry->createdViews().at(before), a);
}

TEST_F(DiagramTest, ZoomStepsFromTheFittedViewToTheLargest)
{
    ASSERT_TRUE(canvas->isPainted());
    EXPECT_EQ(canvas->fitScale(), 50);
    EXPECT_EQ(canvas->zoomStep(), 45);
    EXPECT_FALSE(canvas->canZoomOut());
    QList<int> scales;
    // The bound of 30 stops the loop if canZoomIn() stays true; the expected path takes 14 steps.
    while (canvas->canZoomIn() && scales.size() < 30) {
        canvas->zoomIn();
        scales << canvas->currentScale();
    }
    // The scale climbs by tens up to 100 and by zoomStep() after that. Eight steps of 45 reach
    // 460, and the ninth would give 505, so it is cut to 500.
    EXPECT_EQ(scales, (QList<int>{60, 70, 80, 90, 100, 145, 190, 235, 280, 325, 370, 415, 460, 500}));
    EXPECT_TRUE(canvas->isZoomed());
    EXPECT_EQ(int(std::lround(visible().visibleWidth)), 40);     // 200 pixels at 500 percent
    for (int i = 0; i < 30 && canvas->canZoomOut(); ++i)
        canvas->zoomOut();
    EXPECT_EQ(canvas->currentScale(), 50);
    EXPECT_FALSE(canvas->isZoomed());
    EXPECT_FALSE(canvas->isMapAllowed());
    EXPECT_FALSE(canvas->mapFrame()->isVisibleTo(canvas));
}

TEST_F(DiagramTest, OverviewMapMarksTheVisibleWindow)
{
    EXPECT_FALSE(canvas->mapFrame()->isVisibleTo(canvas));
    // The frame keeps the picture's aspect: 120 x 90.
    EXPECT_EQ(canvas->mapFrame()->size(), QSize(120, 90));
    // Two steps lead to 70 percent, where about 286 of the figure's 400 units fit across the
    // canvas and there is something left to mark.
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->repaint();
    auto* map = qobject_cast<SVGMapWidget*>(canvas->mapWidget());
    ASSERT_NE(map, nullptr);
    // The map has a canvas of its own that loads and paints separately. It must be settled before
    // its mark is read, and the diagram is painted once more after that.
    settle(map->canvas());
    canvas->repaint();
    EXPECT_TRUE(canvas->mapFrame()->isVisibleTo(canvas));
    const ZRViewInfo v = visible();
    const QRect marked = map->map()->markedRect();
    EXPECT_EQ(marked.left(), int(std::lround(v.visibleX)));
    EXPECT_EQ(marked.top(), int(std::lround(v.visibleY)));
    EXPECT_NEAR(marked.width(), v.visibleWidth, 1.0);

    // A pan moves the mark with the view.
    canvas->hScroll(int(v.visibleX) + 30);
    canvas->repaint();
    EXPECT_EQ(map->map()->markedRect().left(), int(std::lround(visible().visibleX)));
    // The check above would also hold if neither the view nor the mark had moved; this one proves
    // that the pan took place.
    EXPECT_NE(map->map()->markedRect().left(), marked.left());

    // Switched off by the user, the map stays hidden while zoomed.
    widget->onChangeShowMap();
    EXPECT_FALSE(canvas->mapFrame()->isVisibleTo(canvas));
    widget->onChangeShowMap();
    EXPECT_TRUE(canvas->mapFrame()->isVisibleTo(canvas));
}

TEST_F(DiagramTest, WeightMarksFollowKindAndLevel)
{
    // Level 3: a part not confirmed valid stands out, notes are left plain.
    book->FindElement("P2")->setAttr(0, "3");
    // The marks are set again after each change of attribute or level, before the colours are
    // read.
    canvas->setWeight();
    EXPECT_EQ(colourA(canvas, "P1"), 0x0099FFFF);
    EXPECT_EQ(colourA(canvas, "P2"), 0x00000000);
    EXPECT_EQ(colourA(canvas, "0101"), 0x00000000);
    EXPECT_EQ(colourA(canvas, "N1"), -1);
    // At level 1 the two kinds trade places: the part loses its colour and the note gains one.
    // Level 0 keeps the note marked.
    book->SetLevel(1);
    canvas->setWeight();
    EXPECT_EQ(colourA(canvas, "P1"), -1);
    EXPECT_EQ(colourA(canvas, "N1"), 0x00000000);
    book->SetLevel(0);
    canvas->setWeight();
    EXPECT_EQ(colourA(canvas, "N1"), 0x00000000);
}

TEST_F(DiagramTest, HoverShowsTheElementText)
{
    moveTo(canvas, at(80, 70));
    EXPECT_EQ(canvas->hoverKey(), "P1");
    EXPECT_EQ(canvas->toolTip(), "P1 BOLT");
    moveTo(canvas, at(230, 80));
    EXPECT_EQ(canvas->hoverKey(), "P2");
    EXPECT_EQ(canvas->toolTip(), "P2 NUT");
    // A point between the drawings. Leaving a part has to clear the key, the tooltip and the
    // current layer together, or a stale part would remain under the pointer.
    moveTo(canvas, at(180, 160));
    EXPECT_EQ(canvas->hoverKey(), "");
    EXPECT_EQ(canvas->toolTip(), "");
    EXPECT_EQ(canvas->currentLayer(), nullptr);
}

TEST_F(DiagramTest, ClickTogglesEveryDrawingOfThePart)
{
    click(canvas, at(80, 70));
    EXPECT_EQ(book->GetSelectionList(), QStringList{"P1"});
    EXPECT_EQ(book->GetSelectCount(), 1);
    // P1 is drawn twice. The click hits one drawing, but selection belongs to the key, so both
    // flags change.
    EXPECT_EQ(selectedDrawings(canvas, "P1"), (QList<bool>{true, true}));
    EXPECT_EQ(selectedDrawings(canvas, "P2"), (QList<bool>{false}));
    // The owner is asked before the change and told after it. take() also empties the log, so the
    // next comparison sees later entries alone.
    EXPECT_EQ(owner.take(), (QStringList{"confirm 1 0", "selectionChanged 1 P1", "interactionDone"}));

    click(canvas, at(320, 230));            // the other drawing of P1
    EXPECT_TRUE(book->GetSelectionList().isEmpty());
    EXPECT_EQ(selectedDrawings(canvas, "P1"), (QList<bool>{false, false}));
    // Deselecting asks for no confirmation: the log has no confirm line, unlike the one for
    // selecting.
    EXPECT_EQ(owner.take(), (QStringList{"selectionChanged 0 P1", "interactionDone"}));

    // Empty space and notes change nothing.
    click(canvas, at(180, 160));
    click(canvas, at(80, 215));
    EXPECT_TRUE(book->GetSelectionList().isEmpty());
    // One interactionDone per click: the end of the interaction is reported even when nothing was
    // changed.
    EXPECT_EQ(owner.take(), (QStringList{"interactionDone", "interactionDone"}));

    // A figure reference is reported, not selected.
    click(canvas, at(340, 55));
    EXPECT_TRUE(book->GetSelectionList().isEmpty());
    EXPECT_EQ(owner.take(), (QStringList{"figureReference 0101", "interactionDone"}));
}

TEST_F(DiagramTest, RefusedSelectionChangesNothing)
{
    // With a refusal the sequence stops after confirm: there is no selectionChanged, and neither
    // the book nor the drawings are touched, but interactionDone still follows.
    owner.refuse = 1;
    click(canvas, at(80, 70));
    EXPECT_TRUE(book->GetSelectionList().isEmpty());
    EXPECT_EQ(selectedDrawings(canvas, "P1"), (QList<bool>{false, false}));
    EXPECT_EQ(owner.take(), (QStringList{"confirm 1 0", "interactionDone"}));
}

TEST_F(DiagramTest, RectangleSelectsThePartsInside)
{
    // The rectangle covers P2 and one drawing of P1; the other, near (320, 230), lies outside and
    // is selected along with its key.
    drag(canvas, at(40, 40), at(270, 110), Qt::LeftButton);
    const QStringList keys = owner.lastKeys;
    // Compared as a set, so the order in which the keys are reported does not matter here.
    EXPECT_EQ(SVGKeySet(keys.begin(), keys.end()), (SVGKeySet{"P1", "P2"}));
    EXPECT_EQ(book->GetSelectCount(), 2);
    EXPECT_EQ(selectedDrawings(canvas, "P1"), (QList<bool>{true, true}));
    EXPECT_FALSE(canvas->rubberBand()->isVisible());
    // No confirmation of each key through selectionChanged: one report.
    EXPECT_EQ(owner.take(), (QStringList{"confirm 1 0", "confirm 1 1", "keysSelected 1 2", "interactionDone"}));

    // Only a note in the rectangle: nothing selected, an empty report.
    drag(canvas, at(55, 195), at(105, 235), Qt::LeftButton);
    EXPECT_TRUE(owner.lastKeys.isEmpty());
    // A rectangle without parts does not clear what was selected before: the two parts from the
    // first drag remain.
    EXPECT_EQ(book->GetSelectCount(), 2);
}

TEST_F(DiagramTest, RubberBandFollowsTheDrag)
{
    const QPoint from = at(40, 40);
    // The gesture is sent piece by piece instead of through drag(), because the band has to be
    // examined while the button is still down.
    send(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    moveTo(canvas, from + QPoint(50, 30), Qt::LeftButton);
    EXPECT_TRUE(canvas->rubberBand()->isVisible());
    // The band is in canvas pixels. A QRect built from two corners includes both, so this one is
    // 51 x 31.
    EXPECT_EQ(canvas->rubberBand()->band(), QRect(from, from + QPoint(50, 30)));
    send(canvas, QEvent::MouseButtonRelease, from + QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(canvas->rubberBand()->isVisible());
}

TEST_F(DiagramTest, RightClickShowsTheNaturalSizeAroundThePoint)
{
    // Taken while the view is fitted, since the click changes the scale that at() depends on. At
    // 100 percent the canvas shows 200 x 150 units, so centring on (120, 90) puts the left edge at
    // 20 and the top at 15, well inside the figure.
    const QPoint p = at(120, 90);
    click(canvas, p, Qt::RightButton);
    EXPECT_EQ(canvas->currentScale(), 100);
    EXPECT_TRUE(canvas->isZoomed());
    const ZRViewInfo v = visible();
    EXPECT_NEAR(v.visibleWidth, 200, 1);
    EXPECT_NEAR(v.visibleX + v.visibleWidth / 2, 120, 2);
    EXPECT_NEAR(v.visibleY + v.visibleHeight / 2, 90, 2);
    EXPECT_EQ(owner.take(), (QStringList{"confirm 2 0", "interactionDone"}));
}

TEST_F(DiagramTest, RightDragZoomsIntoTheRectangle)
{
    // 50 x 30 pixels of the fitted view: a quarter of its width, 200 percent.
    drag(canvas, QPoint(20, 20), QPoint(70, 50), Qt::RightButton);
    // The 50 x 30 pixels cover 100 x 60 units. The width would allow 200 percent and the height
    // 250; the smaller one is used, so the whole rectangle stays in view.
    EXPECT_EQ(canvas->currentScale(), 200);
    canvas->zoomIn();
    EXPECT_EQ(canvas->currentScale(), 245);

    // Back to the fitted scale, so that the next rectangle is again measured at 50 percent. Its 5
    // pixels are 10 units, which would call for 2000 percent.
    canvas->zoomFit();
    // A rectangle so small that the view would pass 500 percent.
    drag(canvas, QPoint(20, 20), QPoint(25, 25), Qt::RightButton);
    EXPECT_EQ(canvas->currentScale(), 500);
    EXPECT_NEAR(visible().visibleWidth, 40, 1);
}

TEST_F(DiagramTest, PanningWithTheRightButtonMovesTheWindow)
{
    canvas->zoomIn();
    canvas->zoomIn();
    // With the flag set, a right-button drag pans the view instead of zooming into a rectangle.
    canvas->setFlag(true);
    const ZRViewInfo before = visible();
    drag(canvas, QPoint(100, 75), QPoint(80, 65), Qt::RightButton);
    const ZRViewInfo after = visible();
    // The window moves against the pointer: 20 pixels to the left shift it right. At 70 percent
    // that is 20 * 285.7 / 200, about 28.6 units.
    EXPECT_NEAR(after.visibleX - before.visibleX, 20 * before.visibleWidth / 200, 0.5);
    EXPECT_NEAR(after.visibleY - before.visibleY, 10 * before.visibleHeight / 150, 0.5);
    EXPECT_NEAR(after.visibleWidth, before.visibleWidth, 0.01);
}

TEST_F(DiagramTest, NoDataAndLoadFailureAreShownWithoutFit)
{
    // A page whose pictures are all below the level: no data.
    book->SetLevel(5);
    book->update();
    canvas->repaint();
    EXPECT_TRUE(widget->isNoData());
    EXPECT_FALSE(canvas->isPainted());

    book->SetLevel(3);
    canvas->loadFile(folder.write("broken.bvg", "not a figure"));
    // An unreadable file still counts as fitted, so isFitted() alone does not say that there is a
    // picture.
    EXPECT_TRUE(canvas->isFitted());
    // Clears the state left by the first half, so that the missing paint below comes from the
    // failed load and not from the no-data page.
    widget->setNoData(false);
    canvas->repaint();
    EXPECT_FALSE(canvas->isPainted());
    // Without a figure to measure, the fitted scale is 100 instead of the earlier 50.
    EXPECT_EQ(canvas->fitScale(), 100);
}

TEST_F(DiagramTest, ScrollStepsMoveTheBars)
{
    // Six steps reach 145 percent, where about 138 x 103 units are visible and both bars have a
    // range to move in.
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->zoomIn();
    QScrollBar* h = widget->horizontalBar();
    QScrollBar* v = widget->verticalBar();
    ASSERT_GT(h->maximum(), h->minimum());
    ASSERT_GT(v->maximum(), v->minimum());
    h->setValue(h->minimum());
    v->setValue(v->minimum());
    widget->scrollStep(0, 2);
    widget->scrollStep(0, 3);
    // Between them the two steps move each bar by 20.
    EXPECT_EQ(h->value(), h->minimum() + 20);
    EXPECT_EQ(v->value(), v->minimum() + 20);
    // The bar's value is in figure units, the same as visibleX, so no scale enters the comparison.
    EXPECT_NEAR(visible().visibleX, h->value(), 0.5);
    widget->scrollStep(1, 0);
    EXPECT_EQ(h->value(), h->minimum());
    // A direction of 7 leaves the vertical bar where it was.
    widget->scrollStep(0, 7);
    EXPECT_EQ(v->value(), v->minimum() + 20);
}

namespace {

class ViewDiagramTest : public DiagramTest {
protected:
    const char* typeName() const override { return "SVG_TYPE_BUNKAIZU_VIEW"; }
};

} // namespace

TEST_F(ViewDiagramTest, OnlyFigureReferencesReactToTheLeftButton)
{
    click(canvas, at(80, 70));
    drag(canvas, at(40, 40), at(270, 110), Qt::LeftButton);
    EXPECT_TRUE(book->GetSelectionList().isEmpty());
    click(canvas, at(340, 55));
    // The log covers all three gestures. The click on a part and the rectangle left no trace, and
    // here even the figure reference comes without an interactionDone.
    EXPECT_EQ(owner.take(), (QStringList{"figureReference 0101"}));
    // The view widget does not load at once.
    widget->loadFile(file);
    // One state is ruled out, fitted without painted. A canvas still waiting for its load passes.
    EXPECT_FALSE(canvas->isFitted() && !canvas->isPainted());
}

TEST(MapCanvas, RightClickReportsTheModelPoint)
{
    FigureFolder folder;
    const QString file = folder.write("fig.bvg", diagramFigure());
    QWidget host;
    auto* map = qobject_cast<SVGMapWidget*>(CViewRegistry::instance()->create(&host, "SVG_TYPE_MAP"));
    ASSERT_NE(map, nullptr);
    map->resize(120, 90);
    host.show();
    // The load is only queued here; settle() delivers it.
    map->postLoad(file);
    settle(map->canvas());
    QList<QPoint> clicked;
    QObject::connect(map->canvas(), &SVGCanvas::clickCenterPoint, [&](int x, int y) { clicked << QPoint(x, y); });
    send(map->canvas(), QEvent::MouseButtonPress, QPoint(30, 45), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(clicked.isEmpty());
    send(map->canvas(), QEvent::MouseButtonPress, QPoint(30, 45), Qt::RightButton, Qt::RightButton);
    ASSERT_EQ(clicked.size(), 1);
    // At 120 x 90 pixels the 400 x 300 figure is shown at 30 percent, so pixel (30, 45) is unit
    // (100, 150). One pixel is about 3.3 units, hence the tolerance of 4.
    EXPECT_NEAR(clicked.first().x(), 100, 4);
    EXPECT_NEAR(clicked.first().y(), 150, 4);
}

TEST_F(DiagramTest, MapClickCentresTheDiagram)
{
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->zoomIn();
    canvas->zoomIn();
    // At 90 percent about 222 units are visible across, so centring on x = 300 puts the right edge
    // near 411, beyond the figure's 400. The check expects the view not to be pulled back to the
    // figure's edge.
    canvas->mapClick(300, 200);
    const ZRViewInfo v = visible();
    EXPECT_NEAR(v.visibleX + v.visibleWidth / 2, 300, 2);
    EXPECT_NEAR(v.visibleY + v.visibleHeight / 2, 200, 2);
}

TEST(SectionIndex, ClickingASectionTwiceRestoresTheSelection)
{
    FigureFolder folder;
    const QString file = folder.write("sections.bvg", diagramFigure());
    QWidget host;
    host.resize(220, 170);
    auto* widget = qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(&host, "SVG_TYPE_NAKAMOKUJI"));
    ASSERT_NE(widget, nullptr);
    widget->setGeometry(0, 0, 220, 170);
    SVGBook book(widget);
    widget->setSVGBook(&book);
    RecordingOwner owner;
    book.SetOwner(&owner);
    fillDiagramBook(book, file);
    // A key chosen beforehand, which must survive both clicks and keep its place ahead of P1 in
    // the list.
    book.AddKey("S9");
    host.show();
    book.update();
    SVGCanvas* canvas = widget->canvas();
    settle(canvas);
    ASSERT_TRUE(canvas->isPainted());
    owner.take();

    const QPoint p = canvas->toWidget(QPoint(80, 70));
    moveTo(canvas, p);
    // The press alone toggles the section, so no release is sent.
    send(canvas, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(book.GetSelectionList(), (QStringList{"S9", "P1"}));
    EXPECT_EQ(selectedDrawings(canvas, "P1"), (QList<bool>{true, true}));
    moveTo(canvas, p);
    send(canvas, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(book.GetSelectionList(), (QStringList{"S9"}));
    EXPECT_EQ(selectedDrawings(canvas, "P1"), (QList<bool>{false, false}));
    // The count is not the length of the list: S9 is still listed here while the count is 0.
    EXPECT_EQ(book.GetSelectCount(), 0);
    // In this view the changes go into the book without a report to the owner.
    EXPECT_TRUE(owner.take().isEmpty());
}

TEST(StaticCanvas, MarksKeysAndReportsClicks)
{
    FigureFolder folder;
    const QString file = folder.write("fig.bvg", diagramFigure());
    QWidget host;
    auto* widget = qobject_cast<SVGStaticWidget*>(CViewRegistry::instance()->create(&host, "SVG_TYPE_STATIC"));
    ASSERT_NE(widget, nullptr);
    widget->resize(200, 150);
    host.show();
    SVGStaticCanvas* canvas = widget->picture();
    int clicks = 0;
    QObject::connect(widget, &SVGWidget::onClickSelect, [&] { ++clicks; });
    send(canvas, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);       // nothing loaded yet

    // Loads before returning, which is why the model can be checked without settle().
    canvas->loadNow(file);
    ASSERT_TRUE(canvas->hasModelAndView());
    canvas->repaint();
    EXPECT_TRUE(canvas->isPainted());
    canvas->markKeys({"P1"});
    EXPECT_EQ(highlightedDrawings(canvas, "P1"), (QList<int>{1, 1}));
    EXPECT_EQ(highlightedDrawings(canvas, "P2"), (QList<int>{0}));
    // Each call replaces the earlier marks instead of adding to them, so P1 loses its highlight
    // and an empty list clears the rest.
    canvas->markKeys({"P2"});
    EXPECT_EQ(highlightedDrawings(canvas, "P1"), (QList<int>{0, 0}));
    canvas->markKeys({});
    EXPECT_EQ(highlightedDrawings(canvas, "P2"), (QList<int>{0}));

    send(canvas, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ImageCell, CaptionFitsSixteenColumns)
{
    // A full-width character takes two columns, so eight of these nine fill the sixteen and the
    // last is dropped. Blanks at both ends are removed as well.
    EXPECT_EQ(SVGImgCell::fitCaption(QStringLiteral("あいうえおかきくけ")), QStringLiteral("あいうえおかきく"));
    EXPECT_EQ(SVGImgCell::fitCaption(QStringLiteral("  P1 BOLT  ")), QStringLiteral("P1 BOLT"));

    FigureFolder folder;
    const QString file = folder.write("fig.bvg", diagramFigure());
    SVGImgCell cell(nullptr);
    cell.resize(160, 140);
    cell.show();
    cell.setCellValue(QStringLiteral("ボルト"), file, QStringLiteral("P2"));
    EXPECT_EQ(cell.caption()->text(), QStringLiteral("ボルト"));
    EXPECT_EQ(cell.caption()->toolTip(), QStringLiteral("ボルト"));
    ASSERT_NE(cell.picture(), nullptr);
    // The cell holds a static widget, and that widget holds the canvas.
    SVGStaticCanvas* canvas = cell.picture()->picture();
    ASSERT_TRUE(canvas->hasModelAndView());
    canvas->repaint();
    EXPECT_EQ(highlightedDrawings(canvas, "P2"), (QList<int>{1}));
    cell.setFocusState(true, Qt::yellow);
    EXPECT_EQ(cell.caption()->palette().color(QPalette::Window), QColor(Qt::yellow));
    int clicks = 0;
    QObject::connect(&cell, &SVGImgCell::cellClicked, [&] { ++clicks; });
    // The press goes to the inner canvas and must come out as the cell's own signal.
    send(canvas, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(PrintBitmap, EightBitPaletteFile)
{
    FigureFolder folder;
    QWidget host;
    auto* widget = qobject_cast<SVGStaticWidget*>(CViewRegistry::instance()->create(&host, "SVG_TYPE_STATIC"));
    ASSERT_NE(widget, nullptr);
    widget->resize(120, 80);
    const QString bmp = folder.write("out.bmp", "old");
    // Writing and then removing the file leaves a path that is free, so the next checks show that
    // a bitmap refused for want of a figure creates no file.
    QFile::remove(bmp);
    EXPECT_FALSE(widget->createBitmap(bmp));
    EXPECT_FALSE(QFile::exists(bmp));

    widget->picture()->loadNow(folder.write("fig.bvg", plainFigure(101, 50)));
    ASSERT_TRUE(widget->createBitmap(bmp));
    const QByteArray b = readFile(bmp);
    ASSERT_GE(b.size(), 1078);
    // Bitmap rows are padded to a multiple of four bytes, so 101 pixels of one byte take 104.
    const int row = 104;
    EXPECT_EQ(b.left(2), "BM");
    // The pixels start at 1078: 14 bytes of file header, 40 of info header and 256 palette entries
    // of 4 bytes. With 50 rows of 104 the file has 6278 bytes.
    EXPECT_EQ(le32(b, 2), quint32(row * 50 + 1078));
    EXPECT_EQ(b.size(), row * 50 + 1078);
    EXPECT_EQ(le32(b, 10), 1078u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 101u);
    // A positive height means that the rows are stored from the bottom up, which colourAt below
    // relies on. The size is the figure's, not the widget's 120 x 80.
    EXPECT_EQ(le32(b, 22), 50u);
    EXPECT_EQ(le16(b, 26), 1);
    EXPECT_EQ(le16(b, 28), 8);
    EXPECT_EQ(le32(b, 30), 0u);
    EXPECT_EQ(le32(b, 34), quint32(row * 50));
    // The corner is white and the middle is the box's grey.
    const auto colourAt = [&](int x, int y) {
        // Row 0 of the picture is the last one stored, hence 49 - y: (50, 25) is at 1078 + 24 *
        // 104 + 50 = 3624. The cast to quint8 keeps indices above 127 from turning negative where
        // char is signed.
        const int index = quint8(b.at(1078 + (49 - y) * row + x));
        const int at = 54 + 4 * index;
        // Palette entries are stored as blue, green, red and a spare byte, so red is read from
        // offset 2.
        return qRgb(quint8(b.at(at + 2)), quint8(b.at(at + 1)), quint8(b.at(at)));
    };
    EXPECT_EQ(colourAt(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(colourAt(50, 25), qRgb(0xc0, 0xc0, 0xc0));
}
