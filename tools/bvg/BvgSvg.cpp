/*
 * Turns the display list of a loaded model into SVG text in one pass. A begin entry pushes a copy
 * of the enclosing style state, style entries change the top state, and path and text entries
 * collect their output there until the end entry writes it and pops. Images go straight to the
 * output. Path geometry is collected in tenths of a model unit and divided by ten on writing.
 * Loading from raw bytes is a thin step in front that builds the model first.
 */
#include "BvgSvg.h"

#include "Codec.h"
#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgLayer.h"
#include "bvg/ZRBvgModelBuilder.h"
#include "bvg/ZRBvgPathDrawer.h"
#include "bvg/ZRBvgRenderer.h"
#include "bvg/ZRBvgStream.h"
#include "bvg/ZRBvgStyle.h"

#include <QBuffer>
#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace bvg {

namespace {

QByteArray number(double v) { return QByteArray::number(v, 'g', 7); }

// Red sits in the lowest byte, so 0x0000ff becomes #ff0000; the top byte is ignored.
QByteArray colour(std::uint32_t c)
{
    // Holds the hash sign, six digits and the terminating zero exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    return text;
}

QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// The style state of the open elements, resolved as the toolkit does.
struct State {
    ZRBvgPaint fill;
    ZRBvgPaint stroke;
    ZRBvgLength strokeWidth;
    ZRBvgDashArray dash;
    ZRBvgChoice cap, join, miter;
    ZRBvgFontSize fontSize;
    ZRBvgElement* element = nullptr;
    // Gathers the path entries of one element, in tenths of a model unit, until its end entry.
    QPainterPath path;
    ZRPathState pathState;
    QByteArray text;          // the runs of a text element
    // True once text holds an opening text tag that the end entry has to close.
    bool textOpen = false;
};

// State of an outermost element. No kind is left at Inherit, and merge lets none in, so the code
// that writes attributes has no inheritance left to resolve.
State initial()
{
    State s;
    s.fill.kind = ZRBvgPaint::Color;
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

// Copies only the properties that the entry sets. None counts as set: a child with stroke None
// switches off a stroke taken over from its parent.
void merge(State& s, const ZRBvgStyleDisplayData& e)
{
    if (e.GetFill().kind != ZRBvgPaint::Inherit)
        s.fill = e.GetFill();
    if (e.GetStroke().kind != ZRBvgPaint::Inherit)
        s.stroke = e.GetStroke();
    if (e.GetStrokeWidth().kind != ZRBvgLength::Inherit)
        s.strokeWidth = e.GetStrokeWidth();
    if (e.GetDashArray().kind != ZRBvgDashArray::Inherit)
        s.dash = e.GetDashArray();
    if (e.GetLineCap().kind != ZRBvgChoice::Inherit)
        s.cap = e.GetLineCap();
    if (e.GetLineJoin().kind != ZRBvgChoice::Inherit)
        s.join = e.GetLineJoin();
    if (e.GetMiterLimit().kind != ZRBvgChoice::Inherit)
        s.miter = e.GetMiterLimit();
    if (e.GetFontSize().kind != ZRBvgFontSize::Inherit)
        s.fontSize = e.GetFontSize();
}

QByteArray paintAttributes(const State& s, float ratio)
{
    QByteArray a;
    a += " fill=\"" + (s.fill.kind == ZRBvgPaint::None ? QByteArray("none") : colour(s.fill.color)) + "\"";
    if (s.stroke.kind == ZRBvgPaint::None) {
        a += " stroke=\"none\"";
        return a;
    }
    // Cuts the scaled width to tenths and keeps at least one tenth, so thin lines stay visible:
    // width 0.25 at ratio 0.5 gives 1.25, cut to 1, written as 0.1.
    const double width = std::max(1.0, std::trunc(double(s.strokeWidth.value) * 10 * ratio)) / 10;
    a += " stroke=\"" + colour(s.stroke.color) + "\" stroke-width=\"" + number(width) + "\"";
    static const char* caps[] = {"butt", "round", "square"};
    static const char* joins[] = {"miter", "round", "bevel"};
    // Codes outside 0 to 2 fall back to butt for caps, but to round for joins.
    a += QByteArray(" stroke-linecap=\"") + caps[s.cap.code >= 0 && s.cap.code <= 2 ? s.cap.code : 0] + "\"";
    a += QByteArray(" stroke-linejoin=\"") + joins[s.join.code >= 0 && s.join.code <= 2 ? s.join.code : 1] + "\"";
    // SVG does not allow a miter limit below 1.
    a += " stroke-miterlimit=\"" + number(std::max(1.0f, s.miter.value)) + "\"";
    if (s.dash.kind == ZRBvgDashArray::List && s.dash.count() > 0) {
        QByteArray list;
        const int n = s.dash.count();
        // An odd list is written twice so that dashes and gaps pair up: 5,2,1 becomes 5,2,1,5,2,1.
        // The lengths are scaled and cut to tenths like the stroke width.
        for (int i = 0; i < (n % 2 ? 2 * n : n); ++i)
            list += (i ? "," : "") + number(std::trunc(double(s.dash.lengths[std::size_t(i % n)]) * 10 * ratio) / 10);
        a += " stroke-dasharray=\"" + list + "\"";
    }
    return a;
}

// Path data of a device path in logical units, written in model units.
QByteArray pathData(const QPainterPath& path)
{
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += "M"; break;
        case QPainterPath::LineToElement: d += "L"; break;
        case QPainterPath::CurveToElement: d += "C"; break;
        // Qt stores a cubic curve as one CurveTo element followed by two data elements, so the C
        // is written once and the other two points follow after a space.
        case QPainterPath::CurveToDataElement: d += " "; break;
        }
        d += number(e.x / 10) + " " + number(e.y / 10);
    }
    return d;
}

} // namespace

