// The view service through the exported functions: fitting, zoom, resizing,
// view information, element search, element attributes, invalidation of
// changed areas, print bitmaps and several views of one model.
#include "BvgDemo.h"
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgOptionalModelAttribute.h"
#include "bvg/ZRBvgViewService.h"
#include "framework/ZRModelLifecycleService.h"
#include "framework/ZRModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QProcess>

#include <vector>

using bvg::LayerKind;
using Ids = std::vector<std::string>;

namespace {

// Four selectable layers and a normal one: A (red, 100,100 100x50) under B
// (blue, 150,120 100x80), a text T at (300, 50), an unfilled line L at
// y = 250 from x 50 to 350, and the normal square N at (10, 10).
QByteArray hitModel(float vw = 400, float vh = 300, float bw = 400, float bh = 300)
{
    bvg::Writer w;
    w.header(vw, vh, 0, 0, bw, bh);
    w.layer(LayerKind::SelectablePath, "A");
    tk::rectPath(w, 100, 100, 100, 50, "fill:#ff0000;stroke:none");
    w.endLayer();
    w.layer(LayerKind::SelectablePath, "B");
    tk::rectPath(w, 150, 120, 100, 80, "fill:#0000ff;stroke:none");
    w.endLayer();
    w.layer(LayerKind::SelectableText, "T");
    w.text().style("fill:#000000;font-size:10pt").textAt("PART", 300, 50).endData();
    w.endLayer();
    w.layer(LayerKind::SelectablePath, "L");
    w.path().style("fill:none;stroke:#008000;stroke-width:1").pathData('M', {50, 250}).pathData('L', {350, 250});
    w.endData().endLayer();
    w.layer(LayerKind::Normal, "N");
    tk::rectPath(w, 10, 10, 30, 30, "fill:#00ff00");
    w.endLayer();
    w.end();
    return w.data();
}

std::vector<int> g_events;
std::int32_t recordEvent(std::int32_t event, std::intptr_t userData)
{
    g_events.push_back(event * 1000 + int(userData));
    return 0;
}

ZRViewInfo zoomInfo(float zoom)
{
    ZRViewInfo i{};
    i.size = sizeof i;
    i.flags = ZR_VIEWINFO_ZOOM;
    i.zoom = zoom;
    return i;
}

ZRViewInfo visibleInfo(float x, float y, float w, float h)
{
    ZRViewInfo i{};
    i.size = sizeof i;
    i.flags = ZR_VIEWINFO_VISIBLE;
    i.visibleX = x;
    i.visibleY = y;
    i.visibleWidth = w;
    i.visibleHeight = h;
    return i;
}

// A window whose picture persists between paints and is painted only
// inside each paint event's region, as a screen is.
class Screen : public QWidget {
public:
    ZRViewServiceHandle view = 0;
    QImage shown;
    QRegion lastRegion;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        lastRegion = event->region();
        if (shown.size() != size()) {
            shown = QImage(size(), QImage::Format_RGB32);
            shown.fill(Qt::black);
        }
        QPainter painter(&shown);
        painter.setClipRegion(event->region());
        ZRUpdateView(view, &painter);
    }
};

// A window that paints itself through its view service, as the
// illustration widgets do.
class Canvas : public QWidget {
public:
    ZRViewServiceHandle view = 0;
    QRegion lastRegion;
    int paints = 0;
    int result = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        lastRegion = event->region();
        QPainter painter(this);
        result = ZRUpdateView(view, &painter);
    }
};

} // namespace

TEST(ViewService, PaintsInTheWindowsPaintEvents)
{
    Canvas canvas;
    tk::ViewFixture f(hitModel(), QSize(400, 300), nullptr, &canvas);
    canvas.view = f.view;
    canvas.show();
    QCoreApplication::processEvents();
    ASSERT_GT(canvas.paints, 0);
    EXPECT_EQ(canvas.result, 0);
    EXPECT_FLOAT_EQ(f.info().clientWidth, 400);
    EXPECT_EQ(f.pick(120, 110), Ids{"A"});

    ASSERT_EQ(f.mark("A", ZR_DISPLAY_SELECTED, 1), 0);
    ASSERT_EQ(ZRInvalidateChangedArea(f.view), 0);
    const int paints = canvas.paints;
    QCoreApplication::processEvents();
    EXPECT_GT(canvas.paints, paints);
    EXPECT_EQ(canvas.result, 0);
    EXPECT_EQ(canvas.lastRegion.boundingRect(), QRect(95, 95, 115, 65));
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(tk::rgbAt(shown, 120, 110), 0xFFFF00u);
    EXPECT_EQ(tk::rgbAt(shown, 220, 180), 0x0000FFu);
    canvas.hide();
}

// A paint gives the same pixels whether it goes straight into an image of
// the window's size or through the kept buffer (a clip, another format, a
// larger image); only the window's area is painted, and a drawing that
// paints no background of its own starts from white, whatever the image held
// and whatever the buffer held from the paint before.
TEST(ViewService, PaintsTheSamePixelsStraightOrThroughTheBuffer)
{
    QImage dot(10, 10, QImage::Format_RGB32);
    dot.fill(QColor(0, 128, 0));
    bvg::Writer imageFirst = tk::header();
    imageFirst.image(0, 0, 10, 10, bvg::encodePng(dot)).layer(LayerKind::Normal, "X");
    tk::rectPath(imageFirst, 100, 100, 20, 20, "fill:#ff0000");
    imageFirst.endLayer().end();

    struct Setup {
        const char* name;
        QImage::Format format;
        QSize extra;
        bool clip;
    } setups[] = {
        {"plain", QImage::Format_RGB32, {0, 0}, false},
        {"clipped", QImage::Format_RGB32, {0, 0}, true},
        {"other format", QImage::Format_ARGB32_Premultiplied, {0, 0}, false},
        {"larger image", QImage::Format_RGB32, {30, 20}, false},
    };
    const QByteArray models[] = {hitModel(), imageFirst.data()};
    for (const QByteArray& bvg : models) {
        tk::ViewFixture f(bvg, QSize(400, 300));
        std::vector<QImage> shown;
        for (const Setup& s : setups) {
            QImage image(QSize(400, 300) + s.extra, s.format);
            image.fill(Qt::black);
            {
                QPainter painter(&image);
                if (s.clip)
                    painter.setClipRect(image.rect());
                ASSERT_EQ(ZRUpdateView(f.view, &painter), 0) << s.name;
            }
            if (!s.extra.isEmpty()) {
                EXPECT_EQ(tk::rgbAt(image, 410, 310), 0x000000u) << s.name << ": outside the window";
            }
            shown.push_back(image.convertToFormat(QImage::Format_RGB32).copy(0, 0, 400, 300));
        }
        EXPECT_EQ(tk::rgbAt(shown[0], 300, 200), 0xFFFFFFu);
        EXPECT_EQ(tk::rgbAt(shown[0], 110, 110), 0xFF0000u);
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i] == shown[0]) << setups[i].name;
    }
}

