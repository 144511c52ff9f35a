/*
 * Shows one model in one widget: it works out which rectangle of the model fills the client area,
 * paints it, finds elements under client positions and renders the model for printing. The first
 * paint or view change reads the client size and fits the model; a paint or print then lays out
 * the view's regions, which searches, bounds and the changed area go on to use. The visible
 * window, held in model units, drives both painting and the conversion of client points, so the
 * two agree. The model is looked up by serial number on each use, because it may go away before
 * the view.
 */
#include "ZRBvgViewService.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "../framework/ZRProfile.h"
#include "../framework/ZRRegion.h"
#include "ZRBvgLayer.h"
#include "ZRBvgOptionalModelAttribute.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

ZR_DEFINE_CLASS_ID(ZRBvgViewService)

namespace {

const char kSource[] = "bvg/ZRBvgViewService";

// NaN, infinity, zero and negative values all fail, so a value that passes can be divided by.
bool positive(float v) { return v > 0 && std::isfinite(v); }

// The right and bottom edges of a ZRRect lie just outside it, so their differences give the size:
// left 2 and right 5 make a width of 3, covering 2, 3 and 4.
QRect toQRect(const ZRRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// QRect::intersects of a box and a rectangle of positive size, inline for a
// box of positive size too.
bool meets(const QRect& box, const QRect& area)
{
    // A default QRect() is not valid and takes the second way, where a null rectangle intersects
    // nothing; a candidate without a box is therefore never hit.
    return box.isValid() ? ZRRectsMeet(box, area) : box.intersects(area);
}

QRect regionBox(const ZRRegion& region)
{
    ZRRect box;
    region.GetBox(box);
    return toQRect(box);
}

void prepare(QPainter* p)
{
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

bool isCandidate(const IZRElement* e)
{
    const ZRClassId id = e->GetClassId();
    // The class ids are compared for equality, so an element that reports another id is no
    // candidate, whatever it derives from.
    return id == ZRBvgLayerWithSelectableText::ClassId() || id == ZRBvgLayerWithSelectablePath::ClassId();
}

// The colours the options do not give are read from the profile, which is
// looked for and read once per view service.
class ColourSource {
public:
    // Null options count as having no flag set, which sends each colour to the profile or its
    // fallback.
    ColourSource(const ZRViewServiceOptions* options) : m_options(options), m_flags(options ? options->flags : 0) {}
    ZRColorRef get(std::uint32_t bit, ZRColorRef ZRViewServiceOptions::*field, const char* section, const char* key,
                   ZRColorRef fallback)
    {
        if (m_options && (m_flags & bit))
            return m_options->*field;
        if (!m_profile) {
            bool exists = false;
            const std::string path = ZRProfilePath(&exists);
            // The object is made even when no profile exists, so that the next colour does not
            // look for the file again.
            m_profile = std::make_unique<ZRProfileText>(exists ? path : std::string());
        }
        return ZRColorRef(m_profile->ReadNumber(section, key, std::int32_t(fallback)));
    }

private:
    const ZRViewServiceOptions* m_options;
    std::uint32_t m_flags;
    std::unique_ptr<ZRProfileText> m_profile;
};

// The buffer of the double-buffered paint, kept for the process: the
// buffers of one size are one, so that a paint allocates none. Another size
// replaces it. Painting runs on the thread of the windows only.
QImage& backBuffer(const QSize& size)
{
    static QImage buffer;
    // The size compared is in device pixels and ignores the pixel ratio, which the buffer keeps
    // from the last paint; the caller therefore sets the ratio each time.
    if (buffer.size() != size || buffer.format() != QImage::Format_RGB32)
        buffer = QImage(size, QImage::Format_RGB32);
    return buffer;
}

// 1 when the drawing's white background covers every pixel of an area of
// that size at the origin.
bool coversWithWhite(ZRBvgModel& model, const ZRMapping& mapping, const ZRRenderTarget& target, const QSize& size)
{
    // The client rectangle is mapped back to device units and must contain the full area, since
    // rounding in the logical units may leave an edge pixel uncovered.
    return ZRFillsBackground(model) &&
           mapping.transform().mapRect(QRectF(target.clientLogical)).contains(QRectF(QPointF(0, 0), size));
}

// 1 when drawing straight into the painter gives what copying the buffer
// into it gives: an image of the buffer's size and format, and nothing of
// the painter's own state (transform, clipping, composition, opacity,
// background, hints, direction) that the copy would apply or the drawing
// would take.
bool drawsAsTheBuffer(QPainter* dc, const QSize& size)
{
    QPaintDevice* device = dc->device();
    // The device type is checked before the cast below, which is valid for a QImage alone.
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(device);
    // These are the hints that prepare() turns on. It turns none off, so another hint already set
    // on the painter would stay in force and could change the pixels.
    const QPainter::RenderHints ours =
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
    return image->format() == QImage::Format_RGB32 && image->size() == size && image->devicePixelRatio() == 1.0 &&
           dc->combinedTransform().isIdentity() && !dc->hasClipping() &&
           dc->compositionMode() == QPainter::CompositionMode_SourceOver && dc->opacity() == 1.0 &&
           dc->backgroundMode() == Qt::TransparentMode && (dc->renderHints() & ~ours) == 0 &&
           dc->layoutDirection() == Qt::LayoutDirectionAuto;   // as the buffer's painter has it
}

} // namespace

// Hears of the model's changes of geometry for its view.
class ZRBvgViewService::GeometryWatch : public IZRGeometryWatcher {
public:
    // The model keeps a pointer to this object from here on, so the view's destructor has to
    // unregister it before it is destroyed.
    GeometryWatch(ZRBvgViewService& view, ZRBvgModel& model) : m_view(view) { model.AddGeometryWatcher(this); }
    void GeometryChanging(ZRBvgLayer& layer) override
    {
        // While no layout exists there is nothing to preserve. Otherwise the regions are made with
        // the resolution of that layout, not that of a later paint.
        ZRBvgModel* model = m_view.GetModel();
        if (model && m_view.m_regionsLaidOut)
            ZRLayOutRegions(*model, m_view.m_look, layer, m_view.m_regionDpi);
    }

private:
    ZRBvgViewService& m_view;
};

// Keeps the region of the window's latest paint event: a paint straight into
// the window draws only what that region shows.
class ZRWindowWatcher : public QObject {
public:
    explicit ZRWindowWatcher(QWidget* window)
    {
        // Without a window no event is seen, and known stays false.
        if (window)
            window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            region = static_cast<QPaintEvent*>(event)->region();
            known = true;
        }
        // False lets the event travel on to the window, which still has to paint itself.
        return false;
    }
    QRegion region;
    bool known = false;
};

// The constructor fixes the look, the fit mode and the callback but leaves the client size and the
// visible window unset; ensureInitialized() supplies those later.
ZRBvgViewService::ZRBvgViewService(QWidget* window, ZRBvgModel* model, const ZRViewServiceOptions* options)
    : m_window(window), m_watcher(std::make_unique<ZRWindowWatcher>(window))
{
    m_look.view = ZRNewViewId();
    if (model) {
        m_geometryWatch = std::make_unique<GeometryWatch>(*this, *model);
        // The serial number is kept instead of the pointer, so that GetModel() can answer null
        // once the model has gone.
        m_modelSerial = model->GetSerial();
        const float boxWidth = model->GetEffectiveViewBox()->width;
        const float ratio = model->GetViewport()->width / boxWidth;
        // A viewport 200 wide over a view box 100 wide gives 2. A box width of zero gives infinity
        // or NaN, which becomes 1.
        m_look.scaleRatio = positive(ratio) ? ratio : 1.0f;
    }
    const std::uint32_t flags = options ? options->flags : 0;
    if (options && (flags & ZR_OPTION_FIT_MODE))
        m_fitMode = options->fitMode;
    // One source serves the six colours below, so the profile is read at most once, and not at all
    // when the options give every colour.
    ColourSource colours(options);
    m_look.highlightTextColor = colours.get(ZR_OPTION_HIGHLIGHT_TEXT_COLOR, &ZRViewServiceOptions::highlightTextColor,
                                            "highlight", "text_fore_color", 0);
    m_look.highlightTextBackgroundColor =
        colours.get(ZR_OPTION_HIGHLIGHT_TEXT_BACKGROUND_COLOR, &ZRViewServiceOptions::highlightTextBackgroundColor,
                    "highlight", "text_back_color", 0x00FFFF);
    m_look.reverseTextColor = colours.get(ZR_OPTION_REVERSE_TEXT_COLOR, &ZRViewServiceOptions::reverseTextColor,
                                          "reverse", "text_fore_color", 0xFFFFFF);
    m_look.reverseTextBackgroundColor =
        colours.get(ZR_OPTION_REVERSE_TEXT_BACKGROUND_COLOR, &ZRViewServiceOptions::reverseTextBackgroundColor,
                    "reverse", "text_back_color", 0);
    m_look.highlightPathColor = colours.get(ZR_OPTION_HIGHLIGHT_PATH_COLOR, &ZRViewServiceOptions::highlightPathColor,
                                            "highlight", "path_color", 0x00FFFF);
    m_look.highlightFillColor = colours.get(ZR_OPTION_HIGHLIGHT_FILL_COLOR, &ZRViewServiceOptions::highlightFillColor,
                                            "highlight", "closed_path_fill_color", 0x00FFFF);
    if (options && (flags & ZR_OPTION_NOTIFY))
        m_notify = options->notify;
    if (options && (flags & ZR_OPTION_USER_DATA))
        m_userData = options->userData;
}

ZRBvgViewService::~ZRBvgViewService()
{
    // With the model gone there is nothing to unregister from. While it lives, the watcher must go
    // first: the member is destroyed after this body, and the model would be left with a dangling
    // pointer.
    if (ZRBvgModel* model = GetModel()) {
        model->RemoveGeometryWatcher(m_geometryWatch.get());
        ZRRemoveViewAttributes(model, m_look.view);
    }
}

ZRBvgModel* ZRBvgViewService::GetModel() const { return ZRBvgModel::FindBySerial(m_modelSerial); }

// The QPointer turns null when the widget is deleted, and the client area is then empty.
QRect ZRBvgViewService::readClientRect() const { return m_window ? m_window->rect() : QRect(); }

void ZRBvgViewService::notify(int event) const
{
    if (m_notify)
        m_notify(event, m_userData);
}

// Mode 1 keeps the natural size, one viewport unit per client pixel, from the view box's corner.
// Other modes show the whole box, centred, and widen the window along the axis with room to spare.
// Take a view box of 100 by 50, a viewport of 200 by 100 and a client of 400 by 400. Mode 1 gives
// 200 by 200. Otherwise the ratios are 2 and 4, so the width stays 100, the height becomes 50 / (2
// / 4) = 100, and y moves up by 25.
ZRViewWindow ZRBvgViewService::FittedWindow(float cw, float ch, int fitMode) const
{
    ZRViewWindow w;
    ZRBvgModel* model = GetModel();
    if (!model)
        return w;
    const BVGViewBox box = *model->GetEffectiveViewBox();
    const BVGViewport port = *model->GetViewport();
    w = {box.min_x, box.min_y, box.width, box.height};
    // Without a client area (or a viewport) nothing can be fitted: the view
    // box stands in until the window has a size.
    if (!positive(cw) || !positive(ch) || !positive(port.width) || !positive(port.height))
        return w;
    if (fitMode == 1) {
        w.width = cw * (box.width / port.width);
        w.height = ch * (box.height / port.height);
        return w;
    }
    const float c = cw / port.width;
    const float d = ch / port.height;
    // The smaller of the two ratios limits the scale, so the window grows along the axis with the
    // larger one.
    if (c >= d) {
        w.width = box.width / (d / c);
        w.height = box.height;
    } else {
        w.width = box.width;
        w.height = box.height / (c / d);
    }
    w.x = box.min_x - (w.width - box.width) / 2;
    w.y = box.min_y - (w.height - box.height) / 2;
    return w;
}

// Sets the visible window and derives the zoom from it, so the two must not be set apart. The
// client size has to be current before the call, as the fitted window is computed from it.
void ZRBvgViewService::setVisibleWindow(const ZRViewWindow& w)
{
    m_visible = w;
    const ZRViewWindow fitted = FittedWindow(float(m_client.width()), float(m_client.height()), m_fitMode);
    // The zoom is the visible height as a percentage of the fitted height, so a smaller number
    // means a larger picture: 50 of 100 units visible gives 50. A fitted height of zero gives no
    // finite value, and 100 is stored.
    const float zoom = w.height / fitted.height * 100.0f;
    m_zoom = std::isfinite(zoom) ? zoom : 100.0f;
}

void ZRBvgViewService::ensureInitialized()
{
    if (m_initialized)
        return;
    m_client = readClientRect();
    setVisibleWindow(FittedWindow(float(m_client.width()), float(m_client.height()), m_fitMode));
    // The flag is set before the notification, so a callback that asks for the view info gets it,
    // and one that changes the view does not initialise it a second time.
    m_initialized = 1;
    notify(ZR_EVENT_INITIALIZED);
}

QPoint ZRBvgViewService::ClientToModel(QPoint p) const
{
    // Held well inside the integer range, so that the rectangles made from
    // the points stay representable.
    const auto bounded = [](double v) { return ZRTruncToInt(std::max(-1e9, std::min(1e9, v))); };
    const float cw = float(m_client.width());
    const float ch = float(m_client.height());
    // With 200 units visible from x = 10 in a client 400 wide, pixel 100 becomes 200 / 400 * 100 +
    // 10 = 60.
    return QPoint(bounded(double(m_visible.width / cw * float(p.x()) + m_visible.x)),
                  bounded(double(m_visible.height / ch * float(p.y()) + m_visible.y)));
}

double ZRBvgViewService::deviceDpi(QPainter* dc) const
{
    // A null painter is allowed, as is a device that reports no resolution; both get 96.
    if (dc && dc->device() && dc->device()->logicalDpiY() > 0)
        return dc->device()->logicalDpiY();
    return 96;
}

// The caller must have checked that the model lives. Calling this before each drawing is cheap,
// since an unchanged geometry returns at once.
void ZRBvgViewService::layOutRegions(double dpi)
{
    ZRBvgModel* model = GetModel();
    // The resolution is not compared: a later call with another dpi keeps the layout, and
    // m_regionDpi still tells what it was made with.
    if (m_regionsLaidOut && model->GetGeometrySerial() == m_geometrySerial)
        return;
    // The layout needs no device: texts are measured with the device's
    // resolution, and every region is made in model units. What was made of
    // the geometry before goes.
    if (m_regionsLaidOut)
        ZRRemoveViewAttributes(model, m_look.view);
    m_regionsLaidOut = true;
    m_regionDpi = dpi;
    m_geometrySerial = model->GetGeometrySerial();
    // The model holds the view's attribute from the layout on; the region of
    // the whole is made only when asked for.
    model->SetOptionalAttribute(m_look.view, new ZRBvgOptionalModelAttribute(m_look.view));
    // The candidates point to attributes that were just removed, so the list has to be collected
    // again before the next search uses it.
    m_candidatesValid = false;
    notify(ZR_EVENT_REGIONS_BUILT);
}

ZRBvgOptionalModelAttribute* ZRBvgViewService::makeRegions(ZRBvgLayer& layer)
{
    // The layout comes first, because the layer's own region is asked for next and rests on its
    // subtree. The attribute is looked up last, once both steps have had their effect.
    ZRLayOutRegions(*GetModel(), m_look, layer, m_regionDpi);
    layer.GetRegion(m_look.view);
    return ZRViewAttribute(&layer, m_look.view);
}

void ZRBvgViewService::makeChangedRegions(ZRBvgLayer& layer)
{
    // Laying out a changed layer takes in its whole subtree, so the walk stops there. An unchanged
    // layer is searched further, as a changed one may lie below it.
    if (layer.IsChanged()) {
        ZRLayOutRegions(*GetModel(), m_look, layer, m_regionDpi);
        return;
    }
    for (IZRElement* child : layer.GetChildren())
        if (ZRBvgLayer* below = child->AsBvgLayer())
            makeChangedRegions(*below);
}

// Unites the leaves' boxes into the caller's box, which should start out empty. On false the box
// holds a partial union and must not be used.
bool ZRBvgViewService::subtreeBound(ZRBvgLayer& layer, QRect& box) const
{
    for (IZRElement* child : layer.GetChildren()) {
        if (ZRBvgLayer* below = child->AsBvgLayer()) {
            if (!subtreeBound(*below, box))
                return false;
            continue;
        }
        const ZRBvgOptionalModelAttribute* a = ZRViewAttribute(child, m_look.view);
        if (!a)
            return false;
        // A stored bound is preferred to the region, so no region has to be made here. A leaf with
        // an attribute but neither of the two adds nothing.
        if (a->HoldsBound()) {
            box |= toQRect(a->GetBound());
        } else if (a->GetRegion()) {
            box |= regionBox(*a->GetRegion());
        }
    }
    return true;
}

bool ZRBvgViewService::holdsLayer(const ZRBvgLayer& layer) const
{
    const ZRBvgModel* model = GetModel();
    return model && ZRModelOf(&layer) == model;
}

void ZRBvgViewService::GetLayerBounds(ZRBvgLayer& layer, ZRRect& box)
{
    // The result is cleared first, so that the early return leaves zeros rather than the caller's
    // old values.
    box = ZRRect{};
    if (!m_regionsLaidOut || !holdsLayer(layer))
        return;
    if (ZRBvgOptionalModelAttribute* a = makeRegions(layer))
        a->GetBoundingBox(box);
}

int ZRBvgViewService::UpdateView(QPainter* dc)
{
    ZRBvgModel* model = GetModel();
    if (!model) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "the view's model is gone");
        return -1;
    }
    if (!dc || !dc->isActive()) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRBvgViewService::UpdateView");
        return -1;
    }
    // This must precede the size comparison: on the first paint it reads the client size, and the
    // comparison then finds no change and keeps the fitted window.
    ensureInitialized();
    m_previousClient = m_client;
    m_client = readClientRect();
    if (m_client.size() != m_previousClient.size()) {
        if (m_previousClient.width() <= 0 || m_previousClient.height() <= 0 || !positive(m_visible.width) ||
            !positive(m_visible.height)) {
            // Nothing to keep the scale of: fit the illustration anew.
            setVisibleWindow(FittedWindow(float(m_client.width()), float(m_client.height()), m_fitMode));
        } else {
            // Keep the scale: the same model units per pixel.
            const float sx = float(m_previousClient.width()) / m_visible.width;
            const float sy = float(m_previousClient.height()) / m_visible.height;
            setVisibleWindow({m_visible.x, m_visible.y, float(m_client.width()) / sx, float(m_client.height()) / sy});
        }
    }

    const float cw = float(m_client.width());
    const float ch = float(m_client.height());
    const double dpi = deviceDpi(dc);
    ZRMapping hitMapping;
    ZRViewWindow natural = FittedWindow(cw, ch, 1);
    if (ZRMakeMapping(0, 0, natural.width, natural.height, cw, ch, hitMapping, kSource, __LINE__) != 0)
        return -1;
    // The regions have to exist before the drawing, which is told below that they are due.
    layOutRegions(dpi);

    ZRMapping mapping;
    if (ZRMakeMapping(m_visible.x, m_visible.y, m_visible.width, m_visible.height, cw, ch, mapping, kSource,
                      __LINE__) != 0)
        return -1;
    ZRRenderTarget target;
    target.dpi = dpi;
    target.cull = true;
    target.clientLogical = QRect(mapping.toLogical(QPoint(0, 0)), mapping.toLogical(QPoint(int(cw), int(ch))));
    target.regionsDue = true;
    // This can differ from target.dpi, because a layout made for another device stays in use until
    // the geometry changes.
    target.regionDpi = m_regionDpi;

    // InvalidateChangedArea() sets this flag for one paint; it is cleared after the drawing, and
    // the next paint chooses between the two ways below again.
    if (m_changedAreaPending) {
        // Straight into the window: its update region clips the drawing.
        target.visible = ZRVisibleRegion(dc, m_window, m_watcher->known ? &m_watcher->region : nullptr);
        // Saving and restoring keeps the mapping and the hints from leaking into the caller's
        // painter.
        dc->save();
        mapping.apply(dc);
        prepare(dc);
        target.painter = dc;
        ZRDrawDisplayList(*model, m_look, ZRRenderMode::Drawing, target);
        dc->restore();
        m_changedAreaPending = 0;
    } else if (drawsAsTheBuffer(dc, m_client.size()) && coversWithWhite(*model, mapping, target, m_client.size())) {
        // An image of the window's size that the buffer would be copied into
        // whole: the drawing goes straight into it, with the same pixels.
        dc->save();
        mapping.apply(dc);
        prepare(dc);
        target.painter = dc;
        target.visible = QRegion(0, 0, int(cw), int(ch));
        ZRDrawDisplayList(*model, m_look, ZRRenderMode::Drawing, target);
        dc->restore();
    } else {
        const double ratio = dc->device()->devicePixelRatioF() > 0 ? dc->device()->devicePixelRatioF() : 1.0;
        // Rounding up keeps the last partial pixel: 101 client pixels at a ratio of 1.5 need
        // 151.5, so the buffer gets 152.
        QImage& buffer = backBuffer(QSize(int(std::ceil(cw * ratio)), int(std::ceil(ch * ratio))));
        if (buffer.isNull()) {
            ZRRecordError(ZR_ERR_MAPPING, kSource, __LINE__, "CreateCompatibleBitmap");
            return -1;
        }
        // This must be set before a painter opens on the buffer, so that the drawing uses client
        // coordinates; it also makes the copy below come out at client size.
        buffer.setDevicePixelRatio(ratio);
        // The white background that the drawing paints over the whole buffer
        // makes a fill of its own needless (the buffer holds the last paint).
        const bool covered = ratio == 1.0 && coversWithWhite(*model, mapping, target, buffer.size());
        if (!covered)
            buffer.fill(Qt::white);
        {
            // The block ends this painter before the buffer is copied, so that the drawing is
            // complete by then.
            QPainter memory(&buffer);
            mapping.apply(&memory);
            prepare(&memory);
            target.painter = &memory;
            target.visible = QRegion(0, 0, int(cw), int(ch));
            ZRDrawDisplayList(*model, m_look, ZRRenderMode::Drawing, target);
        }
        dc->save();
        // Source replaces the target's pixels instead of blending with them.
        dc->setCompositionMode(QPainter::CompositionMode_Source);
        dc->drawImage(QPoint(0, 0), buffer);
        dc->restore();
    }
    notify(ZR_EVENT_PAINTED);
    return 0;
}

