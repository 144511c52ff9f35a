#include "ZRBvgRenderer.h"

#include "../framework/ZRGdi.h"
#include "../framework/ZRRegion.h"
#include "Codec.h"
#include "ZRBvgDisplayData.h"
#include "ZRBvgLayer.h"
#include "ZRBvgOptionalModelAttribute.h"
#include "ZRBvgPathDrawer.h"
#include "ZRBvgStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextLayout>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kSource[] = "bvg/ZRBvgRenderer";

int clampInt(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return int(v);
}

// A text of the file in Unicode. Bytes below 0x80 never start a pair in the
// file's encoding, so a text of only those decodes byte by byte, after a
// table of what the codec makes of each (taken once: the codec is fixed, and
// opening it costs more than most texts).
QString decodeText(std::string_view bytes)
{
    struct Table {
        char16_t unit[128];
        bool usable = true;
    };
    static const Table table = [] {
        Table t;
        char all[128];
        QString joined;
        for (int b = 0; b < 128; ++b) {
            all[b] = char(b);
            const QString one = kaldor::fromSjis(all + b, 1);
            if (one.size() != 1)
                t.usable = false;
            else
                t.unit[b] = one.at(0).unicode();
            joined += one;
        }
        t.usable = t.usable && kaldor::fromSjis(all, 128) == joined;
        return t;
    }();
    if (bytes.empty())
        return QString();
    if (table.usable && std::all_of(bytes.begin(), bytes.end(), [](char b) { return (unsigned char)b < 0x80; })) {
        QString text(qsizetype(bytes.size()), Qt::Uninitialized);
        QChar* out = text.data();
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = QChar(table.unit[(unsigned char)bytes[i]]);
        return text;
    }
    return kaldor::fromSjis(bytes.data(), int(bytes.size()));
}

// The eight drawing properties as they apply to one element, each resolved
// against the enclosing element.
struct ResolvedStyle {
    ZRBvgPaint fill;
    ZRBvgPaint stroke;
    ZRBvgLength strokeWidth;
    ZRBvgDashArray dash;
    ZRBvgChoice cap;
    ZRBvgChoice join;
    ZRBvgChoice miter;
    ZRBvgFontSize fontSize;

    // The starting style when nothing encloses an element.
    static ResolvedStyle initial()
    {
        ResolvedStyle s;
        s.fill.kind = ZRBvgPaint::Color;
        s.fill.color = 0;
        s.stroke.kind = ZRBvgPaint::None;
        s.strokeWidth = {ZRBvgLength::Set, ZRBvgLength::NoUnit, 1.0f};
        s.dash.kind = ZRBvgDashArray::None;
        s.cap = {ZRBvgChoice::Set, 0, 0};
        s.join = {ZRBvgChoice::Set, 0, 0};
        s.miter = {ZRBvgChoice::Set, 0, 4.0f};
        s.fontSize.kind = ZRBvgFontSize::Set;
        s.fontSize.unit = ZRBvgFontSize::Keyword;
        s.fontSize.keyword = 3;
        return s;
    }

    void merge(const ZRBvgStyleDisplayData& e)
    {
        if (e.GetFill().kind != ZRBvgPaint::Inherit)
            fill = e.GetFill();
        if (e.GetStroke().kind != ZRBvgPaint::Inherit)
            stroke = e.GetStroke();
        if (e.GetStrokeWidth().kind != ZRBvgLength::Inherit)
            strokeWidth = e.GetStrokeWidth();
        if (e.GetDashArray().kind != ZRBvgDashArray::Inherit)
            dash = e.GetDashArray();
        if (e.GetLineCap().kind != ZRBvgChoice::Inherit)
            cap = e.GetLineCap();
        if (e.GetLineJoin().kind != ZRBvgChoice::Inherit)
            join = e.GetLineJoin();
        if (e.GetMiterLimit().kind != ZRBvgChoice::Inherit)
            miter = e.GetMiterLimit();
        if (e.GetFontSize().kind != ZRBvgFontSize::Inherit)
            fontSize = e.GetFontSize();
    }
};

// The enclosing value wins: a selected layer shows everything below it
// selected, and an outer colour overrides an inner one.
void mergeAttributes(ZRBvgTempAttributes& into, const ZRBvgTempAttributes& entry)
{
    if (into.selected != 1)
        into.selected = entry.selected;
    if (into.highlighted != 1)
        into.highlighted = entry.highlighted;
    auto pair = [](ZRBvgAttributePair& a, const ZRBvgAttributePair& b) {
        if (a.set != 1)
            a = b;
    };
    pair(into.textColor, entry.textColor);
    pair(into.textBackgroundColor, entry.textBackgroundColor);
    pair(into.fontWeight, entry.fontWeight);
    pair(into.lineColor, entry.lineColor);
    pair(into.fillColor, entry.fillColor);
}

enum class Kind { Other, Path, Text, Image };

Kind leafKind(const ZRBvgElement* e)
{
    const ZRClassId id = e->GetClassId();
    if (id == ZRBvgPath::ClassId())
        return Kind::Path;
    if (id == ZRBvgText::ClassId())
        return Kind::Text;
    if (id == ZRBvgImage::ClassId())
        return Kind::Image;
    return Kind::Other;
}

// 1 when a text is one line written from left to right, without tabs or
// control characters: a text layout then gives the glyphs and positions
// that drawText gives.
bool plainLine(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar ch) {
        const QChar::Category c = ch.category();
        const QChar::Direction d = ch.direction();
        return c == QChar::Other_Control || c == QChar::Other_Format || c == QChar::Separator_Line ||
               c == QChar::Separator_Paragraph || d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
    });
}

// The fonts of the texts, kept for the process: a font made once keeps the
// font engines Qt found for it, and every text it measured or drew keeps
// its characters, advance and glyphs. They go when the application's font
// or the font database changes, and when they grow beyond their bounds.
// Painting runs on the thread of the windows only.
struct FontKey {
    std::string face;
    int weight = 400;
    bool fixed = false;
    int pixelSize = 1;
    bool operator==(const FontKey& o) const
    {
        return weight == o.weight && fixed == o.fixed && pixelSize == o.pixelSize && face == o.face;
    }
};

struct FontEntry {
    FontKey key;
    QFont font;
    std::uint64_t id;
    int ascent, descent, height;
};