TEST(ViewService, CreateAndRemove)
{
    tk::TempFile file(hitModel());
    ZRModelHandle model = ZRLoadBVGFile(file.local().c_str());
    QWidget window;
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    ZRViewServiceHandle view = ZRCreateViewService(&window, model, &options);
    ASSERT_NE(view, 0);
    EXPECT_EQ(ZRCreateViewService(&window, model + 9999, &options), 0);
    EXPECT_EQ(ZRRemoveViewService(view), 0);
    tk::markError();
    EXPECT_EQ(ZRRemoveViewService(view), -1);
    EXPECT_EQ(tk::lastError(), 9998);
    tk::markError();
    EXPECT_EQ(ZRUpdateView(view, nullptr), -1);
    EXPECT_EQ(tk::lastError(), 5);
    // The model lifecycle service is no view service: it is never removed.
    tk::markError();
    EXPECT_EQ(ZRRemoveViewService(ZRGetModule()->serviceHandle()), -1);
    EXPECT_EQ(tk::lastError(), 5);
    EXPECT_NE(ZRGetModelLifecycleService(), nullptr);
    EXPECT_EQ(ZRRemoveModelHandle(model), 0);
    EXPECT_EQ(ZRCreateViewService(&window, model, &options), 0) << "a removed model";
}

TEST(ViewService, ViewInfoAndNotifications)
{
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    options.flags = ZR_OPTION_NOTIFY | ZR_OPTION_USER_DATA;
    options.notify = recordEvent;
    options.userData = 7;
    tk::ViewFixture f(hitModel(400, 300, 0, 0), QSize(400, 300), &options);
    g_events.clear();

    ZRViewInfo info{};
    info.size = sizeof info;
    info.flags = 31;
    tk::markError();
    EXPECT_EQ(ZRGetViewInfo(f.view, &info), -1) << "before the first paint";
    EXPECT_EQ(tk::lastError(), 9998);
    ZRViewInfo wrongSize = info;
    wrongSize.size = 0;
    tk::markError();
    EXPECT_EQ(ZRGetViewInfo(f.view, &wrongSize), -1);
    EXPECT_EQ(tk::lastError(), 4711) << "a bad record records nothing";

    f.paint();
    EXPECT_EQ(g_events, (std::vector<int>{1007, 3007, 2007})) << "initialised, regions, painted";
    g_events.clear();
    f.paint();
    EXPECT_EQ(g_events, (std::vector<int>{2007})) << "the regions are kept";

    ZRViewInfo none{};
    none.size = sizeof none;
    none.zoom = -3;
    EXPECT_EQ(ZRGetViewInfo(f.view, &none), 0);
    EXPECT_EQ(none.flags, 0u);
    EXPECT_FLOAT_EQ(none.zoom, -3) << "flags 0 writes only the size";

    info = f.info();
    EXPECT_FLOAT_EQ(info.viewportWidth, 400);
    EXPECT_FLOAT_EQ(info.viewBoxWidth, 400) << "a 0 x 0 view box stands for the viewport";
    EXPECT_FLOAT_EQ(info.clientWidth, 400);
    EXPECT_FLOAT_EQ(info.clientHeight, 300);
    EXPECT_FLOAT_EQ(info.visibleX, 0);
    EXPECT_FLOAT_EQ(info.visibleWidth, 400);
    EXPECT_FLOAT_EQ(info.zoom, 100);
    EXPECT_EQ(info.flags, 31u);
}

TEST(ViewService, FitModes)
{
    struct Case {
        int fit;
        QSize client;
        ZRViewWindow expected;
    } cases[] = {
        {0, {800, 300}, {-200, 0, 800, 300}},
        {1, {800, 300}, {0, 0, 800, 300}},
        {0, {400, 600}, {0, -150, 400, 600}},
        {1, {200, 150}, {0, 0, 200, 150}},
        {7, {400, 600}, {0, -150, 400, 600}},   // unknown modes fit as 0
    };
    for (const Case& c : cases) {
        ZRViewServiceOptions options{};
        options.size = sizeof options;
        options.flags = ZR_OPTION_FIT_MODE;
        options.fitMode = c.fit;
        tk::ViewFixture f(hitModel(), c.client, &options);
        f.paint();
        ZRViewInfo i = f.info();
        EXPECT_FLOAT_EQ(i.visibleX, c.expected.x) << c.fit << " " << c.client.width();
        EXPECT_FLOAT_EQ(i.visibleY, c.expected.y) << c.fit << " " << c.client.width();
        EXPECT_FLOAT_EQ(i.visibleWidth, c.expected.width) << c.fit << " " << c.client.width();
        EXPECT_FLOAT_EQ(i.visibleHeight, c.expected.height) << c.fit << " " << c.client.width();
    }
}

TEST(ViewService, ZoomKeepsTheCentre)
{
    tk::ViewFixture f(hitModel());
    ZRViewInfo pan = visibleInfo(50, 50, 200, 150);
    ASSERT_EQ(ZRSetViewInfo(f.view, &pan), 0) << "SetViewInfo initialises the view too";
    EXPECT_FLOAT_EQ(f.info().zoom, 50);

    ZRViewInfo z = zoomInfo(100);
    ASSERT_EQ(ZRSetViewInfo(f.view, &z), 0);
    ZRViewInfo i = f.info();
    EXPECT_FLOAT_EQ(i.visibleX, -50);
    EXPECT_FLOAT_EQ(i.visibleY, -25);
    EXPECT_FLOAT_EQ(i.visibleWidth, 400);
    EXPECT_FLOAT_EQ(i.visibleHeight, 300);

    z = zoomInfo(200);
    ASSERT_EQ(ZRSetViewInfo(f.view, &z), 0);
    i = f.info();
    EXPECT_FLOAT_EQ(i.visibleWidth, 800);
    EXPECT_FLOAT_EQ(i.visibleX, -250);
    EXPECT_FLOAT_EQ(i.zoom, 200);

    for (float bad : {0.0f, -5.0f}) {
        z = zoomInfo(bad);
        tk::markError();
        EXPECT_EQ(ZRSetViewInfo(f.view, &z), -1);
        EXPECT_EQ(tk::lastError(), 7);
        EXPECT_FLOAT_EQ(f.info().visibleWidth, 800) << "unchanged";
    }
    ZRViewInfo both = zoomInfo(50);
    both.flags |= ZR_VIEWINFO_VISIBLE;
    tk::markError();
    EXPECT_EQ(ZRSetViewInfo(f.view, &both), -1);
    EXPECT_EQ(tk::lastError(), 9);
    ZRViewInfo small = zoomInfo(50);
    small.size = 59;
    tk::markError();
    EXPECT_EQ(ZRSetViewInfo(f.view, &small), -1);
    EXPECT_EQ(tk::lastError(), 9);
    ZRViewInfo neither{};
    neither.size = sizeof neither;
    EXPECT_EQ(ZRSetViewInfo(f.view, &neither), 0);
    EXPECT_FLOAT_EQ(f.info().visibleWidth, 800);
}

TEST(ViewService, ResizingKeepsTheScale)
{
    tk::ViewFixture f(hitModel());
    f.paint();
    ZRViewInfo pan = visibleInfo(20, 10, 200, 150);
    ZRSetViewInfo(f.view, &pan);
    f.window.resize(800, 600);
    f.paint();
    ZRViewInfo i = f.info();
    EXPECT_FLOAT_EQ(i.visibleX, 20);
    EXPECT_FLOAT_EQ(i.visibleY, 10);
    EXPECT_FLOAT_EQ(i.visibleWidth, 400);
    EXPECT_FLOAT_EQ(i.visibleHeight, 300);
    EXPECT_FLOAT_EQ(i.zoom, 100) << "the same magnification shows the fitted window of 800 x 600";
}