int ZRBvgViewService::InvalidateChangedArea()
{
    ZRBvgModel* model = GetModel();
    if (!model) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "the view's model is gone");
        return -1;
    }
    ZRMapping mapping;
    if (ZRMakeMapping(m_visible.x, m_visible.y, m_visible.width, m_visible.height, float(m_client.width()),
                      float(m_client.height()), mapping, kSource, __LINE__) != 0)
        return -1;
    // The regions of changed layers must be made before the changed region is put together from
    // the model.
    if (m_regionsLaidOut)
        makeChangedRegions(*model);
    std::unique_ptr<ZRRegion> changed(model->CreateChangedRegion(m_look.view));
    ZRRect box;
    changed->GetBox(box);
    const double m = ZRSettings().marginWidth;
    // The mapping's logical units are tenths of a model unit here. The value is cut to a whole
    // unit first: 11.5 becomes 11 and then 110.
    const auto toLogical = [](double v) { return ZRTruncToInt(double(ZRTruncToInt(v)) * 10); };
    // The margin is taken once at the left and top and twice at the right and bottom: a box from
    // 10 to 20 with a margin of 3 gives 7 to 26.
    const QPoint a = mapping.toDevice(QPoint(toLogical(box.left - m), toLogical(box.top - m)));
    const QPoint b = mapping.toDevice(QPoint(toLogical(box.right + 2 * m), toLogical(box.bottom + 2 * m)));
    // Within the window's reach (the rest cannot be seen anyway).
    const auto bounded = [](int v) { return std::max(-1000000, std::min(1000000, v)); };
    // The limits also keep the subtraction below within int, as the difference is at most 2000000.
    const int left = bounded(std::min(a.x(), b.x())), right = bounded(std::max(a.x(), b.x()));
    const int top = bounded(std::min(a.y(), b.y())), bottom = bounded(std::max(a.y(), b.y()));
    const QRect area(left, top, right - left, bottom - top);
    // The flag is set even when no area is left to update, so the next paint, whatever causes it,
    // draws straight into the painter.
    m_changedAreaPending = 1;
    if (m_window && !area.isEmpty())
        m_window->update(area);
    return 0;
}