struct ShapedText {
    QString text;
    int advance = 0;
    bool laidOut = false;       // a plain line: drawn from its glyphs
    bool glyphsMade = false;    // made when it is first drawn
    QList<QGlyphRun> glyphs;
};

// The glyphs of a plain line, laid out as a painter's drawText lays them
// out from the left, on a baseline at 0.
const QList<QGlyphRun>& glyphsOf(ShapedText& t, const QFont& font)
{
    if (t.glyphsMade)
        return t.glyphs;
    t.glyphsMade = true;
    QTextLayout layout(t.text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return t.glyphs;
    t.glyphs = line.glyphRuns();
    const qreal baseline = line.y() + line.ascent();
    for (QGlyphRun& run : t.glyphs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= baseline;
        run.setPositions(positions);
    }
    return t.glyphs;
}

class FontCache {
public:
    static FontCache& instance()
    {
        // Never destroyed: still there for a call from an exit handler, and
        // its fonts are not released after the application object is gone.
        static FontCache& cache = *new FontCache;
        return cache;
    }

    const FontEntry& get(const FontKey& key)
    {
        watchApplication();
        for (const FontEntry& e : m_fonts)
            if (e.key == key)
                return e;
        if (m_fonts.size() >= 64)
            clear();
        QFont f;
        if (!key.face.empty())
            f.setFamily(kaldor::fromSjis(key.face.data(), int(key.face.size())));
        f.setWeight(QFont::Weight(key.weight));
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        if (key.fixed) {
            f.setFixedPitch(true);
            f.setStyleHint(QFont::TypeWriter);
        }
        f.setStyleStrategy(QFont::PreferAntialias);
        f.setPixelSize(key.pixelSize);
        const QFontMetrics metrics(f);
        m_fonts.push_back({key, f, ++m_serial, metrics.ascent(), metrics.descent(), metrics.height()});
        return m_fonts.back();
    }

    // A text of the file (its bytes) in the font of entry fontId: its
    // characters, its advance and whether it is a plain line. An id
    // outlives its entry (ids are never reused), and the texts go with the
    // entries. The answer holds until the next call.
    ShapedText& shape(std::uint64_t fontId, const QFont& font, std::string_view bytes)
    {
        const auto found =
            m_texts.find(std::make_pair(fontId, QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))));
        if (found != m_texts.end())
            return *found;
        if (m_texts.size() >= 8192)
            m_texts.clear();
        ShapedText t;
        t.text = decodeText(bytes);
        if (!t.text.isEmpty()) {
            t.advance = QFontMetrics(font).horizontalAdvance(t.text);
            t.laidOut = plainLine(t.text);
        }
        return *m_texts.insert(std::make_pair(fontId, QByteArray(bytes.data(), qsizetype(bytes.size()))), t);
    }

private:
    void clear()
    {
        m_fonts.clear();
        m_texts.clear();
    }

    // A new application, a new application font or a change of the font
    // database starts afresh: the fonts take what they do not set from the
    // application's font.
    void watchApplication()
    {
        QCoreApplication* app = QCoreApplication::instance();
        auto* gui = qobject_cast<QGuiApplication*>(app);
        const QFont current = gui ? QGuiApplication::font() : QFont();
        if (app == m_app && current == m_applicationFont && !m_databaseChanged)
            return;
        clear();
        m_databaseChanged = false;
        m_applicationFont = current;
        if (app != m_app && gui)
            QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [this] { m_databaseChanged = true; });
        m_app = app;
    }

    std::deque<FontEntry> m_fonts;
    QHash<std::pair<std::uint64_t, QByteArray>, ShapedText> m_texts;
    std::uint64_t m_serial = 0;
    QCoreApplication* m_app = nullptr;
    QFont m_applicationFont;
    bool m_databaseChanged = false;
};

// One text run of a drawn text whose cull waits for the end of the element.
struct TextRun {
    QPoint at;
    QString text;
    int width = 0;
    QFont font;
    // Its glyphs laid out once for all its runs, when it has them.
    bool laidOut = false;
    QList<QGlyphRun> glyphs;
    int ascent = 0;
    int descent = 0;
    bool background = false;
    QColor backgroundColor;
    QColor color;
};

// The graphics state of one bracketed element while it is drawn. The
// renderer keeps one per nesting depth and reuses it.
struct DrawingContext {
    ZRBvgElement* element = nullptr;
    Kind kind = Kind::Other;
    ResolvedStyle style;
    ZRBvgTempAttributes attributes;
    ZRPathState pathState;
    QPainterPath path;
    std::unique_ptr<ZRBvgOptionalModelAttribute> textRegion;

    // A drawn leaf whose region (or a box known to contain it) is made on
    // the way, its cull decided at its end; what it draws waits till then.
    bool decideAtEnd = false;
    // Its hit-region path, once an unfilled part makes that differ from the
    // drawn one.
    bool hitSplit = false;
    QPainterPath hitPath;
    ZRPathState hitState;

    // The objects made from style and attributes (made when first needed
    // after a style or attribute entry).
    bool objectsValid = false;
    bool fontValid = false;
    bool hasStroke = false;
    bool hasFill = false;
    bool hasTextBackground = false;
    QPen pen;
    QBrush brush;
    QColor textColor;
    QColor textBackground;
    QFont font;
    std::uint64_t fontId = 0;   // its entry in the font cache, while fontValid
    int fontAscent = 0, fontDescent = 0, fontHeight = 0;
};

// What a box known to contain a leaf's region tells of its cull.
enum class Verdict { Culled, Shown, Unsure };

class Renderer final : private IZRDisplayVisitor {
public:
    Renderer(ZRBvgModel& model, const ZRViewLook& look, ZRRenderMode mode, const ZRRenderTarget& target)
        : m_model(model), m_look(look), m_hit(mode == ZRRenderMode::HitRegion), m_target(target),
          m_painter(mode == ZRRenderMode::Drawing ? target.painter : nullptr)
    {
        if (m_painter) {
            const QPaintEngine* engine = m_painter->paintEngine();
            m_rasterGlyphs = engine && engine->type() == QPaintEngine::Raster;
            m_transform = m_painter->combinedTransform();
            m_deviceScale = std::sqrt(std::fabs(m_transform.determinant()));
            m_visibleIsRect = m_target.visible.rectCount() == 1;
            m_axisAligned = m_transform.type() <= QTransform::TxScale && m_transform.m11() > 0 &&
                            m_transform.m22() > 0;
            m_visibleRect = m_target.visible.boundingRect();
            const ZRToolkitSettings& settings = ZRSettings();
            m_boundsUsable = ZRTruncToInt(settings.rectSize - settings.marginWidth * 0.5) >= 0 &&
                             ZRTruncToInt(settings.rectSize - settings.marginWidth * 0.4) >= 0 &&
                             settings.marginWidth >= 0;
            ZRRect origin;
            ZRBvgOptionalModelAttribute::Widen(origin, m_look.view);
            m_originCulled = culledBox(origin);
        }
    }