QByteArray toSvg(ZRBvgModel& model)
{
    const BVGViewport port = *model.GetViewport();
    const BVGViewBox box = *model.GetEffectiveViewBox();
    // Only the widths decide the scale for strokes, dashes and fonts; a view box of zero width
    // gives 1 instead of a division by zero.
    const float ratio = box.width != 0 ? port.width / box.width : 1.0f;
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\"";
    out += " width=\"" + number(port.width) + "\" height=\"" + number(port.height) + "\" viewBox=\"" +
           number(box.min_x) + " " + number(box.min_y) + " " + number(box.width) + " " + number(box.height) +
           "\" preserveAspectRatio=\"none\">\n";
    // Paints the view box white first, so that the drawing does not stand on a transparent ground.
    out += "<rect x=\"" + number(box.min_x) + "\" y=\"" + number(box.min_y) + "\" width=\"" + number(box.width) +
           "\" height=\"" + number(box.height) + "\" fill=\"#ffffff\"/>\n";

    std::vector<State> stack;
    for (IZRDisplayData* entry : model.GetDisplayData()) {
        const ZRClassId id = entry->GetClassId();
        if (id == ZRBvgBeginDisplayData::ClassId()) {
            // The new element inherits the style of the enclosing one, but its path and text start
            // empty; otherwise the parent's geometry would be written a second time with the
            // child.
            State s = stack.empty() ? initial() : stack.back();
            s.element = dynamic_cast<ZRBvgBeginDisplayData*>(entry)->GetOwner();
            s.path = QPainterPath();
            s.pathState = ZRPathState();
            s.text.clear();
            s.textOpen = false;
            stack.push_back(s);
            continue;
        }
        // Entries outside an open element are dropped, which also keeps back and pop_back off an
        // empty stack.
        if (stack.empty())
            continue;
        State& s = stack.back();
        if (id == ZRBvgStyleDisplayData::ClassId()) {
            merge(s, *dynamic_cast<ZRBvgStyleDisplayData*>(entry));
        } else if (id == ZRBvgPathDisplayData::ClassId()) {
            // Path and path state live in the element's state, so successive path entries carry on
            // the same outline. The drawer gets fill and stroke width as they stand here, while
            // the attributes are taken at the end entry; a style entry in between reaches only the
            // attributes.
            ZRBvgPathDrawer(s.path, s.pathState, false, s.fill.kind != ZRBvgPaint::None, s.strokeWidth.value)
                .Draw(*dynamic_cast<ZRBvgPathDisplayData*>(entry));
        } else if (id == ZRBvgTextDisplayData::ClassId()) {
            auto* t = dynamic_cast<ZRBvgTextDisplayData*>(entry);
            const std::string_view bytes = t->GetText();
            const QString text = kaldor::fromSjis(bytes.data(), int(bytes.size()));
            // The first run opens the text element and fixes its size and colour; a style entry
            // after it does not change them for later runs.
            if (!s.textOpen) {
                const double size = ZRFontHeight(s.fontSize, ratio, 96, model) / 10.0;
                // Text without a fill is written in black, not left out.
                const ZRColorRef ink = s.fill.kind == ZRBvgPaint::None ? 0 : s.fill.color;
                s.text += "<text font-family=\"sans-serif\" font-size=\"" + number(size) + "\" fill=\"" +
                          colour(ink) + "\">";
                s.textOpen = true;
            }
            s.text += "<tspan";
            // A run without a coordinate follows on from the previous run. Coordinates are cut to
            // tenths: 12.37 becomes 12.3.
            if (t->HasCoord())
                s.text += " x=\"" + number(std::trunc(t->GetCoord().x * 10.0f) / 10) + "\" y=\"" +
                          number(std::trunc(t->GetCoord().y * 10.0f) / 10) + "\"";
            s.text += ">" + escaped(text) + "</tspan>";
        } else if (id == ZRBvgImageDisplayData::ClassId()) {
            auto* image = dynamic_cast<ZRBvgImageDisplayData*>(entry);
            if (image->HasImage()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                image->GetImage().save(&buffer, "PNG");
                // The position is cut to whole units, while width and height keep one decimal. The
                // picture is embedded as PNG data, so the SVG needs no other file.
                out += "<image x=\"" + number(std::trunc(image->GetCoord().x)) + "\" y=\"" +
                       number(std::trunc(image->GetCoord().y)) + "\" width=\"" +
                       number(std::trunc(image->GetWidth() * 10.0f) / 10) + "\" height=\"" +
                       number(std::trunc(image->GetHeight() * 10.0f) / 10) +
                       "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," + png.toBase64() +
                       "\"/>\n";
            }
        } else if (id == ZRBvgEndDisplayData::ClassId()) {
            // The path goes out before the text, so the text lies on top whatever the order of the
            // entries. Nested elements have ended by now, so they lie beneath this element's own
            // path and text.
            if (!s.path.isEmpty())
                out += "<path d=\"" + pathData(s.path) + "\"" + paintAttributes(s, ratio) + "/>\n";
            if (s.textOpen)
                out += s.text + "</text>\n";
            stack.pop_back();
        }
    }
    out += "</svg>\n";
    return out;
}

QByteArray bvgToSvg(const QByteArray& bvg)
{
    ZRMemoryStreamBuf buffer(bvg.constData(), std::size_t(bvg.size()));
    std::istream in(&buffer);
    ZRBvgModelBuilder builder(in);
    std::unique_ptr<IZRModel> model(builder.build());
    // The cast gives null both when no model was built and when it is of another type; either way
    // the result is an empty array.
    auto* bvgModel = dynamic_cast<ZRBvgModel*>(model.get());
    return bvgModel ? toSvg(*bvgModel) : QByteArray();
}

} // namespace bvg