// Changes the view's state but asks for no repaint, which is left to the caller. When both flags
// are set, the visible window wins and the zoom is ignored.
int ZRBvgViewService::SetViewInfo(const ZRViewInfo& info)
{
    if (!GetModel()) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "the view's model is gone");
        return -1;
    }
    ensureInitialized();
    if (info.flags & ZR_VIEWINFO_VISIBLE) {
        setVisibleWindow({info.visibleX, info.visibleY, info.visibleWidth, info.visibleHeight});
    } else if (info.flags & ZR_VIEWINFO_ZOOM) {
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(info.zoom > 0)) {
            ZRRecordError(ZR_ERR_ZOOM, kSource, __LINE__, "ZRBvgViewService::SetViewInfo");
            return -1;
        }
        const ZRViewWindow fitted = FittedWindow(float(m_client.width()), float(m_client.height()), m_fitMode);
        ZRViewWindow w;
        // The zoom scales the fitted window, matching setVisibleWindow(), which derives the same
        // percentage back. At 50, half of the fitted width and height is shown.
        w.width = info.zoom / 100.0f * fitted.width;
        w.height = info.zoom / 100.0f * fitted.height;
        // The centre is kept: a window from 0 to 200 narrowed to 100 starts at 50.
        w.x = m_visible.x + (m_visible.width - w.width) / 2;
        w.y = m_visible.y + (m_visible.height - w.height) / 2;
        setVisibleWindow(w);
    }
    return 0;
}