    int run();
    // Hit-region mode: lays out a layer's subtree under the layers above it.
    void layOutSubtree(ZRBvgLayer& layer);

private:
    void VisitBegin(ZRBvgElement* owner) override;
    void VisitEnd(ZRBvgElement* owner) override;
    void VisitStyle(const ZRBvgStyleDisplayData& style) override;
    void VisitAttributes(const ZRBvgTempAttributes& attributes) override;
    void VisitText(const ZRBvgTextDisplayData& text) override;
    void VisitPath(const ZRBvgPathDisplayData& path) override;
    void VisitImage(const ZRBvgImageDisplayData& image) override;
    void VisitUnknown() override;

    DrawingContext& push(ZRBvgElement* e);
    DrawingContext& top() { return *m_contexts[m_depth - 1]; }
    void makeObjects(DrawingContext& c);
    const QFont& font(DrawingContext& c);
    void end(ZRBvgElement* e);
    void text(DrawingContext& c, const ZRBvgTextDisplayData& t);
    void paintRun(const TextRun& run);
    void image(DrawingContext& c, const ZRBvgImageDisplayData& d);
    void walk(ZRBvgLayer& layer);
    // Lays out one leaf in hit-region mode at the view's region resolution,
    // under the context that encloses it.
    void layOutLeaf(ZRBvgElement* e);
    // 1 when the path leaf ending now is culled; its region, or a box known
    // to contain it, is kept for the view on the way.
    bool decidePath(DrawingContext& c, ZRBvgElement* e, bool hadBound);
    // 1 when a pixel of the region of the path is seen (0 says nothing).
    bool showsPixel(const QPainterPath& hit) const;
    // Keeps a region as the element's hit region for the view.
    ZRBvgOptionalModelAttribute* keepRegion(ZRBvgElement* e, ZRRegion* region);
    ZRBvgOptionalModelAttribute* keepPathRegion(ZRBvgElement* e, const QPainterPath& path);
    // Opens a layer as its entries do: its beginning, style and attributes.
    void open(ZRBvgLayer& layer);

    // The cull of a leaf by its attribute, and by a widened region box.
    bool culled(const ZRBvgOptionalModelAttribute& a) const;
    bool culledBox(const ZRRect& box) const;
    // The device pixels a widened region box may touch (false: none).
    bool deviceRect(const ZRRect& box, QRect& rect) const;
    Verdict boundVerdict(const ZRRect& bound, bool regionKnown) const;

    ZRBvgModel& m_model;
    const ZRViewLook& m_look;
    const bool m_hit;
    const ZRRenderTarget& m_target;
    QPainter* m_painter;
    // Texts go to the painter as glyph runs only where pixels come of them:
    // other devices (a PDF, a recording) keep the characters of drawText.
    bool m_rasterGlyphs = false;
    QTransform m_transform;     // the painter's, drawing only
    double m_deviceScale = 0;   // device pixels per logical unit
    bool m_visibleIsRect = false;
    bool m_axisAligned = false;
    QRect m_visibleRect;
    bool m_boundsUsable = false;
    bool m_originCulled = true;
    std::vector<std::unique_ptr<DrawingContext>> m_contexts;
    std::size_t m_depth = 0;
    // The entries up to the end of a culled leaf are passed over.
    bool m_skipping = false;
    std::vector<TextRun> m_runs;
};

DrawingContext& Renderer::push(ZRBvgElement* e)
{
    if (m_depth == m_contexts.size())
        m_contexts.push_back(std::make_unique<DrawingContext>());
    DrawingContext& c = *m_contexts[m_depth];
    c.element = e;
    c.kind = e->IsLayer() ? Kind::Other : leafKind(e);
    if (m_depth == 0) {
        c.style = ResolvedStyle::initial();
        c.attributes.Clear();
    } else {
        const DrawingContext& parent = *m_contexts[m_depth - 1];
        c.style = parent.style;
        c.attributes = parent.attributes;
    }
    // Every element starts at the origin: a relative first move is relative
    // to (0, 0).
    c.pathState = ZRPathState();
    c.path.clear();
    c.textRegion.reset();
    c.decideAtEnd = false;
    c.hitSplit = false;
    c.objectsValid = false;
    c.fontValid = false;
    ++m_depth;
    return c;
}

