// Rendering: colours of selection, highlight and overrides, pens and dashes,
// texts, images, culling and font heights; and golden images of the
// demonstration diagrams.
#include "BvgDemo.h"
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgRenderer.h"
#include "bvg/ZRBvgStyle.h"
#include "framework/ZRGdi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <random>

using bvg::LayerKind;

namespace {

// One selectable layer "P" holding whatever draw writes, in a 400 x 300
// illustration.
QByteArray oneLayer(const std::function<void(bvg::Writer&)>& draw, LayerKind kind = LayerKind::SelectablePath)
{
    bvg::Writer w = tk::header();
    w.layer(kind, "P");
    draw(w);
    w.endLayer().end();
    return w.data();
}

QByteArray rectangle(const QByteArray& style)
{
    return oneLayer([&](bvg::Writer& w) { tk::rectPath(w, 100, 100, 100, 50, style); });
}

QByteArray textLayer(const QByteArray& style = "fill:#000000;font-size:20pt")
{
    return oneLayer([&](bvg::Writer& w) { w.text().style(style).textAt("MMMM", 100, 100).endData(); },
                    LayerKind::SelectableText);
}

int setPair(tk::ViewFixture& f, std::uint32_t bit, std::uint32_t value, std::int32_t set = 1)
{
    ZRElementHandle h = f.find("P");
    ZRDisplayAttributes d{};
    d.size = sizeof d;
    d.flags = bit;
    ZRAttributePair pair{set, value};
    d.textColor = d.textBackgroundColor = d.fontWeight = d.lineColor = d.fillColor = pair;
    ZRElementAttributes a{};
    a.size = sizeof a;
    a.flags = ZR_ELEMENT_DISPLAY;
    a.display = &d;
    int r = ZRSetElementAttributes(f.view, 1, &h, &a);
    ZRRemoveElementHandle(f.view, 1, &h);
    return r;
}

// Pixels of a colour within a rectangle.
int count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& accept)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += accept(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool dark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }

// The renderer on its own: the model's regions laid out, then drawn into a
// black picture with the mapping of the natural size.
QImage drawDirect(ZRBvgModel& model, const QRegion& visible, bool cull)
{
    ZRViewLook look;
    look.view = ZRNewViewId();
    ZRRenderTarget layout;
    ZRDrawDisplayList(model, look, ZRRenderMode::HitRegion, layout);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    ZRMapping mapping;
    ZRMakeMapping(0, 0, 400, 300, 400, 300, mapping, "test", __LINE__);
    mapping.apply(&painter);
    ZRRenderTarget target;
    target.painter = &painter;
    target.clientLogical = QRect(0, 0, 4000, 3000);
    target.cull = cull;
    target.visible = visible;
    ZRDrawDisplayList(model, look, ZRRenderMode::Drawing, target);
    painter.end();
    ZRRemoveViewAttributes(&model, look.view);
    return image;
}

} // namespace

TEST(BvgRender, StrokeAndFill)
{
    struct Case {
        const char* what;
        QByteArray style;
        int select;                 // 1: the layer is selected
        std::uint32_t pairBit;      // an override, 0 for none
        std::uint32_t pairValue;
        unsigned edge, inside;      // 0xRRGGBB at (100, 125) and (150, 125)
    } cases[] = {
        {"stroke only", "fill:none;stroke:#000000;stroke-width:4", 0, 0, 0, 0x000000, 0xFFFFFF},
        {"stroke only, selected", "fill:none;stroke:#000000;stroke-width:4", 1, 0, 0, 0xFFFF00, 0xFFFFFF},
        {"fill only, selected", "fill:#ff0000;stroke:none;stroke-width:4", 1, 0, 0, 0xFFFF00, 0xFFFF00},
        {"fill colour set", "fill:#ff0000;stroke:none;stroke-width:6", 0, ZR_DISPLAY_FILL_COLOR, 0x00FF00, 0xFFFFFF,
         0x00FF00},
        {"line colour set", "fill:#0000ff;stroke:#000000;stroke-width:4", 0, ZR_DISPLAY_LINE_COLOR, 0x0000FF,
         0xFF0000, 0x0000FF},
        {"fill and stroke", "fill:rgb(0,0,255);stroke:#00ff00;stroke-width:4", 0, 0, 0, 0x00FF00, 0x0000FF},
    };
    for (const Case& c : cases) {
        tk::ViewFixture f(rectangle(c.style));
        if (c.select)
            f.mark("P", ZR_DISPLAY_SELECTED, 1);
        if (c.pairBit)
            setPair(f, c.pairBit, c.pairValue);
        QImage image = f.paint();
        EXPECT_EQ(tk::rgbAt(image, 100, 125), c.edge) << c.what;
        EXPECT_EQ(tk::rgbAt(image, 150, 125), c.inside) << c.what;
        EXPECT_EQ(tk::rgbAt(image, 50, 50), 0xFFFFFFu) << c.what;
    }
}