// Unlike SetViewInfo(), this does not initialise the view. The client size it reports is the one
// read at the last paint or at initialisation, not the widget's size at this moment.
int ZRBvgViewService::GetViewInfo(ZRViewInfo& info)
{
    ZRBvgModel* model = GetModel();
    if (!m_initialized || !model) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "ZRBvgViewService::GetViewInfo");
        return -1;
    }
    info.size = sizeof(ZRViewInfo);
    info.flags = 31;
    info.viewportWidth = model->GetViewport()->width;
    info.viewportHeight = model->GetViewport()->height;
    const BVGViewBox* box = model->GetEffectiveViewBox();
    info.viewBoxX = box->min_x;
    info.viewBoxY = box->min_y;
    info.viewBoxWidth = box->width;
    info.viewBoxHeight = box->height;
    info.clientWidth = float(m_client.width());
    info.clientHeight = float(m_client.height());
    info.visibleX = m_visible.x;
    info.visibleY = m_visible.y;
    info.visibleWidth = m_visible.width;
    info.visibleHeight = m_visible.height;
    info.zoom = m_zoom;
    return 0;
}

int ZRBvgViewService::SearchElements(const ZRSearchCriteria& criteria, std::vector<IZRElement*>& result,
                                     const IZRModel*& holder)
{
    result.clear();
    holder = nullptr;
    ZRBvgModel* model = GetModel();
    if (!model) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "the view's model is gone");
        return -1;
    }
    // Set before the search begins, so the holder names the model even when nothing is found.
    holder = model;
    const ZRElementList& children = model->GetChildren();
    // This kind needs neither a client area nor regions, so it works before initialisation. Its
    // results come in drawing order, whereas the area searches list the topmost first.
    if (criteria.kind == ZR_SEARCH_ALL) {
        for (IZRElement* child : children)
            if (isCandidate(child))
                result.push_back(child);
        return 0;
    }
    // Without a visible window client coordinates have no meaning yet; that counts as finding
    // nothing, not as an error.
    if (!m_initialized)
        return 0;
    int left, top, right, bottom;
    switch (criteria.kind) {
    case ZR_SEARCH_POINT: {
        if (!criteria.area) {
            ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no point");
            return -1;
        }
        const auto* p = static_cast<const std::int32_t*>(criteria.area);
        const int s = ZRSettings().rectSize;
        // The point becomes a box of rectSize client pixels. Subtracting the half on the far side
        // keeps an odd size whole: 5 around 10 runs from 8 to 13.
        left = p[0] - s / 2;
        top = p[1] - s / 2;
        right = p[0] + s - s / 2;
        bottom = p[1] + s - s / 2;
        break;
    }
    case ZR_SEARCH_RECTANGLE: {
        if (!criteria.area) {
            ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no rectangle");
            return -1;
        }
        // Four integers are read as left, top, right and bottom. Opposite corners may come in
        // either order, since the area is sorted after the conversion.
        const auto* r = static_cast<const std::int32_t*>(criteria.area);
        left = r[0];
        top = r[1];
        right = r[2];
        bottom = r[3];
        break;
    }
    case 0:
        ZRRecordError(ZR_ERR_VALUE, kSource, __LINE__, "search kind 0");
        return -1;
    default:
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "unknown search kind");
        return -1;
    }
    const QPoint a = ClientToModel(QPoint(left, top));
    const QPoint b = ClientToModel(QPoint(right, bottom));
    ZRRect area{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    // Magnified, a few pixels can fall inside one model unit: the rectangle
    // then still covers that unit.
    if (area.right == area.left)
        area.right = area.left + 1;
    if (area.bottom == area.top)
        area.bottom = area.top + 1;
    if (!m_candidatesValid)
        collectCandidates();
    const QRect areaRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    // Cutting the area to the grid's box keeps the cell range small. An empty grid has to leave
    // here, because gridColumn() and gridRow() divide by the box's size.
    const QRect covered = areaRect & m_gridBox;
    if (covered.isEmpty() || m_grid.empty())
        return 0;
    const int x0 = gridColumn(covered.left()), x1 = gridColumn(covered.right());
    const int y0 = gridRow(covered.top()), y1 = gridRow(covered.bottom());
    // Tests go from cheap to costly. The box may still be a loose bound, so a hit on it makes the
    // real region and checks the tighter box before the region itself decides. The candidate is
    // changed in place, so later searches reuse the region.
    const auto test = [&](int i) {
        Candidate& c = m_candidates[size_t(i)];
        if (!meets(c.box, areaRect))
            return;
        if (!c.attribute) {
            makeCandidateRegion(c);
            if (!meets(c.box, areaRect))
                return;
        }
        ZRRegion* region = c.attribute->GetRegion();
        if (region && region->ContainsRect(area))
            result.push_back(c.element);
    };
    // The topmost first, as drawn last. A cell lists its candidates in
    // drawing order; a pick within one cell (the usual one) walks it
    // backwards. Of several cells, the candidates whose box meets the
    // rectangle are gathered, each once, and tested from the last drawn.
    if (x0 == x1 && y0 == y1) {
        // The cells are stored row by row: with 6 columns, column 2 of row 1 is cell 8.
        const std::vector<int>& cell = m_grid[size_t(y0) * size_t(m_gridColumns) + size_t(x0)];
        for (auto it = cell.rbegin(); it != cell.rend(); ++it)
            test(*it);
        return 0;
    }
    m_picked.clear();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int i : m_grid[size_t(y) * size_t(m_gridColumns) + size_t(x)])
                if (meets(m_candidates[size_t(i)].box, areaRect) &&
                    std::find(m_picked.begin(), m_picked.end(), i) == m_picked.end())
                    m_picked.push_back(i);
    // A higher index was drawn later, so picks 3, 7 and 5 are tested as 7, 5, 3.
    std::sort(m_picked.begin(), m_picked.end(), std::greater<int>());
    for (int i : m_picked)
        test(i);
    return 0;
}