void Renderer::makeObjects(DrawingContext& c)
{
    if (c.objectsValid)
        return;
    c.objectsValid = true;
    const ResolvedStyle& s = c.style;
    const ZRBvgTempAttributes& a = c.attributes;
    const bool selected = a.selected == 1;
    const bool highlighted = a.highlighted == 1;
    const bool styleStroke = s.stroke.kind != ZRBvgPaint::None;
    const bool styleFill = s.fill.kind != ZRBvgPaint::None;

    ZRColorRef stroke = selected ? m_look.highlightPathColor
                        : a.lineColor.set ? a.lineColor.value
                        : styleStroke     ? s.stroke.color
                                          : 0xFFFFFF;
    c.hasStroke = selected || a.fillColor.set || styleStroke;
    ZRColorRef fill = !styleFill       ? 0
                      : selected       ? m_look.highlightFillColor
                      : a.fillColor.set ? a.fillColor.value
                                       : s.fill.color;
    c.hasFill = styleFill;
    ZRColorRef text = selected          ? m_look.highlightTextColor
                      : highlighted     ? m_look.reverseTextColor
                      : a.textColor.set ? a.textColor.value
                      : styleFill       ? fill
                                        : 0;
    c.hasTextBackground = selected || highlighted || a.textBackgroundColor.set;
    ZRColorRef background = selected                    ? m_look.highlightTextBackgroundColor
                            : highlighted               ? m_look.reverseTextBackgroundColor
                            : a.textBackgroundColor.set ? a.textBackgroundColor.value
                                                        : 0xFFFFFF;
    c.brush = QBrush(ZRColorFromRef(fill));
    c.textColor = ZRColorFromRef(text);
    c.textBackground = ZRColorFromRef(background);

    if (!c.hasStroke) {
        c.pen = QPen(Qt::NoPen);
        return;
    }
    const double r = m_look.scaleRatio;
    int width = ZRTruncToInt(double(s.strokeWidth.value) * 10 * r);
    if (width < 1)
        width = 1;
    // A pen thinner than a device pixel still draws a line one pixel wide,
    // as the device's geometric pens do.
    const bool hairline = m_deviceScale > 0 && width * m_deviceScale < 1;
    QPen pen(QBrush(ZRColorFromRef(stroke)), hairline ? 1.0 : double(width));
    pen.setCosmetic(hairline);
    const double dashUnit = hairline ? 1.0 / m_deviceScale : double(width);
    switch (s.cap.code) {
    case 1: pen.setCapStyle(Qt::RoundCap); break;
    case 2: pen.setCapStyle(Qt::SquareCap); break;
    default: pen.setCapStyle(Qt::FlatCap); break;
    }
    switch (s.join.code) {
    case 0: pen.setJoinStyle(Qt::SvgMiterJoin); break;
    case 2: pen.setJoinStyle(Qt::BevelJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    // The limit is a ratio to the line width; Qt counts half widths.
    pen.setMiterLimit(std::max(1.0f, s.miter.value) / 2.0);
    if (s.dash.kind == ZRBvgDashArray::List && s.dash.count() > 0) {
        const int n = s.dash.count();
        const int entries = n % 2 ? 2 * n : n;
        QVector<qreal> pattern;
        double sum = 0;
        for (int i = 0; i < entries; ++i) {
            int len = ZRTruncToInt(double(s.dash.lengths[std::size_t(i % n)]) * 10 * r);
            if (len < 0)
                len = 0;
            sum += len;
            // Qt measures dashes in pen widths.
            pattern << qreal(len) / dashUnit;
        }
        if (sum > 0)
            pen.setDashPattern(pattern);
    }
    c.pen = pen;
}

const QFont& Renderer::font(DrawingContext& c)
{
    if (c.fontValid)
        return c.font;
    c.fontValid = true;
    const ZRToolkitSettings& settings = ZRSettings();
    // Texts of a selectable layer take the selectable-text settings.
    bool selectable = false;
    if (ZRBvgLayer* layer = c.element->AsBvgLayer()) {
        selectable = layer->IsSelectable();
    } else if (IZRLayer* parent = c.element->GetParent()) {
        ZRBvgLayer* layer = parent->AsBvgLayer();
        selectable = layer && layer->IsSelectable();
    }
    FontKey key;
    key.face = selectable && !settings.selectableFontName.empty() ? settings.selectableFontName
                                                                  : settings.textFontName;
    int weight = c.attributes.fontWeight.set ? int(c.attributes.fontWeight.value)
                 : selectable && settings.selectableWeight != 400 ? settings.selectableWeight
                                                                  : settings.textWeight;
    if (weight <= 0)
        weight = 400;
    key.weight = std::min(weight, 1000);
    key.fixed = (selectable && !settings.selectablePitch.empty() ? settings.selectablePitch
                                                                 : settings.textPitch) == "fixed";
    key.pixelSize = ZRFontHeight(c.style.fontSize, m_look.scaleRatio, m_target.dpi, m_model);
    const FontEntry& entry = FontCache::instance().get(key);
    c.font = entry.font;
    c.fontId = entry.id;
    c.fontAscent = entry.ascent;
    c.fontDescent = entry.descent;
    c.fontHeight = entry.height;
    return c.font;
}

bool Renderer::deviceRect(const ZRRect& box, QRect& rect) const
{
    const std::int64_t m = ZRSettings().marginWidth;
    const std::int64_t l = (box.left - m) * 10, t = (box.top - m) * 10;
    const std::int64_t r = (box.right + m) * 10, b = (box.bottom + m) * 10;
    const QRectF logicalBox(double(l), double(t), double(r - l), double(b - t));
    // Far beyond any device: bounded before it becomes a pixel rectangle.
    const QRectF device = m_transform.mapRect(logicalBox) & QRectF(-1e8, -1e8, 2e8, 2e8);
    if (device.isEmpty())
        return false;
    rect = device.toAlignedRect().adjusted(-1, -1, 1, 1);
    return true;
}

bool Renderer::culledBox(const ZRRect& box) const
{
    QRect rect;
    return !deviceRect(box, rect) || !m_target.visible.intersects(rect);
}

bool Renderer::culled(const ZRBvgOptionalModelAttribute& a) const
{
    ZRRect box;
    a.GetBoundingBox(box);
    return culledBox(box);
}

// The region lies within the bound, so its widened box within the bound's;
// an empty region stands at the origin.
Verdict Renderer::boundVerdict(const ZRRect& bound, bool regionKnown) const
{
    if (!m_boundsUsable)
        return Verdict::Unsure;
    ZRRect box = bound;
    ZRBvgOptionalModelAttribute::Widen(box, m_look.view);
    QRect rect;
    const bool reaches = deviceRect(box, rect);
    if (!m_originCulled && reaches && m_visibleIsRect) {
        if (m_visibleRect.contains(rect))
            return Verdict::Shown;
        // Under a mapping that only scales and moves, each axis of the cull
        // goes its own way and grows with the box: every unit square of the
        // bound is seen when its first and its last are, and a region that
        // is not empty holds one of them.
        if (m_axisAligned && bound.right > bound.left && bound.bottom > bound.top) {
            ZRRect first{bound.left, bound.top, bound.left + 1, bound.top + 1};
            ZRRect last{bound.right - 1, bound.bottom - 1, bound.right, bound.bottom};
            ZRBvgOptionalModelAttribute::Widen(first, m_look.view);
            ZRBvgOptionalModelAttribute::Widen(last, m_look.view);
            if (!culledBox(first) && !culledBox(last))
                return Verdict::Shown;
        }
    }
    if (regionKnown && m_originCulled && (!reaches || !m_target.visible.intersects(rect)))
        return Verdict::Culled;
    return Verdict::Unsure;
}

void Renderer::VisitBegin(ZRBvgElement* e)
{
    if (m_skipping || !e)
        return;
    const bool leaf = !e->IsLayer();
    if (m_hit || !leaf) {
        DrawingContext& c = push(e);
        if (c.kind == Kind::Text && m_hit)
            c.textRegion = std::make_unique<ZRBvgOptionalModelAttribute>(m_look.view);
        return;
    }
    const Kind kind = leafKind(e);
    ZRBvgOptionalModelAttribute* a = kind == Kind::Other ? nullptr : ZRViewAttribute(e, m_look.view);
    bool decideAtEnd = false;
    if (m_target.regionsDue && !a && (kind == Kind::Image || (kind == Kind::Text && m_target.cull &&
                                                              m_target.dpi != m_target.regionDpi))) {
        // Images are drawn only with their regions; texts measured at
        // another resolution than their regions' are laid out apart.
        layOutLeaf(e);
        a = ZRViewAttribute(e, m_look.view);
    }
    if (m_target.cull && kind != Kind::Other) {
        if (a && !a->HoldsBound()) {
            if (culled(*a)) {
                m_skipping = true;
                return;
            }
        } else if (a) {
            const Verdict v = boundVerdict(a->GetBound(), a->BoundRegionKnown());
            if (v == Verdict::Culled) {
                m_skipping = true;
                return;
            }
            decideAtEnd = v == Verdict::Unsure;
        } else if (m_target.regionsDue && (kind == Kind::Path || kind == Kind::Text)) {
            decideAtEnd = true;
        }
    }
    DrawingContext& c = push(e);
    c.decideAtEnd = decideAtEnd;
    if (decideAtEnd && kind == Kind::Text)
        c.textRegion = std::make_unique<ZRBvgOptionalModelAttribute>(m_look.view);
}

void Renderer::VisitEnd(ZRBvgElement* e)
{
    if (m_skipping) {
        m_skipping = false;
        return;
    }
    if (m_depth == 0)
        return;
    end(e);
}

void Renderer::VisitStyle(const ZRBvgStyleDisplayData& style)
{
    if (m_skipping || m_depth == 0)
        return;
    DrawingContext& c = top();
    c.style.merge(style);
    c.objectsValid = c.fontValid = false;
}

void Renderer::VisitAttributes(const ZRBvgTempAttributes& attributes)
{
    if (m_skipping || m_depth == 0)
        return;
    DrawingContext& c = top();
    mergeAttributes(c.attributes, attributes);
    c.objectsValid = c.fontValid = false;
}

void Renderer::VisitText(const ZRBvgTextDisplayData& t)
{
    if (m_skipping || m_depth == 0)
        return;
    text(top(), t);
}

void Renderer::VisitPath(const ZRBvgPathDisplayData& d)
{
    if (m_skipping || m_depth == 0)
        return;
    DrawingContext& c = top();
    const bool filled = c.style.fill.kind != ZRBvgPaint::None;
    // Filled parts lay out as they draw; from the first unfilled one on the
    // hit-region path goes its own way.
    if (c.decideAtEnd && !c.hitSplit && !filled) {
        c.hitPath = c.path;
        c.hitState = c.pathState;
        c.hitSplit = true;
    }
    ZRBvgPathDrawer(c.path, c.pathState, m_hit, filled, c.style.strokeWidth.value).Draw(d);
    if (c.hitSplit)
        ZRBvgPathDrawer(c.hitPath, c.hitState, true, filled, c.style.strokeWidth.value).Draw(d);
}

void Renderer::VisitImage(const ZRBvgImageDisplayData& d)
{
    if (m_skipping || m_depth == 0)
        return;
    image(top(), d);
}

void Renderer::VisitUnknown()
{
    if (m_skipping || m_depth == 0)
        return;
    ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "unknown display data");
}

// One closed polygon clipped to a rectangle (Sutherland-Hodgman); the parts
// inside keep their winding.
QPolygonF clipped(const QPolygonF& polygon, const QRectF& r)
{
    QPolygonF in = polygon;
    for (int edge = 0; edge < 4 && !in.isEmpty(); ++edge) {
        const auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0: return p.x() >= r.left();
            case 1: return p.x() <= r.right();
            case 2: return p.y() >= r.top();
            default: return p.y() <= r.bottom();
            }
        };
        const auto cross = [&](const QPointF& a, const QPointF& b) {
            double t;
            switch (edge) {
            case 0: t = (r.left() - a.x()) / (b.x() - a.x()); break;
            case 1: t = (r.right() - a.x()) / (b.x() - a.x()); break;
            case 2: t = (r.top() - a.y()) / (b.y() - a.y()); break;
            default: t = (r.bottom() - a.y()) / (b.y() - a.y()); break;
            }
            return a + t * (b - a);
        };
        QPolygonF out;
        out.reserve(in.size() + 4);
        for (int i = 0; i < in.size(); ++i) {
            const QPointF& a = in[i];
            const QPointF& b = in[(i + 1) % in.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina)
                out << a;
            if (ina != inb)
                out << cross(a, b);
        }
        in.swap(out);
    }
    return in;
}