TEST(BvgRender, PensWidthsAndDashes)
{
    // A stroke width of 0 still draws: the pen is one logical unit wide.
    tk::ViewFixture thin(oneLayer([](bvg::Writer& w) {
        w.path().style("fill:none;stroke:#000000;stroke-width:0").pathData('M', {0, 100.5f}).pathData('L', {400, 100.5f});
        w.endData();
    }));
    QImage image = thin.paint();
    EXPECT_TRUE(dark(image.pixel(200, 100)));

    // Three dash lengths are taken twice: 10 on, 5 off, 5 on, 10 off, 5 on, 5 off.
    tk::ViewFixture dashed(oneLayer([](bvg::Writer& w) {
        w.path().style("fill:none;stroke:#000000;stroke-width:2;stroke-dasharray:10,5,5");
        w.pathData('M', {0, 150}).pathData('L', {400, 150}).endData();
    }));
    image = dashed.paint();
    const struct {
        int x;
        bool on;
    } samples[] = {{5, true}, {12, false}, {17, true}, {25, false}, {32, true}, {37, false}, {45, true}, {52, false}};
    for (const auto& s : samples)
        EXPECT_EQ(dark(image.pixel(s.x, 150)), s.on) << s.x;

    // A relative move at the start of a path is relative to (0, 0), not to
    // where the path before it ended.
    tk::ViewFixture relative(oneLayer([](bvg::Writer& w) {
        w.path().style("fill:none;stroke:#000000").pathData('M', {300, 280}).pathData('L', {350, 280}).endData();
        w.path().style("fill:#ff0000;stroke:none").pathData('m', {10, 10}).pathData('h', {20}).pathData('v', {20});
        w.pathData('h', {-20}).pathData('z').endData();
    }));
    image = relative.paint();
    EXPECT_EQ(tk::rgbAt(image, 20, 20), 0xFF0000u);
}

TEST(BvgRender, TextColoursAndBackground)
{
    struct Case {
        const char* what;
        int selected, highlighted;
        std::uint32_t pairBit, pairValue;
        unsigned background;    // 0xRRGGBB in the text cell away from the glyphs
        unsigned ink;           // the glyphs' colour
    } cases[] = {
        {"plain", 0, 0, 0, 0, 0xFFFFFF, 0x000000},
        {"selected", 1, 0, 0, 0, 0xFFFF00, 0x000000},
        {"highlighted", 0, 1, 0, 0, 0x000000, 0xFFFFFF},
        {"selected and highlighted", 1, 1, 0, 0, 0xFFFF00, 0x000000},
        {"background set", 0, 0, ZR_DISPLAY_TEXT_BACKGROUND_COLOR, 0x0000FF, 0xFF0000, 0x000000},
        {"text colour set", 0, 0, ZR_DISPLAY_TEXT_COLOR, 0xFF0000, 0xFFFFFF, 0x0000FF},
    };
    for (const Case& c : cases) {
        tk::ViewFixture f(textLayer());
        if (c.selected)
            f.mark("P", ZR_DISPLAY_SELECTED, 1);
        if (c.highlighted)
            f.mark("P", ZR_DISPLAY_HIGHLIGHTED, 1);
        if (c.pairBit)
            setPair(f, c.pairBit, c.pairValue);
        QImage image = f.paint();
        // The cell of a 20 pt text: about 27 px high above and below the baseline at 100.
        EXPECT_EQ(tk::rgbAt(image, 101, 100 - 22), c.background) << c.what;
        EXPECT_EQ(tk::rgbAt(image, 90, 100 - 22), 0xFFFFFFu) << c.what << ": nothing left of the cell";
        const QRgb ink = QRgb(c.ink) | 0xFF000000u;
        EXPECT_GT(count(image, QRect(100, 70, 120, 35), [&](QRgb p) { return (p | 0xFF000000u) == ink; }), 100)
            << c.what;
    }
}