int ZRBvgViewService::gridColumn(int x) const
{
    // The product is taken in 64 bits, as a coordinate near 1e9 times the columns would overflow
    // int. In a box 100 wide from 0 with 4 columns, 50 falls in column 2 and 99 in column 3. The
    // box must not be empty.
    return int(std::clamp<qint64>((qint64(x) - m_gridBox.left()) * m_gridColumns / m_gridBox.width(), 0,
                                  m_gridColumns - 1));
}

int ZRBvgViewService::gridRow(int y) const
{
    return int(std::clamp<qint64>((qint64(y) - m_gridBox.top()) * m_gridRows / m_gridBox.height(), 0,
                                  m_gridRows - 1));
}

void ZRBvgViewService::buildGrid()
{
    m_grid.clear();
    m_gridBox = QRect();
    m_gridColumns = m_gridRows = 0;
    for (const Candidate& c : m_candidates)
        m_gridBox |= c.box;
    // The grid stays empty with no columns or rows, the state in which a search returns before it
    // asks for a cell.
    if (m_gridBox.isEmpty())
        return;
    // About four candidates a cell, at most 256 cells a side.
    const int side = std::clamp(int(std::sqrt(double(m_candidates.size()) / 4.0)) + 1, 1, 256);
    // There are never more columns than model units, so a narrow drawing gets no needless cells.
    m_gridColumns = std::min(side, std::max(1, m_gridBox.width()));
    m_gridRows = std::min(side, std::max(1, m_gridBox.height()));
    m_grid.assign(size_t(m_gridColumns) * size_t(m_gridRows), {});
    // Going through the indices upwards puts each cell's list in drawing order, which the backward
    // walk in SearchElements() relies on.
    for (int i = 0; i < int(m_candidates.size()); ++i) {
        const QRect& b = m_candidates[size_t(i)].box;
        if (b.isEmpty())
            continue;
        for (int y = gridRow(b.top()); y <= gridRow(b.bottom()); ++y)
            for (int x = gridColumn(b.left()); x <= gridColumn(b.right()); ++x)
                m_grid[size_t(y) * size_t(m_gridColumns) + size_t(x)].push_back(i);
    }
}

