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
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QVector>

#include <cmath>
#include <limits>
#include <memory>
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

ZRBvgOptionalModelAttribute* viewAttribute(const IZRElement* e, ZRViewId view)
{
    return dynamic_cast<ZRBvgOptionalModelAttribute*>(e->GetOptionalAttribute(view));
}

// The graphics state of one bracketed element while it is drawn.
struct DrawingContext {
    ZRBvgElement* element = nullptr;
    Kind kind = Kind::Other;
    ResolvedStyle style;
    ZRBvgTempAttributes attributes;
    ZRPathState pathState;
    QPainterPath path;
    std::unique_ptr<ZRBvgOptionalModelAttribute> textRegion;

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
};

class Renderer {
public:
    Renderer(ZRBvgModel& model, const ZRViewLook& look, ZRRenderMode mode, const ZRRenderTarget& target)
        : m_model(model), m_look(look), m_hit(mode == ZRRenderMode::HitRegion), m_target(target),
          m_painter(mode == ZRRenderMode::Drawing ? target.painter : nullptr)
    {
        if (m_painter)
            m_deviceScale = std::sqrt(std::fabs(m_painter->combinedTransform().determinant()));
    }

    int run();

private:
    void makeObjects(DrawingContext& c);
    const QFont& font(DrawingContext& c);
    void begin(ZRBvgElement* e);
    void end(ZRBvgElement* e);
    void text(DrawingContext& c, const ZRBvgTextDisplayData& t);
    void image(DrawingContext& c, const ZRBvgImageDisplayData& d);
    bool culled(ZRBvgElement* e) const;

    ZRBvgModel& m_model;
    const ZRViewLook& m_look;
    const bool m_hit;
    const ZRRenderTarget& m_target;
    QPainter* m_painter;
    double m_deviceScale = 0;   // device pixels per logical unit
    std::vector<std::unique_ptr<DrawingContext>> m_stack;
};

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
    if (c.element->IsLayer()) {
        auto* s = dynamic_cast<const IZRSelectable*>(c.element);
        selectable = s && s->IsSelectable();
    } else if (auto* s = dynamic_cast<const IZRSelectable*>(c.element->GetParent())) {
        selectable = s->IsSelectable();
    }
    const std::string& face = selectable && !settings.selectableFontName.empty() ? settings.selectableFontName
                                                                                 : settings.textFontName;
    int weight = c.attributes.fontWeight.set ? int(c.attributes.fontWeight.value)
                 : selectable && settings.selectableWeight != 400 ? settings.selectableWeight
                                                                  : settings.textWeight;
    const std::string& pitch = selectable && !settings.selectablePitch.empty() ? settings.selectablePitch
                                                                               : settings.textPitch;
    QFont f;
    if (!face.empty())
        f.setFamily(kaldor::fromSjis(face.data(), int(face.size())));
    if (weight <= 0)
        weight = 400;
    f.setWeight(QFont::Weight(std::min(weight, 1000)));
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    if (pitch == "fixed") {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setPixelSize(ZRFontHeight(c.style.fontSize, m_look.scaleRatio, m_target.dpi, m_model));
    c.font = f;
    return c.font;
}