TEST(BvgRender, FontWeightAndRuns)
{
    auto ink = [](const QImage& image) { return count(image, image.rect(), dark); };
    tk::ViewFixture normal(textLayer());
    const int plain = ink(normal.paint());
    tk::ViewFixture bold(textLayer());
    setPair(bold, ZR_DISPLAY_FONT_WEIGHT, 700);
    EXPECT_GT(ink(bold.paint()), plain * 11 / 10);
    tk::ViewFixture unset(textLayer());
    setPair(unset, ZR_DISPLAY_FONT_WEIGHT, 700, 0);
    EXPECT_EQ(ink(unset.paint()), plain) << "a pair with set 0 leaves the profile's weight";

    // A run without a coordinate goes on where the one before ended.
    tk::ViewFixture whole(oneLayer([](bvg::Writer& w) { w.text().textAt("ABCD", 50, 100).endData(); }));
    tk::ViewFixture split(oneLayer([](bvg::Writer& w) { w.text().textAt("AB", 50, 100).textHere("CD").endData(); }));
    const QImage a = whole.paint(), b = split.paint();
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60;
    EXPECT_LT(different, 20);
    EXPECT_GT(ink(b), 50);
    // Shift-JIS texts are drawn as text.
    tk::ViewFixture japanese(oneLayer([](bvg::Writer& w) {
        w.text().style("font-size:20pt").textAt(QString::fromUtf8("部品"), 50, 100).endData();
    }));
    EXPECT_GT(ink(japanese.paint()), 100);
}

// Texts keep their glyphs between paints; a text with a control character
// is laid out by the painter each time. Both give the same pixels, at the
// drawing's scale and zoomed, on the first paint and on later ones.
TEST(BvgRender, KeptGlyphsDrawAsTheTextDrawnAfresh)
{
    const auto drawing = [](const QString& text) {
        return oneLayer([&](bvg::Writer& w) {
            w.text().style("font-size:14pt").textAt(text, 40, 80).endData();
            w.text().style("font-size:7pt").textAt(text, 40, 160).endData();
        });
    };
    const QString text = QString::fromUtf8("1100154G00 部品 ｶﾞｽｹｯﾄ");
    for (const float zoom : {0.0f, 37.0f, 180.0f}) {
        tk::ViewFixture kept(drawing(text));
        tk::ViewFixture afresh(drawing(text + QLatin1Char('\t')));
        for (tk::ViewFixture* f : {&kept, &afresh}) {
            if (zoom > 0) {
                ZRViewInfo z{};
                z.size = sizeof z;
                z.flags = ZR_VIEWINFO_ZOOM;
                z.zoom = zoom;
                ASSERT_EQ(ZRSetViewInfo(f->view, &z), 0);
            }
        }
        const QImage first = kept.paint();
        EXPECT_GT(count(first, first.rect(), dark), 100) << zoom;
        EXPECT_EQ(first, afresh.paint()) << "zoom " << zoom;
        EXPECT_EQ(first, kept.paint()) << "zoom " << zoom;
    }
}

TEST(BvgRender, BackgroundImagesAndCulling)
{
    QImage dot(10, 10, QImage::Format_RGB32);
    dot.fill(QColor(0, 128, 0));
    const QByteArray png = bvg::encodePng(dot);

    // The first drawable entry is an image: the background is left alone.
    bvg::Writer first = tk::header();
    first.image(0, 0, 10, 10, png).layer(LayerKind::Normal, "X");
    tk::rectPath(first, 100, 100, 20, 20, "fill:#ff0000");
    first.endLayer().end();
    auto model = tk::build(first.data());
    QImage image = drawDirect(*model, QRegion(0, 0, 400, 300), false);
    EXPECT_EQ(tk::rgbAt(image, 5, 5), 0x008000u);
    EXPECT_EQ(tk::rgbAt(image, 200, 200), 0x000000u);
    EXPECT_EQ(tk::rgbAt(image, 110, 110), 0xFF0000u);

    bvg::Writer later = tk::header();
    later.layer(LayerKind::Normal, "X");
    tk::rectPath(later, 100, 100, 20, 20, "fill:#ff0000");
    later.endLayer().image(0, 0, 10, 10, png).end();
    model = tk::build(later.data());
    image = drawDirect(*model, QRegion(0, 0, 400, 300), false);
    EXPECT_EQ(tk::rgbAt(image, 200, 200), 0xFFFFFFu);
    EXPECT_EQ(tk::rgbAt(image, 5, 5), 0x008000u);

    // Culling skips what the visible region does not show.
    bvg::Writer two = tk::header();
    two.layer(LayerKind::Normal, "X");
    tk::rectPath(two, 20, 20, 20, 20, "fill:#ff0000");
    tk::rectPath(two, 300, 20, 20, 20, "fill:#0000ff");
    two.endLayer().end();
    model = tk::build(two.data());
    image = drawDirect(*model, QRegion(0, 0, 200, 300), true);
    EXPECT_EQ(tk::rgbAt(image, 30, 30), 0xFF0000u);
    EXPECT_EQ(tk::rgbAt(image, 310, 30), 0xFFFFFFu) << "culled: only the background";
    image = drawDirect(*model, QRegion(0, 0, 200, 300), false);
    EXPECT_EQ(tk::rgbAt(image, 310, 30), 0x0000FFu);
}