// Liang-Barsky: the part [*t0, *t1] of the segment a-b inside r; false when
// none of it is.
bool clipSegment(const QPointF& a, const QPointF& b, const QRectF& r, double* t0, double* t1)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    *t0 = 0;
    *t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            *t0 = std::max(*t0, t);
        else
            *t1 = std::min(*t1, t);
    }
    return *t0 <= *t1;
}

// A path that reaches far beyond the device (the wild coordinates of a
// damaged drawing, a view zoomed far in) costs Qt's rasteriser time along
// the whole length of its edges: seconds for a path millions of pixels
// long. Such a path is flattened and clipped to the device and a margin
// before it is drawn, so that what shows stays the same: a fill keeps its
// winding inside the clip, a stroke its joins, and a dash pattern starts
// where a piece comes in from beyond the margin, as Qt starts it where a
// line comes into the device. Returns false for a path drawn as it is.
bool drawFarPath(QPainter& painter, const DrawingContext& c)
{
    constexpr double kFar = 8192;   // device pixels beyond the device
    const QTransform t = painter.combinedTransform();
    const QPaintDevice* device = painter.device();
    if (!device || !t.isInvertible())
        return false;
    const QRectF deviceRect(0, 0, device->width(), device->height());
    // (A straight line's box has no height or width: compared by its edges.)
    const auto within = [](const QRectF& box, const QRectF& r) {
        return box.left() >= r.left() && box.top() >= r.top() && box.right() <= r.right() &&
               box.bottom() <= r.bottom();
    };
    if (within(t.mapRect(c.path.controlPointRect()), deviceRect.adjusted(-kFar, -kFar, kFar, kFar)))
        return false;
    const QTransform back = t.inverted();
    const QList<QPolygonF> parts = c.path.toSubpathPolygons(t);
    if (c.hasFill) {
        const QRectF r = deviceRect.adjusted(-4, -4, 4, 4);
        QPainterPath fill;
        fill.setFillRule(Qt::WindingFill);
        for (const QPolygonF& part : parts) {
            const QPolygonF inside = clipped(part, r);
            if (inside.size() >= 3) {
                fill.addPolygon(back.map(inside));
                fill.closeSubpath();
            }
        }
        painter.fillPath(fill, c.brush);
    }
    if (!c.hasStroke)
        return true;
    if (c.pen.isCosmetic() || c.pen.widthF() <= 0) {
        painter.strokePath(c.path, c.pen);   // stroked in device pixels: cheap
        return true;
    }
    // The margin holds the widest join and cap of the pen, with room.
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const bool miter = c.pen.joinStyle() == Qt::MiterJoin || c.pen.joinStyle() == Qt::SvgMiterJoin;
    const double margin = c.pen.widthF() * scale * (miter ? std::max(c.pen.miterLimit(), 1.0) : 1.0) + 64;
    const QRectF r = deviceRect.adjusted(-margin, -margin, margin, margin);
    const bool dashed = c.pen.style() != Qt::SolidLine;
    QPainterPath pieces;
    for (QPolygonF part : parts) {
        if (part.size() < 2)
            continue;
        if (within(part.boundingRect(), r)) {
            pieces.addPolygon(back.map(part));
            continue;
        }
        // A closed outline drawn solid starts at a point outside, so that
        // the join at its first point stays a join; a dashed one keeps its
        // first point, where its pattern starts.
        if (!dashed && part.size() > 2 && part.first() == part.last()) {
            part.removeLast();
            int outside = 0;
            while (outside < part.size() && r.contains(part[outside]))
                ++outside;
            std::rotate(part.begin(), part.begin() + outside, part.end());
            part << part.first();
        }
        QPolygonF piece;
        const auto flush = [&] {
            if (piece.size() >= 2)
                pieces.addPolygon(back.map(piece));
            piece.clear();
        };
        for (int i = 0; i + 1 < part.size(); ++i) {
            const QPointF a = part[i], b = part[i + 1];
            double t0 = 0, t1 = 0;
            if (!clipSegment(a, b, r, &t0, &t1)) {
                flush();
                continue;
            }
            if (piece.isEmpty())
                piece << a + t0 * (b - a);
            piece << a + t1 * (b - a);
            if (t1 < 1)
                flush();
        }
        flush();
    }
    painter.strokePath(pieces, c.pen);
    return true;
}