void ZRBvgViewService::makeCandidateRegion(Candidate& c)
{
    c.attribute = makeRegions(*c.layer);
    // The exact box replaces the bound, but the grid is not rebuilt. The candidate stays listed in
    // the cells of its bound, which contains the region, so no search misses it.
    c.box = regionBox(*c.attribute->GetRegion());
}

void ZRBvgViewService::collectCandidates()
{
    m_candidates.clear();
    // Set before any return, so an empty list counts as collected too. The first layout resets it,
    // and the candidates are then gathered for real.
    m_candidatesValid = true;
    ZRBvgModel* model = GetModel();
    if (!model)
        return;
    if (m_regionsLaidOut) {
        for (IZRElement* child : model->GetChildren()) {
            ZRBvgLayer* layer = child->AsBvgLayer();
            if (!layer || !isCandidate(child))
                continue;
            // A null attribute marks a candidate whose region is not made yet.
            Candidate c{child, layer, nullptr, QRect()};
            ZRBvgOptionalModelAttribute* attribute = ZRViewAttribute(child, m_look.view);
            if (attribute && attribute->GetRegion()) {
                c.attribute = attribute;
                c.box = regionBox(*attribute->GetRegion());
            } else if (!subtreeBound(*layer, c.box)) {
                // The failed walk may have left part of a union in the box, so it is emptied, and
                // the region is made now because no bound can stand in for it.
                c.box = QRect();
                makeCandidateRegion(c);
            }
            m_candidates.push_back(c);
        }
    }
    // Built once the list is complete, since the cells hold indices into it; for an empty list
    // this clears the old grid.
    buildGrid();
}