TEST(BvgRender, FontHeights)
{
    auto model = tk::build(tk::header().end().data());        // 400 x 300, the same view box
    auto wide = tk::build(bvg::Writer().header(800, 600, 0, 0, 400, 300).end().data());   // ratio 2
    ZRBvgFontSize size;
    size.kind = ZRBvgFontSize::Set;
    struct Case {
        int unit;
        float value;
        int keyword;
        float ratio;
        double dpi;
        int height;
    } cases[] = {
        {ZRBvgFontSize::Pt, 10, 0, 1, 96, 133},
        {ZRBvgFontSize::Pt, 10, 0, 1, 72, 100},
        {ZRBvgFontSize::Px, 16, 0, 1, 96, 160},
        {ZRBvgFontSize::NoUnit, 12, 0, 1, 96, 120},
        {ZRBvgFontSize::Keyword, 0, 3, 1, 96, 133},   // medium: 10 pt
        {ZRBvgFontSize::Keyword, 0, 6, 1, 96, 240},   // xx-large: 18 pt
        {ZRBvgFontSize::Keyword, 0, 9, 1, 96, 160},   // out of range: 12 pt
        {7, 0, 0, 1, 96, 160},                        // any other unit: 12 pt
        {ZRBvgFontSize::Pt, 0, 0, 1, 96, 1},          // never 0
    };
    for (const Case& c : cases) {
        size.unit = c.unit;
        size.value = c.value;
        size.keyword = c.keyword;
        EXPECT_EQ(ZRFontHeight(size, c.ratio, c.dpi, *model), c.height) << c.unit << " " << c.value;
    }
    // With a viewport twice the view box the font is as large in model units.
    size.unit = ZRBvgFontSize::Pt;
    size.value = 10;
    EXPECT_EQ(ZRFontHeight(size, 2, 96, *wide), 133);
}

// The demonstration diagrams against pictures made by this renderer (and
// looked at); a small tolerance covers glyph rasterisation.
TEST(BvgRender, GoldenImagesOfTheDemonstration)
{
    const QList<bvg::DemoFigure> figures = bvg::demoFigures();
    struct Case {
        const char* golden;
        QByteArray bvg;
        QSize size;
        int fit;
        float zoom;
        QList<QByteArray> selected, highlighted;
        bool print;
    } cases[] = {
        {"fig0101.png", bvg::explodedDiagram(figures[0]), {800, 600}, -1, 0, {}, {}, false},
        {"fig0101_selected.png", bvg::explodedDiagram(figures[0]), {640, 400}, -1, 0, {"11001", "0890110125"},
         {"11041"}, false},
        {"fig0201_zoom50.png", bvg::explodedDiagram(figures[1]), {500, 500}, -1, 50, {}, {}, false},
        {"sections_fit1.png", bvg::sectionOverview(bvg::demoSections()), {400, 300}, 1, 0, {"C030"}, {}, false},
        {"fig0301_print.png", bvg::explodedDiagram(figures[2]), {300, 200}, -1, 0, {"14111"}, {}, true},
    };
    const QString goldens = QStringLiteral(KALDOR_TEST_DATA_DIR "/qemtoolkit");
    const QString actual = QStringLiteral(KALDOR_BINARY_DIR "/tests/qemtoolkit-actual");
    for (const Case& c : cases) {
        ZRViewServiceOptions options{};
        options.size = sizeof options;
        if (c.fit >= 0) {
            options.flags = ZR_OPTION_FIT_MODE;
            options.fitMode = c.fit;
        }
        tk::ViewFixture f(c.bvg, c.size, &options);
        if (c.zoom > 0) {
            ZRViewInfo z{};
            z.size = sizeof z;
            z.flags = ZR_VIEWINFO_ZOOM;
            z.zoom = c.zoom;
            ZRSetViewInfo(f.view, &z);
        }
        for (const QByteArray& id : c.selected)
            f.mark(id.toStdString(), ZR_DISPLAY_SELECTED, 1);
        for (const QByteArray& id : c.highlighted)
            f.mark(id.toStdString(), ZR_DISPLAY_HIGHLIGHTED, 1);
        QImage image = f.paint();
        if (c.print) {
            QImage bitmap;
            ASSERT_EQ(ZRCreateBitmapImageForPrinting(f.view, nullptr, &bitmap), 0);
            image = bitmap;
        }
        const QImage golden = QImage(goldens + "/" + c.golden).convertToFormat(QImage::Format_RGB32);
        if (golden.isNull()) {
            QDir().mkpath(actual);
            image.save(actual + "/" + c.golden);
            ADD_FAILURE() << c.golden << " is missing; the picture drawn is in " << actual.toStdString();
            continue;
        }
        ASSERT_EQ(image.size(), golden.size()) << c.golden;
        int different = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = image.pixel(x, y), b = golden.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40 ||
                    std::abs(qBlue(a) - qBlue(b)) > 40)
                    ++different;
            }
        }
        const int allowed = image.width() * image.height() / 300;
        if (different > allowed) {
            QDir().mkpath(actual);
            image.save(actual + "/" + c.golden);
        }
        EXPECT_LE(different, allowed) << c.golden << ": " << different << " pixels differ; see " << actual.toStdString();
    }
}