TEST(ViewService, AZeroClientAreaFailsAndTheViewRecovers)
{
    tk::ViewFixture f(hitModel(), QSize(400, 0));
    int result = 0;
    tk::markError();
    f.paint(&result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(tk::lastError(), 6);
    tk::markError();
    EXPECT_EQ(ZRInvalidateChangedArea(f.view), -1);
    EXPECT_EQ(tk::lastError(), 6);

    // Once the window has a size the view fits the illustration anew.
    f.window.resize(400, 300);
    QImage image = f.paint(&result);
    EXPECT_EQ(result, 0);
    ZRViewInfo i = f.info();
    EXPECT_FLOAT_EQ(i.visibleWidth, 400);
    EXPECT_FLOAT_EQ(i.visibleHeight, 300);
    EXPECT_EQ(tk::rgbAt(image, 120, 110), 0xFF0000u);
    EXPECT_EQ(f.pick(120, 110), Ids{"A"});

    // Down to nothing and back again.
    f.window.resize(0, 0);
    f.paint(&result);
    EXPECT_EQ(result, -1);
    f.window.resize(200, 150);
    f.paint(&result);
    EXPECT_EQ(result, 0);
    EXPECT_FLOAT_EQ(f.info().visibleWidth, 400);
}

TEST(ViewService, SearchKindsAndChecks)
{
    tk::ViewFixture f(hitModel());
    EXPECT_TRUE(f.pick(120, 110).empty()) << "nothing before the first paint";
    EXPECT_EQ(f.search(ZR_SEARCH_ALL, nullptr), (Ids{"A", "B", "T", "L"})) << "kind 3 needs no paint";
    f.paint();
    EXPECT_EQ(f.pick(120, 110), Ids{"A"});
    EXPECT_EQ(f.pick(180, 140), (Ids{"B", "A"})) << "the later-drawn one first";
    EXPECT_EQ(f.search(ZR_SEARCH_ALL, nullptr), (Ids{"A", "B", "T", "L"}));
    EXPECT_TRUE(f.pick(20, 20).empty()) << "a normal layer is never found";
    EXPECT_TRUE(f.pick(380, 20).empty());

    // The pick square is (x - 3, y - 3) to (x + 3, y + 3), its right edge
    // outside: A begins at x 100.
    EXPECT_TRUE(f.pick(97, 120).empty());
    EXPECT_EQ(f.pick(98, 120), Ids{"A"});
    const std::int32_t square[4] = {97, 97, 103, 103};
    EXPECT_EQ(f.search(ZR_SEARCH_RECTANGLE, square), f.pick(100, 100));
    const std::int32_t inverted[4] = {260, 210, 140, 130};
    EXPECT_EQ(f.search(ZR_SEARCH_RECTANGLE, inverted), (Ids{"B", "A"}));

    // The unfilled line is hit within one model unit of it.
    EXPECT_EQ(f.pick(200, 253), Ids{"L"});
    EXPECT_TRUE(f.pick(200, 256).empty());
    EXPECT_EQ(f.pick(310, 45), Ids{"T"});

    int result = 0;
    tk::markError();
    f.search(0, nullptr, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(tk::lastError(), 9999);
    tk::markError();
    f.search(4, nullptr, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(tk::lastError(), 9998);
    tk::markError();
    f.search(ZR_SEARCH_POINT, nullptr, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(tk::lastError(), 9998);

    ZRSearchCriteria bad{11, ZR_SEARCH_ALL, nullptr};
    std::uint32_t count = 5;
    ZRElementHandle* handles = reinterpret_cast<ZRElementHandle*>(0x1);
    tk::markError();
    EXPECT_EQ(ZRSearchElements(f.view, &bad, &count, &handles), -1);
    EXPECT_EQ(tk::lastError(), 9);

    // Nothing found: count 0, the pointer untouched.
    const std::int32_t empty[2] = {380, 280};
    ZRSearchCriteria at{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, const_cast<std::int32_t*>(empty)};
    EXPECT_EQ(ZRSearchElements(f.view, &at, &count, &handles), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(handles, reinterpret_cast<ZRElementHandle*>(0x1));
}

TEST(ViewService, AnElementFoundTwiceHasTwoReferences)
{
    tk::ViewFixture f(hitModel());
    f.paint();
    const std::int32_t point[2] = {120, 110};
    ZRSearchCriteria at{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, const_cast<std::int32_t*>(point)};
    std::uint32_t n1 = 0, n2 = 0;
    ZRElementHandle *h1 = nullptr, *h2 = nullptr;
    ASSERT_EQ(ZRSearchElements(f.view, &at, &n1, &h1), 0);
    ASSERT_EQ(ZRSearchElements(f.view, &at, &n2, &h2), 0);
    ASSERT_EQ(n1, 1u);
    ASSERT_EQ(n2, 1u);
    EXPECT_EQ(h1[0], h2[0]);
    const ZRElementHandleManager& elements = ZRGetModelLifecycleService()->Elements();
    EXPECT_EQ(elements.GetReferences(h1[0]), 2);
    const ZRElementHandle pair[2] = {0, h1[0]};
    EXPECT_EQ(ZRRemoveElementHandle(f.view, 2, pair), 0);
    EXPECT_EQ(elements.GetReferences(h1[0]), 1) << "0 is skipped, h released once";
    EXPECT_EQ(ZRRemoveElementHandle(f.view, 1, h2), 0);
    EXPECT_EQ(elements.GetReferences(h1[0]), 0);
    tk::markError();
    EXPECT_EQ(ZRRemoveElementHandle(f.view, 1, h2), 0);
    EXPECT_EQ(tk::lastError(), 9998) << "an unknown handle is recorded, the call still succeeds";
    ZRFreeMemory(h1);
    ZRFreeMemory(h2);
}

// The handles that searches give out name the model of their elements: those
// still held when the model goes are forgotten with it, those of another
// model stay.
TEST(ViewService, FoundHandlesGoWithTheirModel)
{
    tk::ViewFixture gone(hitModel()), kept(hitModel());
    gone.paint();
    kept.paint();
    const std::int32_t point[2] = {120, 110}, all[4] = {0, 0, 400, 300};
    const ZRElementHandleManager& elements = ZRGetModelLifecycleService()->Elements();
    const std::size_t before = elements.Count();
    struct Found {
        tk::ViewFixture& f;
        int kind;
        const std::int32_t* area;
        std::uint32_t count = 0;
        ZRElementHandle* handles = nullptr;
    } found[] = {{gone, ZR_SEARCH_POINT, point}, {gone, ZR_SEARCH_RECTANGLE, all}, {gone, ZR_SEARCH_ALL, nullptr},
                 {kept, ZR_SEARCH_POINT, point}};
    for (Found& s : found) {
        ZRSearchCriteria criteria{sizeof(ZRSearchCriteria), s.kind, const_cast<std::int32_t*>(s.area)};
        ASSERT_EQ(ZRSearchElements(s.f.view, &criteria, &s.count, &s.handles), 0);
        ASSERT_GT(s.count, 0u);
    }
    ASSERT_EQ(ZRRemoveViewService(gone.view), 0);
    gone.view = 0;
    ASSERT_EQ(ZRRemoveModelHandle(gone.model), 0);
    gone.model = 0;
    for (Found& s : found)
        for (std::uint32_t i = 0; i < s.count; ++i)
            EXPECT_EQ(ZRGetModelLifecycleService()->GetElement(s.handles[i]) != nullptr, &s.f == &kept)
                << "search " << (&s - found) << " handle " << i;
    EXPECT_EQ(elements.Count(), before + found[3].count);
    ZRRemoveElementHandle(kept.view, found[3].count, found[3].handles);
    EXPECT_EQ(elements.Count(), before);
    for (Found& s : found)
        ZRFreeMemory(s.handles);
}

// Hits at zoom levels and at viewports larger and smaller than the view box:
// every region is in model units, whatever the ratio.
TEST(ViewService, HitsAtEveryZoomAndRatio)
{
    struct Case {
        const char* what;
        float vw, vh, bw, bh;
        QSize client;
        float zoom;
    } cases[] = {
        {"natural", 400, 300, 400, 300, {400, 300}, 100},
        {"magnified 10 times", 400, 300, 400, 300, {400, 300}, 10},
        {"a quarter", 400, 300, 400, 300, {400, 300}, 400},
        {"ratio 2", 800, 600, 400, 300, {800, 600}, 100},
        {"ratio 2, magnified", 800, 600, 400, 300, {800, 600}, 25},
        {"ratio 0.5", 200, 150, 400, 300, {200, 150}, 100},
        {"stretched box", 400, 300, 400, 400, {640, 480}, 100},
    };
    struct Point {
        float x, y;
        Ids ids;
    } points[] = {
        {120, 110, {"A"}}, {180, 140, {"B", "A"}}, {240, 190, {"B"}}, {215, 105, {}},
        {200, 250, {"L"}}, {310, 46, {"T"}}, {25, 25, {}},
    };
    for (const Case& c : cases) {
        tk::ViewFixture f(hitModel(c.vw, c.vh, c.bw, c.bh), c.client);
        f.paint();
        ZRViewInfo z = zoomInfo(c.zoom);
        ASSERT_EQ(ZRSetViewInfo(f.view, &z), 0);
        // Centre the view on the middle of the parts.
        ZRViewInfo i = f.info();
        ZRViewInfo centred = visibleInfo(190 - i.visibleWidth / 2, 150 - i.visibleHeight / 2, i.visibleWidth,
                                         i.visibleHeight);
        ZRSetViewInfo(f.view, &centred);
        f.paint();
        i = f.info();
        for (const Point& p : points) {
            const float cx = (p.x - i.visibleX) * i.clientWidth / i.visibleWidth;
            const float cy = (p.y - i.visibleY) * i.clientHeight / i.visibleHeight;
            if (cx < 0 || cy < 0 || cx >= i.clientWidth || cy >= i.clientHeight)
                continue;
            EXPECT_EQ(f.pick(int(cx), int(cy)), p.ids) << c.what << " at " << p.x << "," << p.y;
        }
    }
}

// A damaged drawing: a view box 32 times as wide as high and a part whose
// outline, a triangle, runs far beyond it, slanted over some 25,000 rows of
// its region.
// The part is drawn and found where it lies, on both sides of its slanted
// edge.
TEST(ViewService, APartRunningFarOutOfAWideViewBoxIsFoundWhereItLies)
{
    tk::ViewFixture f(bvg::farOutlineDiagram());
    int result = -1;
    f.paint(&result);
    ASSERT_EQ(result, 0);
    const ZRViewInfo i = f.info();
    // The edge runs through y = -9000 + (x + 9000) * 25 / 31.
    struct Point {
        float x, y;
        Ids ids;
    } points[] = {
        {6400, 4800, {"FAR"}}, {3200, 2400, {"FAR"}}, {9600, 1600, {}}, {3200, 300, {}}, {12000, 9000, {"FAR"}},
    };
    for (const Point& p : points) {
        const float cx = (p.x - i.visibleX) * i.clientWidth / i.visibleWidth;
        const float cy = (p.y - i.visibleY) * i.clientHeight / i.visibleHeight;
        ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < i.clientWidth && cy < i.clientHeight) << p.x << "," << p.y;
        EXPECT_EQ(f.pick(int(cx), int(cy)), p.ids) << p.x << "," << p.y;
    }
}

// Paths reaching tens of thousands of units beyond the window are drawn
// clipped to it; what shows is what the same shapes show when they end just
// beyond the window: a fill with slanted edges, a dashed line (its pattern
// starting where it comes into view) and a wide closed outline whose first
// corner is in view.
TEST(ViewService, PathsReachingFarBeyondTheWindowShowTheSamePixels)
{
    const auto drawing = [](float far) {
        const float slope = 0.001f;
        bvg::Writer w;
        w.header(400, 300, 0, 0, 400, 300);
        w.layer(LayerKind::Normal, "F");
        w.path().style("fill:#d8d8d8;stroke:none");
        w.pathData('M', {50, 100}).pathData('L', {far, 100 + slope * (far - 50)});
        w.pathData('L', {far, 200 + slope * (far - 50)}).pathData('L', {50, 200}).pathData('Z');
        w.endData().endLayer();
        w.layer(LayerKind::Normal, "D");
        w.path().style("fill:none;stroke:#202020;stroke-width:1;stroke-dasharray:6,3");
        w.pathData('M', {-far, 40}).pathData('L', {far, 40}).endData();
        w.endLayer();
        w.layer(LayerKind::Normal, "O");
        w.path().style("fill:none;stroke:#0000c0;stroke-width:10");
        w.pathData('M', {100, 240}).pathData('L', {far, 240}).pathData('L', {far, 280}).pathData('L', {100, 280});
        w.pathData('Z').endData();
        w.endLayer();
        w.end();
        return w.data();
    };
    tk::ViewFixture near(drawing(900)), far(drawing(90000));
    const QImage expected = near.paint(), shown = far.paint();
    ASSERT_EQ(expected.size(), shown.size());
    int differing = 0, worst = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = expected.pixel(x, y), b = shown.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            differing += d > 0;
        }
    }
    EXPECT_LE(worst, 8) << differing << " pixels differ";
    EXPECT_NE(shown.pixel(200, 150), shown.pixel(20, 150)) << "the fill shows";
}

TEST(ViewService, SeveralViewsOfOneModel)
{
    tk::TempFile file(hitModel());
    ZRModelHandle model = ZRLoadBVGFile(file.local().c_str());
    QWidget w1, w2, w3;
    w1.resize(400, 300);
    w2.resize(200, 150);
    w3.resize(400, 300);
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    ZRViewServiceHandle v1 = ZRCreateViewService(&w1, model, &options);
    ZRViewServiceHandle v2 = ZRCreateViewService(&w2, model, &options);
    QImage image(400, 300, QImage::Format_RGB32);
    {
        QPainter p(&image);
        ZRUpdateView(v1, &p);
        ZRUpdateView(v2, &p);
    }
    auto pick = [&](ZRViewServiceHandle v, int x, int y) {
        const std::int32_t point[2] = {x, y};
        ZRSearchCriteria at{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, const_cast<std::int32_t*>(point)};
        std::uint32_t n = 0;
        ZRElementHandle* h = nullptr;
        ZRSearchElements(v, &at, &n, &h);
        std::string id = n ? tk::idOf(v, h[0]) : std::string();
        ZRRemoveElementHandle(v, n, h);
        ZRFreeMemory(n ? h : nullptr);
        return id;
    };
    EXPECT_EQ(pick(v1, 120, 110), "A");
    EXPECT_EQ(pick(v2, 60, 55), "A") << "the second view builds regions of its own";

    // A removed view takes its attributes with it.
    const ZRViewId id1 = ZRGetViewService(v1)->GetViewId();
    ZRBvgModel* bvg = ZRGetBvgModel(model);
    ASSERT_NE(bvg->GetOptionalAttribute(id1), nullptr);
    EXPECT_EQ(ZRRemoveViewService(v1), 0);
    EXPECT_EQ(bvg->GetOptionalAttribute(id1), nullptr);
    EXPECT_EQ(tk::layerAt(bvg, 0)->GetOptionalAttribute(id1), nullptr);
    EXPECT_EQ(tk::layerAt(bvg, 0)->GetChildren()[0]->GetOptionalAttribute(id1), nullptr);
    EXPECT_EQ(pick(v2, 60, 55), "A");

    // A view made later starts without regions and builds its own.
    ZRViewServiceHandle v3 = ZRCreateViewService(&w3, model, &options);
    EXPECT_TRUE(pick(v3, 120, 110).empty());
    {
        QPainter p(&image);
        ZRUpdateView(v3, &p);
    }
    EXPECT_EQ(pick(v3, 120, 110), "A");
    ZRRemoveViewService(v2);
    ZRRemoveViewService(v3);

    // A view whose model is gone fails instead of touching it.
    ZRViewServiceHandle orphan = ZRCreateViewService(&w1, model, &options);
    ZRRemoveModelHandle(model);
    tk::markError();
    {
        QPainter p(&image);
        EXPECT_EQ(ZRUpdateView(orphan, &p), -1);
    }
    EXPECT_EQ(tk::lastError(), 9998);
    EXPECT_EQ(ZRRemoveViewService(orphan), 0);
}

TEST(ElementAttributes, SetChecksAndOrder)
{
    tk::ViewFixture f(hitModel());
    f.paint();
    ZRBvgModel* model = ZRGetBvgModel(f.model);
    ZRBvgLayer* a = tk::layerAt(model, 0);
    ZRBvgLayer* b = tk::layerAt(model, 1);
    const ZRElementHandle handles[2] = {f.find("A"), f.find("B")};

    EXPECT_EQ(ZRSetElementAttributes(f.view, 0, nullptr, nullptr), 0);
    tk::markError();
    EXPECT_EQ(ZRSetElementAttributes(f.view, 2, handles, nullptr), -1);
    EXPECT_EQ(tk::lastError(), 9998);

    ZRDisplayAttributes display{};
    display.size = sizeof display;
    ZRElementAttributes attributes{};
    attributes.size = sizeof attributes;
    attributes.flags = ZR_ELEMENT_DISPLAY;
    attributes.display = &display;

    // The bit 0x4 selects, 0x8 highlights.
    display.flags = ZR_DISPLAY_SELECTED;
    display.selected = 1;
    display.highlighted = 0;
    EXPECT_EQ(ZRSetElementAttributes(f.view, 1, handles, &attributes), 0);
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(a->IsHighlighted(), 0);
    display.flags = ZR_DISPLAY_HIGHLIGHTED;
    display.highlighted = 1;
    EXPECT_EQ(ZRSetElementAttributes(f.view, 1, handles, &attributes), 0);
    EXPECT_EQ(a->IsHighlighted(), 1);

    // 2 changes nothing; -1 is refused before the later groups and layers.
    display.flags = ZR_DISPLAY_SELECTED;
    display.selected = 2;
    EXPECT_EQ(ZRSetElementAttributes(f.view, 2, handles, &attributes), 0);
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(b->IsSelected(), 0);
    display.flags = ZR_DISPLAY_SELECTED | ZR_DISPLAY_HIGHLIGHTED | ZR_DISPLAY_LINE_COLOR;
    display.selected = -1;
    display.highlighted = 0;
    display.lineColor = {1, 0x123456};
    tk::markError();
    EXPECT_EQ(ZRSetElementAttributes(f.view, 2, handles, &attributes), -1);
    EXPECT_EQ(tk::lastError(), 9999);
    EXPECT_EQ(a->IsHighlighted(), 1);
    EXPECT_EQ(a->GetTempAttributes().lineColor.set, 0);
    EXPECT_EQ(b->GetTempAttributes().lineColor.set, 0);

    // The layers before a failing handle keep their changes.
    display.flags = ZR_DISPLAY_FILL_COLOR;
    display.fillColor = {1, 0x00FF00};
    const ZRElementHandle withUnknown[2] = {handles[1], 987654};
    tk::markError();
    EXPECT_EQ(ZRSetElementAttributes(f.view, 2, withUnknown, &attributes), -1);
    EXPECT_EQ(tk::lastError(), 9998);
    EXPECT_EQ(b->GetTempAttributes().fillColor.set, 1);

    ZRElementAttributes wrong = attributes;
    wrong.size = sizeof wrong - 1;
    tk::markError();
    EXPECT_EQ(ZRSetElementAttributes(f.view, 1, handles, &wrong), -1);
    EXPECT_EQ(tk::lastError(), 9);
    ZRDisplayAttributes shortDisplay = display;
    shortDisplay.size = sizeof shortDisplay - 1;
    wrong = attributes;
    wrong.display = &shortDisplay;
    tk::markError();
    EXPECT_EQ(ZRSetElementAttributes(f.view, 1, handles, &wrong), -1);
    EXPECT_EQ(tk::lastError(), 9);

    // Without the display group nothing changes.
    attributes.flags = ZR_ELEMENT_KIND;
    display.flags = ZR_DISPLAY_SELECTED;
    display.selected = 0;
    EXPECT_EQ(ZRSetElementAttributes(f.view, 1, handles, &attributes), 0);
    EXPECT_EQ(a->IsSelected(), 1);

    // A layer that is not selectable is left as it is, without error.
    ZRBvgLayer* normal = tk::layerAt(model, 4);
    ZRElementHandle n = ZRGetModelLifecycleService()->RegisterElement(normal);
    attributes.flags = ZR_ELEMENT_DISPLAY;
    display.flags = ZR_DISPLAY_SELECTED | ZR_DISPLAY_TEXT_COLOR;
    display.selected = 1;
    display.textColor = {1, 0xFF};
    EXPECT_EQ(ZRSetElementAttributes(f.view, 1, &n, &attributes), 0);
    EXPECT_EQ(normal->GetTempAttributes().textColor.set, 0);
    ZRRemoveElementHandle(f.view, 1, &n);
    ZRRemoveElementHandle(f.view, 2, handles);
}

TEST(ElementAttributes, GetGroupsBoundsAndChecks)
{
    tk::ViewFixture f(hitModel());
    f.paint();
    const ZRElementHandle a = f.find("A");
    const ZRElementHandle t = f.find("T");
    ASSERT_EQ(f.mark("A", ZR_DISPLAY_SELECTED, 1), 0);

    ZRDisplayAttributes display{};
    display.size = sizeof display;
    display.flags = 0x3FF;
    ZRElementAttributes attributes{};
    attributes.size = sizeof attributes;
    attributes.flags = 0xF;
    attributes.reserved = 99;
    attributes.display = &display;
    ASSERT_EQ(ZRGetElementAttributes(f.view, a, &attributes), 0);
    EXPECT_EQ(attributes.reserved, 0);
    EXPECT_EQ(attributes.hasChildren, 1);
    EXPECT_EQ(attributes.kind, 2);
    ASSERT_NE(display.id, nullptr);
    EXPECT_STREQ(display.id, "A");
    ZRFreeMemory(display.id);
    EXPECT_EQ(display.selectable, 1);
    EXPECT_EQ(display.selected, 1);
    EXPECT_EQ(display.highlighted, 0);
    // The box of A's region (100, 100)-(200, 150), widened by 3 and 4.
    EXPECT_EQ(display.boundsLeft, 97);
    EXPECT_EQ(display.boundsTop, 97);
    EXPECT_EQ(display.boundsRight, 204);
    EXPECT_EQ(display.boundsBottom, 154);

    attributes.flags = ZR_ELEMENT_KIND;
    ASSERT_EQ(ZRGetElementAttributes(f.view, t, &attributes), 0);
    EXPECT_EQ(attributes.kind, 1);

    // A view handle that names nothing: bounds 0, code 5, success.
    attributes.flags = ZR_ELEMENT_DISPLAY;
    display.flags = ZR_DISPLAY_BOUNDS;
    tk::markError();
    EXPECT_EQ(ZRGetElementAttributes(f.view + 5555, a, &attributes), 0);
    EXPECT_EQ(tk::lastError(), 5);
    EXPECT_EQ(display.boundsRight, 0);

    // A short display record: the outer groups are written, then 9.
    ZRDisplayAttributes shortDisplay{};
    shortDisplay.size = sizeof shortDisplay - 1;
    attributes.flags = 0xF;
    attributes.reserved = 5;
    attributes.hasChildren = 5;
    attributes.kind = 5;
    attributes.display = &shortDisplay;
    tk::markError();
    EXPECT_EQ(ZRGetElementAttributes(f.view, a, &attributes), -1);
    EXPECT_EQ(tk::lastError(), 9);
    EXPECT_EQ(attributes.reserved, 0);
    EXPECT_EQ(attributes.hasChildren, 1);
    EXPECT_EQ(attributes.kind, 2);

    attributes.size = 0;
    tk::markError();
    EXPECT_EQ(ZRGetElementAttributes(f.view, a, &attributes), -1);
    EXPECT_EQ(tk::lastError(), 9);
    attributes.size = sizeof attributes;
    tk::markError();
    EXPECT_EQ(ZRGetElementAttributes(f.view, 424242, &attributes), -1);
    EXPECT_EQ(tk::lastError(), 10);

    // Only the two searchable kinds answer.
    ZRBvgLayer* normal = tk::layerAt(ZRGetBvgModel(f.model), 4);
    ZRElementHandle n = ZRGetModelLifecycleService()->RegisterElement(normal);
    tk::markError();
    EXPECT_EQ(ZRGetElementAttributes(f.view, n, &attributes), -1);
    EXPECT_EQ(tk::lastError(), 9998);
    const ZRElementHandle all[3] = {a, t, n};
    ZRRemoveElementHandle(f.view, 3, all);
}

TEST(ViewService, PrintBitmapIsTheViewportWhateverTheView)
{
    bvg::Writer w;
    w.header(400, 300, 0, 0, 400, 300);
    w.layer(LayerKind::SelectablePath, "A");
    tk::rectPath(w, 100, 100, 100, 50, "fill:#ff0000;stroke:none");
    w.endLayer();
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(QColor(0, 128, 0));
    w.image(300, 200, 40, 40, bvg::encodePng(dot));
    w.end();
    tk::ViewFixture f(w.data(), QSize(123, 77));

    // Before any paint too: the images are laid out for the print.
    QImage bitmap;
    ASSERT_EQ(ZRCreateBitmapImageForPrinting(f.view, nullptr, &bitmap), 0);
    EXPECT_EQ(bitmap.size(), QSize(400, 300));
    EXPECT_EQ(tk::rgbAt(bitmap, 150, 120), 0xFF0000u);
    EXPECT_EQ(tk::rgbAt(bitmap, 320, 220), 0x008000u);
    EXPECT_EQ(tk::rgbAt(bitmap, 20, 20), 0xFFFFFFu);

    f.paint();
    ZRViewInfo z = zoomInfo(30);
    ZRSetViewInfo(f.view, &z);
    QImage again;
    ASSERT_EQ(ZRCreateBitmapImageForPrinting(f.view, nullptr, &again), 0);
    EXPECT_EQ(again, bitmap);
    tk::markError();
    EXPECT_EQ(ZRCreateBitmapImageForPrinting(f.view, nullptr, nullptr), -1);
    EXPECT_EQ(tk::lastError(), 9);
}

// After a selection only the changed area is invalidated, and the paint
// that follows draws into the window within it.
TEST(ViewService, SelectionRepaintsOnlyTheChangedArea)
{
    Screen screen;
    tk::ViewFixture f(hitModel(), QSize(400, 300), nullptr, &screen);
    screen.view = f.view;
    screen.show();
    screen.repaint();
    QCoreApplication::processEvents();
    const QImage before = screen.shown.copy();
    ASSERT_EQ(tk::rgbAt(before, 220, 180), 0x0000FFu);

    // Nothing changed: a margin-sized square at the model's origin.
    ASSERT_EQ(ZRInvalidateChangedArea(f.view), 0);
    const int paints = screen.paints;
    QCoreApplication::processEvents();
    ASSERT_GT(screen.paints, paints);
    EXPECT_EQ(screen.lastRegion.boundingRect(), QRect(0, 0, 10, 10));
    EXPECT_EQ(screen.shown, before);

    ASSERT_EQ(f.mark("B", ZR_DISPLAY_SELECTED, 1), 0);
    ASSERT_EQ(ZRInvalidateChangedArea(f.view), 0);
    QCoreApplication::processEvents();
    // B's region (150, 120)-(250, 200) widened by 5 on the left and top and
    // by 10 on the right and bottom.
    const QRect area(145, 115, 115, 95);
    EXPECT_EQ(screen.lastRegion.boundingRect(), area);
    const QImage after = screen.shown.copy();
    const QImage full = f.paint();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (area.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), full.pixel(x, y)) << x << "," << y;
                changed += after.pixel(x, y) != before.pixel(x, y);
            } else {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(changed, 5000);
    EXPECT_EQ(tk::rgbAt(after, 220, 180), 0xFFFF00u) << "selected paths fill in yellow";
    screen.hide();
}

TEST(ViewService, AfterTerminateTheModelsStillShow)
{
    tk::TempFile file(hitModel());
    ZRModelHandle model = ZRLoadBVGFile(file.local().c_str());
    ASSERT_EQ(ZRTerminate(), 0);
    {
        QWidget window;
        window.resize(400, 300);
        ZRViewServiceOptions options{};
        options.size = sizeof options;
        ZRViewServiceHandle view = ZRCreateViewService(&window, model, &options);
        ASSERT_NE(view, 0);
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        EXPECT_EQ(ZRUpdateView(view, &painter), 0);
        painter.end();
        const std::int32_t point[2] = {120, 110};
        ZRSearchCriteria at{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, const_cast<std::int32_t*>(point)};
        std::uint32_t n = 0;
        ZRElementHandle* h = nullptr;
        EXPECT_EQ(ZRSearchElements(view, &at, &n, &h), 0);
        ASSERT_EQ(n, 1u);
        EXPECT_EQ(tk::idOf(view, h[0]), "A");
        ZRRemoveElementHandle(view, n, h);
        ZRFreeMemory(h);
        EXPECT_EQ(ZRRemoveViewService(view), 0);
    }
    EXPECT_EQ(ZRRemoveModelHandle(model), 0);
    EXPECT_EQ(ZRInitialize(), 0);
}

TEST(BvgRenderTool, RendersPicksAndPrints)
{
    tk::TempFile file(hitModel());
    QTemporaryDir out;
    const QString program = QStringLiteral(KALDOR_PROGRAM_DIR "/bvgrender");
    QProcess run;
    run.start(program, {file.path(), out.filePath("view.png"), "--size", "200x150", "--zoom", "50", "--select", "B",
                        "--pick", "110,80", "--print", out.filePath("print.png")});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // At zoom 50 in 200 x 150 the window shows (100, 75)-(300, 225) at one
    // pixel per model unit: (110, 80) is the model point (210, 155), in B only.
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), "B\n");
    const QImage view(out.filePath("view.png"));
    ASSERT_EQ(view.size(), QSize(200, 150));
    EXPECT_EQ(tk::rgbAt(view, 110, 80), 0xFFFF00u) << "B is selected";
    EXPECT_EQ(tk::rgbAt(view, 20, 30), 0xFF0000u) << "A at (120, 105)";
    EXPECT_EQ(QImage(out.filePath("print.png")).size(), QSize(400, 300));

    struct Case {
        QStringList args;
        int code;
        QString out;
    } cases[] = {
        {{"/nonexistent.bvg", out.filePath("x.png")}, 1, "error 3\n"},
        {{file.path(), out.filePath("x.png"), "--zoom", "0"}, 1, "error 7\n"},
        {{file.path(), out.filePath("x.png"), "--zoom", "50", "--visible", "0,0,10,10"}, 1, "error 9\n"},
        {{file.path(), out.filePath("x.png"), "--fit", "2"}, 2, ""},
        {{file.path(), out.filePath("x.png"), "--size", "0x10"}, 2, ""},
        {{file.path()}, 2, ""},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.start(program, c.args);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), c.out) << c.args.join(' ').toStdString();
    }
}

