// A drawing that is not zoomed in fills its canvas whenever the canvas
// changes its size, on both canvases: the exploded diagram's F7 shows the
// part list beside the drawing and hides it again, the section diagram's
// F6 shows the drawing on the whole screen and back. Each time the drawing
// fits the canvas it has, and back at the first size it stands as it did
// at its first fit.
#include "CounterFixture.h"

namespace {

// The drawing's rectangle on its canvas.
QRect extentOf(SVGCanvas* c)
{
    if (auto* raster = qobject_cast<IOCADiagramCanvas*>(c)) {
        const IOCARasterView* v = raster->imageView();
        const QSize image = v->imageSize();
        return QRect(v->toCanvas(QPoint(-v->inset(), 0)),
                     v->toCanvas(QPoint(image.width() - v->inset(), image.height())));
    }
    const QRect model = c->modelRect();
    return QRect(c->toWidget(model.topLeft()), c->toWidget(model.bottomRight()));
}

// The drawing fills the canvas: it reaches both edges along one axis and
// stands centred along the other (a few pixels of rounding allowed).
bool fills(SVGCanvas* c)
{
    const QRect e = extentOf(c);
    const auto along = [](int low, int high, int extent) {
        const bool reaches = std::abs(low) <= 3 && std::abs(high - extent) <= 3;
        const bool centred = low >= -3 && high <= extent + 3 && std::abs(low - (extent - high)) <= 4;
        return reaches ? 2 : centred ? 1 : 0;
    };
    const int x = along(e.left(), e.right(), c->width());
    const int y = along(e.top(), e.bottom(), c->height());
    return x && y && (x == 2 || y == 2);
}

std::string describe(SVGCanvas* c)
{
    const QRect e = extentOf(c);
    return QStringLiteral("drawing %1,%2 .. %3,%4 on a canvas of %5 x %6")
        .arg(e.left()).arg(e.top()).arg(e.right()).arg(e.bottom()).arg(c->width()).arg(c->height())
        .toStdString();
}

struct RefitCase {
    Package package;
    const char* screen;
    int key;   // F7 on G30400, F6 on G30600
};

class DrawingRefits : public ::testing::TestWithParam<RefitCase> {};

} // namespace

TEST_P(DrawingRefits, ToEveryCanvasSizeAndBackToItsFirstFit)
{
    const RefitCase& c = GetParam();
    Counter v(c.package);
    ASSERT_TRUE(v.demo.ok);
    ASSERT_TRUE(v.toFrontBrakeOn(c.screen)) << v.error.toStdString();
    SVGWidget* view = v.viewOf(c.screen);
    SVGCanvas* canvas = view->canvas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fills(canvas); }, 3000)) << describe(canvas);
    const QSize firstSize = canvas->size();
    const QRect first = extentOf(canvas);

    ASSERT_TRUE(v.press(c.key)) << v.error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->size() != firstSize; }, 3000)) << "the canvas keeps its size";
    EXPECT_TRUE(QTest::qWaitFor([&] { return fills(canvas); }, 3000)) << describe(canvas);

    ASSERT_TRUE(v.press(c.key)) << v.error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->size() == firstSize; }, 3000)) << "the canvas is not as before";
    EXPECT_TRUE(QTest::qWaitFor([&] { return extentOf(canvas) == first; }, 3000))
        << describe(canvas) << ", first " << first.left() << "," << first.top() << " .. " << first.right() << ","
        << first.bottom();
    EXPECT_FALSE(view->canZoomOut()) << "the fitted drawing counts as zoomed in";

    // Zoomed in (F2) beyond what either canvas fits, the drawing keeps its
    // scale through both changes.
    const int fitted = view->currentScale();
    for (int i = 0; i < 12 && view->currentScale() <= 2 * fitted; ++i)
        ASSERT_TRUE(v.press(2)) << v.error.toStdString();
    ASSERT_TRUE(view->canZoomOut());
    const int zoomed = view->currentScale();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QSize before = canvas->size();
        ASSERT_TRUE(v.press(c.key)) << v.error.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->size() != before; }, 3000));
        QCoreApplication::processEvents();
        EXPECT_EQ(view->currentScale(), zoomed);
        EXPECT_TRUE(view->canZoomOut());
    }
}

INSTANTIATE_TEST_SUITE_P(Canvases, DrawingRefits,
                         ::testing::Values(RefitCase{Package::Domestic, "G30400", 7},
                                           RefitCase{Package::Overseas, "G30400", 7},
                                           RefitCase{Package::Domestic, "G30600", 6},
                                           RefitCase{Package::Overseas, "G30600", 6}),
                         [](const ::testing::TestParamInfo<RefitCase>& i) {
                             return std::string(nameOf(i.param.package)) + i.param.screen;
                         });