// Outlines reaching far above and below an image (random polygons of a few
// to a few dozen points, under mappings as the views set them, the
// far-reaching demonstration part among them, in opaque and translucent
// colours, into both image formats that are drawn) filled with their edges
// cut beyond the image's rows, whole or a strip of rows at a time, show
// exactly the pixels of Qt's own fill.
TEST(BvgRender, AFillCutBeyondTheImageRowsShowsTheSamePixels)
{
    std::mt19937 random(91);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    int cut = 0;
    for (int n = 0; n < 90; ++n) {
        const QSize size(n % 3 ? 200 : 333, n % 2 ? 150 : 97);
        QPainterPath path;
        path.setFillRule(n % 5 ? Qt::WindingFill : Qt::OddEvenFill);
        QTransform mapping;
        if (n == 0) {
            // The demonstration's part far out of a wide view box, in
            // logical units, on a window 128,000 units wide.
            mapping = QTransform::fromScale(200.0 / 128000, 200.0 / 128000);
            path.moveTo(-90000, -90000);
            path.lineTo(220000, 160000);
            path.lineTo(-90000, 160000);
            path.closeSubpath();
        } else {
            const double scale = std::pow(10.0, uniform(-3, 0));
            mapping = QTransform(scale * uniform(0.5, 2), 0, 0, scale * uniform(0.5, 2), uniform(-50, 50),
                                 uniform(-50, 50));
            const QTransform back = mapping.inverted();
            const int figures = 1 + int(random() % 3);
            for (int f = 0; f < figures; ++f) {
                const int points = 3 + int(random() % (n % 7 ? 6 : 40));
                for (int p = 0; p < points; ++p) {
                    // Device points from far above to far below, mostly
                    // integral logical units (as the views give them).
                    QPointF d(uniform(-400, 600), uniform(-500, 650));
                    QPointF l = back.map(d);
                    if (n % 4)
                        l = QPointF(std::trunc(l.x()), std::trunc(l.y()));
                    p == 0 ? path.moveTo(l) : path.lineTo(l);
                }
                if (f % 2 == 0)
                    path.closeSubpath();
            }
        }
        const QColor colour(int(random() % 256), int(random() % 256), int(random() % 256), n % 3 ? 255 : 140);
        const QImage::Format format = n % 2 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        QImage expected(size, format);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(mapping);
            painter.fillPath(path, colour);
        }
        for (const ZRRowFill mode : {ZRRowFill::Whole, ZRRowFill::Strips}) {
            QImage shown(size, format);
            shown.fill(Qt::white);
            {
                QPainter painter(&shown);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(mapping);
                if (ZRFillWithinRows(&painter, path, colour, mode))
                    ++cut;
                else
                    painter.fillPath(path, colour);
            }
            ASSERT_EQ(shown, expected) << "polygon " << n << (mode == ZRRowFill::Strips ? " in strips" : " whole");
        }
    }
    // Nearly every outline reaches beyond the rows and is cut.
    EXPECT_GT(cut, 150);
}