namespace {

// Parts whose regions are far from their boxes: a thin diagonal line (its
// box is the sheet), a fill inside a wide stroke, a sharp unfilled turn, a
// curve, a text, a text's child path, a text and a part beside the view box
// (the part's stroke reaching into it) and a part far outside it.
QByteArray regionsModel()
{
    bvg::Writer w;
    w.header(400, 300, 0, 0, 400, 300);
    w.layer(LayerKind::SelectablePath, "D");
    w.path().style("fill:none;stroke:#000000;stroke-width:1").pathData('M', {10, 10}).pathData('L', {390, 290});
    w.endData().endLayer();
    w.layer(LayerKind::SelectablePath, "W");
    w.path().style("fill:#00ff00;stroke:#0000ff;stroke-width:40").pathData('M', {200, 50}).pathData('h', {60});
    w.pathData('v', {40}).pathData('h', {-60}).pathData('Z').endData();
    w.endLayer();
    w.layer(LayerKind::SelectablePath, "V");
    w.path().style("fill:none;stroke:#aa00aa;stroke-width:8").pathData('M', {20, 200}).pathData('L', {150, 220, 20, 230});
    w.endData().endLayer();
    w.layer(LayerKind::SelectablePath, "C");
    w.path().style("fill:none;stroke:#008080;stroke-width:3").pathData('M', {300, 120});
    w.pathData('C', {390, 120, 390, 220, 300, 220}).endData();
    w.endLayer();
    w.layer(LayerKind::SelectableText, "T", {"TC"});
    w.text().style("fill:#000000;font-size:12pt").textAt("ITEM 4711", 60, 120).endData();
    w.endLayer();
    w.layer(LayerKind::ChildSelectablePath, "TC");
    tk::rectPath(w, 60, 126, 80, 6, "fill:#ffff00;stroke:#000000");
    w.endLayer();
    w.layer(LayerKind::SelectableText, "S");
    w.text().style("fill:#000000;font-size:10pt").textAt("SIDE", 404, 60).endData();
    w.endLayer();
    w.layer(LayerKind::SelectablePath, "O");   // beside the box, its stroke reaching in
    tk::rectPath(w, 410, 140, 20, 20, "fill:#ff8000;stroke:#804000;stroke-width:60");
    w.endLayer();
    w.layer(LayerKind::SelectablePath, "FAR");
    tk::rectPath(w, 900, 700, 50, 50, "fill:#ff00ff");
    w.endLayer();
    w.end();
    return w.data();
}

// What a view answers at its current visible area: the picks over a grid
// of the window and the bounds of every part.
struct Answers {
    std::vector<Ids> picks;
    std::vector<std::vector<int>> bounds;
    bool operator==(const Answers& o) const { return picks == o.picks && bounds == o.bounds; }
};

Answers answers(tk::ViewFixture& f)
{
    Answers a;
    for (int y = 1; y < 300; y += 6)
        for (int x = 2; x < 400; x += 6)
            a.picks.push_back(f.pick(x, y));
    for (const char* id : {"D", "W", "V", "C", "T", "S", "FAR"}) {
        const ZRElementHandle h = f.find(id);
        ZRDisplayAttributes d;
        tk::readDisplay(f.view, h, ZR_DISPLAY_BOUNDS, d);
        a.bounds.push_back({d.boundsLeft, d.boundsTop, d.boundsRight, d.boundsBottom});
        ZRRemoveElementHandle(f.view, 1, &h);
    }
    return a;
}

// The same through another view of the fixture's model.
Answers answers(tk::ViewFixture& f, ZRViewServiceHandle other)
{
    std::swap(f.view, other);
    Answers a = answers(f);
    std::swap(f.view, other);
    return a;
}

void show(tk::ViewFixture& f, float x, float y, float w, float h)
{
    ZRViewInfo v = visibleInfo(x, y, w, h);
    ASSERT_EQ(ZRSetViewInfo(f.view, &v), 0);
}

void setWeight(tk::ViewFixture& f, const char* id, std::int32_t weight)
{
    const ZRElementHandle h = f.find(id);
    ZRDisplayAttributes d{};
    d.size = sizeof d;
    d.flags = ZR_DISPLAY_FONT_WEIGHT;
    d.fontWeight = ZRAttributePair{1, std::uint32_t(weight)};
    ZRElementAttributes e{};
    e.size = sizeof e;
    e.flags = ZR_ELEMENT_DISPLAY;
    e.display = &d;
    ASSERT_EQ(ZRSetElementAttributes(f.view, 1, &h, &e), 0);
    ZRRemoveElementHandle(f.view, 1, &h);
}

} // namespace