// Draws the whole view box at viewport size, whatever the window shows at the moment. The painter
// serves just to tell the resolution and may be null. On failure the caller's bitmap is left
// untouched.
int ZRBvgViewService::CreateBitmapImageForPrinting(QPainter* dc, QImage* bitmap)
{
    ZRBvgModel* model = GetModel();
    if (!model) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "the view's model is gone");
        return -1;
    }
    if (!bitmap) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRBvgViewService::CreateBitmapImageForPrinting");
        return -1;
    }
    const BVGViewport port = *model->GetViewport();
    // Fractions are dropped: a viewport 210.7 wide gives 210 pixels.
    const int width = ZRTruncToInt(double(port.width));
    const int height = ZRTruncToInt(double(port.height));
    const BVGViewBox box = *model->GetEffectiveViewBox();
    ZRMapping mapping;
    if (ZRMakeMapping(box.min_x, box.min_y, box.width, box.height, float(width), float(height), mapping, kSource,
                      __LINE__) != 0)
        return -1;
    const double dpi = deviceDpi(dc);
    // The images of the drawing need this view's regions.
    layOutRegions(dpi);
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        ZRRecordError(ZR_ERR_MAPPING, kSource, __LINE__, "CreateCompatibleBitmap");
        return -1;
    }
    // An inch is 0.0254 metres, so 96 dpi becomes 3779.5, rounded to 3780 dots per metre.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    {
        // The painter has to end before the image is handed out, hence the block.
        QPainter painter(&image);
        mapping.apply(&painter);
        prepare(&painter);
        ZRRenderTarget target;
        target.painter = &painter;
        target.dpi = dpi;
        // Nothing is culled here, as the print must not depend on what is visible in the window.
        target.cull = false;
        target.clientLogical = QRect(mapping.toLogical(QPoint(0, 0)), mapping.toLogical(QPoint(width, height)));
        target.regionsDue = true;
        target.regionDpi = m_regionDpi;
        ZRDrawDisplayList(*model, m_look, ZRRenderMode::Drawing, target);
    }
    *bitmap = image;
    return 0;
}