bool Renderer::culled(ZRBvgElement* e) const
{
    ZRBvgOptionalModelAttribute* a = viewAttribute(e, m_look.view);
    if (!a)
        return false;
    ZRRect box;
    a->GetBoundingBox(box);
    const std::int64_t m = ZRSettings().marginWidth;
    const std::int64_t l = (box.left - m) * 10, t = (box.top - m) * 10;
    const std::int64_t r = (box.right + m) * 10, b = (box.bottom + m) * 10;
    const QRectF logicalBox(double(l), double(t), double(r - l), double(b - t));
    // Far beyond any device: bounded before it becomes a pixel rectangle.
    const QRectF device = m_painter->combinedTransform().mapRect(logicalBox) & QRectF(-1e8, -1e8, 2e8, 2e8);
    if (device.isEmpty())
        return true;
    return !m_target.visible.intersects(device.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void Renderer::begin(ZRBvgElement* e)
{
    auto c = std::make_unique<DrawingContext>();
    c->element = e;
    c->kind = e->IsLayer() ? Kind::Other : leafKind(e);
    if (m_stack.empty()) {
        c->style = ResolvedStyle::initial();
        c->attributes.Clear();
    } else {
        c->style = m_stack.back()->style;
        c->attributes = m_stack.back()->attributes;
    }
    // Every element starts at the origin: a relative first move is relative
    // to (0, 0).
    c->pathState = ZRPathState();
    if (c->kind == Kind::Text && m_hit)
        c->textRegion = std::make_unique<ZRBvgOptionalModelAttribute>(m_look.view);
    m_stack.push_back(std::move(c));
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

QRegion pathRegion(const QPainterPath& path, const BVGViewBox& box)
{
    // In model units, bounded to the view box and as much again on every
    // side, at most 32768 model units across: the cost of a region grows
    // with its height, and nothing far outside the illustration is hit.
    const double margin = std::max<double>(std::max(box.width, box.height), 1.0);
    QRectF limit(double(box.min_x) - margin, double(box.min_y) - margin, double(box.width) + 2 * margin,
                 double(box.height) + 2 * margin);
    const QPointF centre(double(box.min_x) + double(box.width) / 2, double(box.min_y) + double(box.height) / 2);
    limit &= QRectF(centre.x() - 16384, centre.y() - 16384, 32768, 32768);
    if (!limit.isValid() || !std::isfinite(limit.width()) || !std::isfinite(limit.height()))
        return QRegion();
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
            return QRegion();
    }
    if (haveFirst)
        all << first;
    return all.size() < 3 ? QRegion() : QRegion(all, Qt::WindingFill);
}

void Renderer::end(ZRBvgElement* e)
{
    DrawingContext& c = *m_stack.back();
    if (c.kind == Kind::Path) {
        if (!m_hit) {
            makeObjects(c);
            c.path.setFillRule(Qt::WindingFill);
            if (c.hasFill)
                m_painter->fillPath(c.path, c.brush);
            if (c.hasStroke)
                m_painter->strokePath(c.path, c.pen);
        } else if (!c.path.isEmpty()) {
            auto* region = new ZRRegion;
            region->SetHandle(pathRegion(c.path, *m_model.GetEffectiveViewBox()));
            auto* a = new ZRBvgOptionalModelAttribute(m_look.view);
            a->SetRegion(region);
            e->SetOptionalAttribute(m_look.view, a);
        }
    } else if (c.kind == Kind::Text && m_hit && c.textRegion) {
        e->SetOptionalAttribute(m_look.view, c.textRegion.release());
    }
    m_stack.pop_back();
}

void Renderer::text(DrawingContext& c, const ZRBvgTextDisplayData& t)
{
    if (t.HasCoord()) {
        const BVGPoint p = t.GetCoord();
        c.pathState.current = QPoint(ZRTruncToInt(double(p.x * 10.0f)), ZRTruncToInt(double(p.y * 10.0f)));
    }
    const std::string_view bytes = t.GetText();
    const QString s = bytes.empty() ? QString() : kaldor::fromSjis(bytes.data(), int(bytes.size()));
    const QFont& f = font(c);
    const QFontMetrics metrics(f);
    const QPoint at = c.pathState.current;
    const int cx = s.isEmpty() ? 0 : metrics.horizontalAdvance(s);
    const int endX = clampInt(std::int64_t(at.x()) + cx);
    if (m_hit) {
        // Only a text element keeps the rectangles of its runs.
        if (c.textRegion) {
            const int cy = s.isEmpty() ? 0 : metrics.height();
            const int up = ZRTruncToInt(cy / 1.2) / 10;
            auto* region = new ZRRegion;
            region->CreateRect(at.x() / 10, at.y() / 10 - up, endX / 10,
                               clampInt((std::int64_t(at.y()) + cy) / 10 - up));
            c.textRegion->AddRegion(region, 1);
        }
    } else if (!s.isEmpty()) {
        makeObjects(c);
        if (c.hasTextBackground)
            m_painter->fillRect(QRectF(at.x(), double(at.y()) - metrics.ascent(), cx, metrics.ascent() + metrics.descent()),
                                c.textBackground);
        m_painter->setFont(f);
        m_painter->setPen(c.textColor);
        m_painter->drawText(at, s);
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
    ZRBvgOptionalModelAttribute* a = viewAttribute(e, m_look.view);
    if (m_hit || !a) {
        if (m_hit && !a) {
            auto* region = new ZRRegion;
            region->CreateRect(x / 10, y / 10, clampInt((std::int64_t(x) + w) / 10),
                               clampInt((std::int64_t(y) + h) / 10));
            auto* attribute = new ZRBvgOptionalModelAttribute(m_look.view);
            attribute->SetRegion(region);
            e->SetOptionalAttribute(m_look.view, attribute);
        }
        return;
    }
    if (d.HasImage() && w > 0 && h > 0)
        m_painter->drawImage(QRectF(x, y, w, h), d.GetImage());
}

int Renderer::run()
{
    const ZRDisplayList& list = m_model.GetDisplayData();
    if (m_painter && ZRFillsBackground(m_model))
        m_painter->fillRect(m_target.clientLogical, Qt::white);

    for (std::size_t i = 0; i < list.size(); ++i) {
        IZRDisplayData* entry = list[i];
        const ZRClassId id = entry->GetClassId();
        if (id == ZRBvgBeginDisplayData::ClassId()) {
            ZRBvgElement* e = dynamic_cast<ZRBvgBeginDisplayData*>(entry)->GetOwner();
            if (!e)
                continue;
            if (!m_hit && m_target.cull && !e->IsLayer() && leafKind(e) != Kind::Other && culled(e)) {
                while (i + 1 < list.size() && list[i + 1]->GetClassId() != ZRBvgEndDisplayData::ClassId())
                    ++i;
                ++i;
                continue;
            }
            begin(e);
            continue;
        }
        if (m_stack.empty())
            continue;
        DrawingContext& c = *m_stack.back();
        if (id == ZRBvgEndDisplayData::ClassId()) {
            end(dynamic_cast<ZRBvgEndDisplayData*>(entry)->GetOwner());
        } else if (id == ZRBvgStyleDisplayData::ClassId()) {
            c.style.merge(*dynamic_cast<ZRBvgStyleDisplayData*>(entry));
            c.objectsValid = c.fontValid = false;
        } else if (id == ZRBvgTempAttributesDisplayData::ClassId()) {
            mergeAttributes(c.attributes, *dynamic_cast<ZRBvgTempAttributesDisplayData*>(entry));
            c.objectsValid = c.fontValid = false;
        } else if (id == ZRBvgTextDisplayData::ClassId()) {
            text(c, *dynamic_cast<ZRBvgTextDisplayData*>(entry));
        } else if (id == ZRBvgPathDisplayData::ClassId()) {
            ZRBvgPathDrawer drawer(c.path, c.pathState, m_hit, c.style.fill.kind != ZRBvgPaint::None,
                                   c.style.strokeWidth.value);
            drawer.Draw(*dynamic_cast<ZRBvgPathDisplayData*>(entry));
        } else if (id == ZRBvgImageDisplayData::ClassId()) {
            image(c, *dynamic_cast<ZRBvgImageDisplayData*>(entry));
        } else {
            ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "unknown display data");
        }
    }
    m_stack.clear();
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