// A part's region is made when a paint draws it, when a search or a bound
// needs it, or from a box known to hold it; whichever way, the answers are
// those of a view that showed the final area at once. The views before it
// hide the parts' origins, cut parts in two and leave parts out.
TEST(ViewService, RegionsAnswerTheSameHoweverTheyWereMade)
{
    struct Area {
        float x, y, w, h;
    };
    struct Path {
        std::vector<Area> areas;
        bool search;       // a search on the way after each paint
        bool paintFinal;   // else the final area is searched before it is painted
    };
    const std::vector<Path> paths = {
        {{{0, 0, 400, 300}, {300, 200, 40, 30}, {-200, -150, 1600, 1200}, {150, 100, 100, 75}}, false, true},
        {{{380, 280, 20, 15}, {1000, 1000, 40, 30}, {60, 110, 40, 30}, {0, 0, 400, 300}}, true, true},
        {{{195, 45, 8, 6}, {0, 150, 200, 150}, {-600, -400, 200, 150}, {300, 100, 100, 75}}, false, false},
        {{{330, 250, 40, 30}}, false, false},   // most parts drawn only in the first, fitted view
    };
    const Area final{60, 15, 360, 270};   // 10 pixels for 9 units
    const auto toWindow = [&](float x, float y) { return QPoint(int((x - final.x) * 10 / 9), int((y - final.y) * 10 / 9)); };
    tk::ViewFixture once(regionsModel());
    once.paint();
    show(once, final.x, final.y, final.w, final.h);
    once.paint();
    const Answers expected = answers(once);
    ASSERT_EQ(expected.picks.size(), 67u * 50u);
    // The line is found on it, not elsewhere in its box.
    const QPoint onLine = toWindow(200, 150), inBox = toWindow(300, 60);
    EXPECT_EQ(once.pick(onLine.x(), onLine.y()), Ids{"D"});
    EXPECT_TRUE(once.pick(inBox.x(), inBox.y()).empty());
    const QPoint side = toWindow(410, 57);
    EXPECT_EQ(once.pick(side.x(), side.y()), Ids{"S"});

    for (std::size_t k = 0; k < paths.size(); ++k) {
        tk::ViewFixture f(regionsModel());
        f.paint();
        for (const Area& a : paths[k].areas) {
            show(f, a.x, a.y, a.w, a.h);
            f.paint();
            if (paths[k].search)
                f.pick(200, 150);
        }
        show(f, final.x, final.y, final.w, final.h);
        if (paths[k].paintFinal)
            f.paint();
        EXPECT_TRUE(answers(f) == expected) << "path " << k;
    }

    // Bolder texts are wider. Their regions stay as they were until the
    // next paint renews the regions, in views whose regions were made each
    // way.
    tk::ViewFixture bold(regionsModel());
    bold.paint();
    show(bold, final.x, final.y, final.w, final.h);
    setWeight(bold, "T", 900);
    setWeight(bold, "S", 900);
    bold.paint();
    const Answers bolder = answers(bold);
    ASSERT_FALSE(bolder == expected) << "the weight must show in the answers";
    for (std::size_t k = 0; k < paths.size(); ++k) {
        tk::ViewFixture f(regionsModel());
        f.paint();
        for (const Area& a : paths[k].areas) {
            show(f, a.x, a.y, a.w, a.h);
            f.paint();
        }
        show(f, final.x, final.y, final.w, final.h);
        if (paths[k].paintFinal)
            f.paint();
        setWeight(f, "T", 900);
        setWeight(f, "S", 900);
        EXPECT_TRUE(answers(f) == expected) << "path " << k << ", before the repaint";
        f.paint();
        EXPECT_TRUE(answers(f) == bolder) << "path " << k << ", after it";
    }

    // A second view of the model keeps its regions till its own paint, also
    // when the first view's paint has taken the new weight meanwhile.
    tk::ViewFixture f(regionsModel());
    QWidget window;
    window.resize(400, 300);
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    const ZRViewServiceHandle second = ZRCreateViewService(&window, f.model, &options);
    QImage image(400, 300, QImage::Format_RGB32);
    const auto paintSecond = [&] {
        QPainter painter(&image);
        ZRUpdateView(second, &painter);
    };
    paintSecond();
    ZRViewInfo v = visibleInfo(final.x, final.y, final.w, final.h);
    ASSERT_EQ(ZRSetViewInfo(second, &v), 0);
    f.paint();
    show(f, final.x, final.y, final.w, final.h);
    f.paint();
    setWeight(f, "T", 900);
    setWeight(f, "S", 900);
    f.paint();
    EXPECT_TRUE(answers(f) == bolder);
    EXPECT_TRUE(answers(f, second) == expected) << "before its paint";
    paintSecond();
    EXPECT_TRUE(answers(f, second) == bolder) << "after it";
    ZRRemoveViewService(second);
}