// The polygon whose region (ZRPolygonRegion) is a path's region in model
// units; empty for a path without one.
QPolygon pathPolygon(const QPainterPath& path, const BVGViewBox& box)
{
    // In model units, bounded to the view box and as much again on every
    // side, at most 32768 model units across: the cost of a region grows
    // with its rows, and nothing far outside the illustration is hit.
    const double margin = std::max<double>(std::max(box.width, box.height), 1.0);
    QRectF limit(double(box.min_x) - margin, double(box.min_y) - margin, double(box.width) + 2 * margin,
                 double(box.height) + 2 * margin);
    const QPointF centre(double(box.min_x) + double(box.width) / 2, double(box.min_y) + double(box.height) / 2);
    limit &= QRectF(centre.x() - 16384, centre.y() - 16384, 32768, 32768);
    if (!limit.isValid() || !std::isfinite(limit.width()) || !std::isfinite(limit.height()))
        return QPolygon();
    const QList<QPolygonF> parts = path.toSubpathPolygons(QTransform::fromScale(0.1, 0.1));
    const bool inside = limit.contains(path.boundingRect().isValid() ? QTransform::fromScale(0.1, 0.1).mapRect(
                                                                           path.boundingRect())
                                                                     : QRectF());
    // All subpaths in one polygon, each closed and joined to the first
    // point, so that the joins cancel out under the winding rule.
    QPolygon all;
    QPoint first;
    bool haveFirst = false;
    for (const QPolygonF& part : parts) {
        const QPolygonF p = inside ? part : clipped(part, limit);
        if (p.size() < 3)
            continue;
        const QPolygon q = p.toPolygon();
        if (!haveFirst) {
            first = q.first();
            haveFirst = true;
        } else {
            all << first;
        }
        all << q << q.first();
        if (all.size() > 1000000)
            return QPolygon();
    }
    if (haveFirst)
        all << first;
    return all.size() < 3 ? QPolygon() : all;
}

QRegion pathRegion(const QPainterPath& path, const BVGViewBox& box)
{
    const QPolygon polygon = pathPolygon(path, box);
    return polygon.isEmpty() ? QRegion() : ZRPolygonRegion(polygon);
}

// A box in model units known to contain the region that pathRegion makes
// of a path that is not empty: its control points (every point of its
// curves lies within them), scaled and rounded outward, with a unit to
// spare for the rounding of the polygon.
ZRRect pathBound(const QPainterPath& path)
{
    const QRectF r = path.controlPointRect();
    const auto bounded = [](double v) { return ZRTruncToInt(std::max(-1e9, std::min(1e9, v))); };
    return ZRRect{bounded(std::floor(r.left() * 0.1) - 2), bounded(std::floor(r.top() * 0.1) - 2),
                  bounded(std::ceil(r.right() * 0.1) + 2), bounded(std::ceil(r.bottom() * 0.1) + 2)};
}

bool Renderer::decidePath(DrawingContext& c, ZRBvgElement* e, bool hadBound)
{
    const QPainterPath& hit = c.hitSplit ? c.hitPath : c.path;
    if (hit.isEmpty()) {
        // No region at all: never culled.
        e->RemoveOptionalAttribute(m_look.view);
        return false;
    }
    // (A leaf that holds a bound comes here only when that bound left its
    // cull open.)
    const ZRBvgOptionalModelAttribute* held = hadBound ? ZRViewAttribute(e, m_look.view) : nullptr;
    hadBound = held && held->HoldsBound();
    const ZRRect bound = hadBound ? held->GetBound() : pathBound(hit);
    Verdict v = hadBound ? Verdict::Unsure : boundVerdict(bound, true);
    // A pixel of the region that is seen shows the element: its region is
    // made when it is asked for, not for the cull.
    if (v == Verdict::Unsure && showsPixel(hit))
        v = Verdict::Shown;
    if (v != Verdict::Unsure) {
        if (!hadBound) {
            auto* a = new ZRBvgOptionalModelAttribute(m_look.view);
            a->SetBound(bound, true);
            e->SetOptionalAttribute(m_look.view, a);
        }
        return v == Verdict::Culled;
    }
    return culled(*keepPathRegion(e, hit));
}