// Parts left out of a paint by a box known to hold them, or drawn before
// their regions are made, leave the pixels of a view whose regions were all
// made by a search before it painted the area: small areas inside a wide
// stroke (one beside the fill that is the part's region), at the ends and
// in the middle of the diagonal line and beside the view box, reached after
// other areas and after a weight change that has the regions made afresh.
TEST(ViewService, PartsLeftOutByTheirBoxesLeaveThePixels)
{
    struct Area {
        float x, y, w, h;
    };
    const Area areas[] = {
        {195, 45, 8, 6}, {183, 35, 8, 6}, {380, 280, 20, 15}, {100, 66, 24, 18}, {398, 40, 40, 30},
        {300, 150, 60, 45}, {-20, -15, 40, 30}, {0, 0, 400, 300}, {-400, -300, 1200, 900},
    };
    const std::int32_t everywhere[4] = {-100000, -100000, 100000, 100000};
    for (const Area& a : areas) {
        tk::ViewFixture searched(regionsModel());
        searched.paint();
        EXPECT_EQ(searched.search(ZR_SEARCH_RECTANGLE, everywhere), (Ids{"O", "S", "T", "C", "V", "W", "D"}));
        show(searched, a.x, a.y, a.w, a.h);
        const QImage expected = searched.paint();
        for (const Area& before : areas) {
            tk::ViewFixture f(regionsModel());
            f.paint();
            show(f, before.x, before.y, before.w, before.h);
            f.paint();
            show(f, a.x, a.y, a.w, a.h);
            EXPECT_EQ(f.paint(), expected) << "at " << a.x << "," << a.y << " after " << before.x << "," << before.y;
        }
        tk::ViewFixture f(regionsModel());
        f.paint();
        show(f, a.x, a.y, a.w, a.h);
        f.paint();
        setWeight(f, "D", 700);   // no text: the same pixels, the regions made afresh
        EXPECT_EQ(f.paint(), expected) << "at " << a.x << "," << a.y << " after a weight change";
    }
}