bool Renderer::showsPixel(const QPainterPath& hit) const
{
    bool invertible = false;
    const QTransform back = m_transform.inverted(&invertible);
    if (!invertible || m_target.visible.isEmpty())
        return false;
    // The middle of what is seen, in model units, and a few rows around it.
    const QRectF seen = back.mapRect(QRectF(m_visibleRect)) & QRectF(-1e9, -1e9, 2e9, 2e9);
    if (!seen.isValid())
        return false;
    const QPolygon polygon = pathPolygon(hit, *m_model.GetEffectiveViewBox());
    if (polygon.isEmpty())
        return false;
    const double cx = seen.center().x() * 0.1;
    std::vector<std::pair<int, int>> spans;
    for (const double f : {0.5, 0.25, 0.75, 0.1, 0.9}) {
        const int y = ZRTruncToInt(std::floor((seen.top() + f * seen.height()) * 0.1));
        if (!ZRPolygonRegionRow(polygon, y, spans))
            continue;
        for (const auto& span : spans) {
            // The pixel of the span nearest the middle column.
            const int x = ZRTruncToInt(std::max(double(span.first), std::min(double(span.second) - 1, std::floor(cx))));
            ZRRect pixel{x, y, x + 1, y + 1};
            ZRBvgOptionalModelAttribute::Widen(pixel, m_look.view);
            if (!culledBox(pixel))
                return true;
        }
    }
    return false;
}

ZRBvgOptionalModelAttribute* Renderer::keepRegion(ZRBvgElement* e, ZRRegion* region)
{
    auto* a = new ZRBvgOptionalModelAttribute(m_look.view);
    a->SetRegion(region);
    e->SetOptionalAttribute(m_look.view, a);
    return a;
}

ZRBvgOptionalModelAttribute* Renderer::keepPathRegion(ZRBvgElement* e, const QPainterPath& path)
{
    auto* region = new ZRRegion;
    region->SetHandle(pathRegion(path, *m_model.GetEffectiveViewBox()));
    return keepRegion(e, region);
}

void Renderer::end(ZRBvgElement* e)
{
    DrawingContext& c = top();
    if (c.kind == Kind::Path) {
        if (!m_hit) {
            if (!c.decideAtEnd || !decidePath(c, e, ZRViewAttribute(e, m_look.view) != nullptr)) {
                makeObjects(c);
                c.path.setFillRule(Qt::WindingFill);
                if (!drawFarPath(*m_painter, c)) {
                    if (c.hasFill && !ZRFillWithinRows(m_painter, c.path, c.brush))
                        m_painter->fillPath(c.path, c.brush);
                    if (c.hasStroke)
                        m_painter->strokePath(c.path, c.pen);
                }
            }
        } else if (!c.path.isEmpty()) {
            keepPathRegion(e, c.path);
        }
    } else if (c.kind == Kind::Text && m_hit && c.textRegion) {
        e->SetOptionalAttribute(m_look.view, c.textRegion.release());
    } else if (c.kind == Kind::Text && c.decideAtEnd) {
        ZRBvgOptionalModelAttribute* a = c.textRegion.release();
        e->SetOptionalAttribute(m_look.view, a);
        if (!culled(*a))
            for (const TextRun& run : m_runs)
                paintRun(run);
        m_runs.clear();
    }
    --m_depth;
}

void Renderer::paintRun(const TextRun& run)
{
    if (run.background)
        m_painter->fillRect(QRectF(run.at.x(), double(run.at.y()) - run.ascent, run.width, run.ascent + run.descent),
                            run.backgroundColor);
    m_painter->setPen(run.color);
    if (run.laidOut) {
        for (const QGlyphRun& glyphs : run.glyphs)
            m_painter->drawGlyphRun(QPointF(run.at), glyphs);
        return;
    }
    m_painter->setFont(run.font);
    m_painter->drawText(run.at, run.text);
}

void Renderer::text(DrawingContext& c, const ZRBvgTextDisplayData& t)
{
    if (t.HasCoord()) {
        const BVGPoint p = t.GetCoord();
        c.pathState.current = QPoint(ZRTruncToInt(double(p.x * 10.0f)), ZRTruncToInt(double(p.y * 10.0f)));
    }
    const QFont& f = font(c);
    ShapedText& shaped = FontCache::instance().shape(c.fontId, f, t.GetText());
    const bool empty = shaped.text.isEmpty();
    const QPoint at = c.pathState.current;
    const int cx = shaped.advance;
    const int endX = clampInt(std::int64_t(at.x()) + cx);
    // Only a text element keeps the rectangles of its runs.
    if (c.textRegion) {
        const int cy = empty ? 0 : c.fontHeight;
        const int up = ZRTruncToInt(cy / 1.2) / 10;
        auto* region = new ZRRegion;
        region->CreateRect(at.x() / 10, at.y() / 10 - up, endX / 10, clampInt((std::int64_t(at.y()) + cy) / 10 - up));
        c.textRegion->AddRegion(region, 1);
    }
    if (!m_hit && !empty) {
        makeObjects(c);
        TextRun run;
        run.at = at;
        run.text = shaped.text;
        run.width = cx;
        run.font = f;
        run.laidOut = shaped.laidOut && m_rasterGlyphs;
        if (run.laidOut)
            run.glyphs = glyphsOf(shaped, f);
        run.ascent = c.fontAscent;
        run.descent = c.fontDescent;
        run.background = c.hasTextBackground;
        run.backgroundColor = c.textBackground;
        run.color = c.textColor;
        if (c.decideAtEnd)
            m_runs.push_back(std::move(run));
        else
            paintRun(run);
    }
    // Runs without a coordinate continue behind this one, on its baseline.
    c.pathState.current = QPoint(endX, at.y());
}

void Renderer::image(DrawingContext& c, const ZRBvgImageDisplayData& d)
{
    const int x = ZRTruncToInt(std::trunc(double(d.GetCoord().x)) * 10);
    const int y = ZRTruncToInt(std::trunc(double(d.GetCoord().y)) * 10);
    const int w = ZRTruncToInt(double(d.GetWidth() * 10.0f));
    const int h = ZRTruncToInt(double(d.GetHeight() * 10.0f));
    ZRBvgElement* e = c.element;
    ZRBvgOptionalModelAttribute* a = ZRViewAttribute(e, m_look.view);
    if (m_hit || !a) {
        if (m_hit && !a) {
            auto* region = new ZRRegion;
            region->CreateRect(x / 10, y / 10, clampInt((std::int64_t(x) + w) / 10),
                               clampInt((std::int64_t(y) + h) / 10));
            keepRegion(e, region);
        }
        return;
    }
    if (d.HasImage() && w > 0 && h > 0)
        m_painter->drawImage(QRectF(x, y, w, h), d.GetImage());
}

void Renderer::layOutLeaf(ZRBvgElement* e)
{
    ZRRenderTarget target;
    target.dpi = m_target.regionDpi;
    Renderer hit(m_model, m_look, ZRRenderMode::HitRegion, target);
    if (m_depth > 0) {
        const DrawingContext& enclosing = top();
        DrawingContext& c = hit.push(enclosing.element);
        c.style = enclosing.style;
        c.attributes = enclosing.attributes;
    }
    for (IZRDisplayData* entry : e->GetDisplayData())
        entry->Accept(hit);
}

void Renderer::open(ZRBvgLayer& layer)
{
    VisitBegin(&layer);
    if (const ZRBvgStyleDisplayData* style = layer.GetStyle())
        VisitStyle(*style);
    VisitAttributes(layer.GetTempAttributes());
}

void Renderer::walk(ZRBvgLayer& layer)
{
    open(layer);
    for (IZRElement* child : layer.GetChildren()) {
        if (ZRBvgLayer* below = child->AsBvgLayer()) {
            walk(*below);
            continue;
        }
        // A leaf that holds its region keeps it.
        const ZRBvgOptionalModelAttribute* a = ZRViewAttribute(child, m_look.view);
        if (a && !a->HoldsBound())
            continue;
        for (IZRDisplayData* entry : child->GetDisplayData())
            entry->Accept(*this);
    }
    VisitEnd(&layer);
}

void Renderer::layOutSubtree(ZRBvgLayer& layer)
{
    // The layers above, outermost first, as their entries open them.
    std::vector<ZRBvgLayer*> above;
    for (IZRLayer* up = layer.GetParent(); up; up = up->GetParent())
        if (ZRBvgLayer* l = up->AsBvgLayer())
            above.push_back(l);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        open(**it);
    walk(layer);
    m_depth = 0;
}

int Renderer::run()
{
    const ZRDisplayList& list = m_model.GetDisplayData();
    if (m_painter && ZRFillsBackground(m_model))
        m_painter->fillRect(m_target.clientLogical, Qt::white);
    for (IZRDisplayData* entry : list)
        entry->Accept(*this);
    m_depth = 0;
    return 0;
}

// Device pixels of a length in logical units under the natural-size mapping
// (the effective view box onto the viewport), rounded as the device does,
// and back.
double naturalScale(ZRBvgModel& model)
{
    const int windowExtent = ZRTruncToInt(double(model.GetEffectiveViewBox()->height) * 10);
    const int viewportExtent = ZRTruncToInt(double(model.GetViewport()->height));
    if (windowExtent < 1 || viewportExtent < 1)
        return 0.1;
    return double(viewportExtent) / windowExtent;
}

} // namespace

bool ZRFillsBackground(ZRBvgModel& model)
{
    // The first drawable entry decides: an image covers the background.
    for (IZRDisplayData* entry : model.GetDisplayData()) {
        const ZRClassId id = entry->GetClassId();
        if (id == ZRBvgTextDisplayData::ClassId() || id == ZRBvgPathDisplayData::ClassId())
            return true;
        if (id == ZRBvgImageDisplayData::ClassId())
            return false;
    }
    return true;
}

int ZRFontHeight(const ZRBvgFontSize& size, float scaleRatio, double dpi, ZRBvgModel& model)
{
    static const int kKeywordPoints[] = {6, 8, 9, 10, 12, 14, 18};
    const double r = scaleRatio;
    const double v = size.value;
    if (!(dpi > 0))
        dpi = 96;
    const double toDevice = naturalScale(model);
    std::int64_t tenths;
    switch (size.unit) {
    case ZRBvgFontSize::Px: tenths = std::int64_t(ZRTruncToInt(v * r / dpi * 72)) * 10; break;
    case ZRBvgFontSize::Pt: tenths = ZRTruncToInt(r * v * 10); break;
    case ZRBvgFontSize::Keyword: {
        const int points = size.keyword >= 0 && size.keyword <= 6 ? kKeywordPoints[size.keyword] : 12;
        tenths = ZRTruncToInt(r * points * 10);
        break;
    }
    case ZRBvgFontSize::NoUnit: {
        const double length = ZRTruncToInt(v * 10 * r);
        const double y = std::round(length * toDevice);
        tenths = std::int64_t(ZRTruncToInt(r * y / dpi * 72)) * 10;
        break;
    }
    default: tenths = ZRTruncToInt(r * 120); break;
    }
    if (tenths == 0)
        tenths = 1;
    const double y = ZRTruncToInt(double(tenths) * dpi / 72);
    const double logicalHeight = std::round(y / toDevice);
    int height = ZRTruncToInt(std::fabs(logicalHeight) / 10 + 0.5);
    if (height < 1)
        height = 1;
    // Glyph rasterisers have their limits; no character is larger than this.
    return height > 100000 ? 100000 : height;
}

int ZRDrawDisplayList(ZRBvgModel& model, const ZRViewLook& look, ZRRenderMode mode, const ZRRenderTarget& target)
{
    if (mode == ZRRenderMode::Drawing && !target.painter)
        return -1;
    Renderer renderer(model, look, mode, target);
    return renderer.run();
}

void ZRLayOutRegions(ZRBvgModel& model, const ZRViewLook& look, ZRBvgLayer& layer, double dpi)
{
    ZRRenderTarget target;
    target.dpi = dpi;
    Renderer renderer(model, look, ZRRenderMode::HitRegion, target);
    renderer.layOutSubtree(layer);
}
