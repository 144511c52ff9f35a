#include "ZRGdi.h"

#include "../qemtoolkit.h"
#include "ZRToolkit.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

int mulDivRound(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return 0;
    return ZRTruncToInt(std::round(double(a) * double(b) / double(c)));
}

} // namespace

QTransform ZRMapping::transform() const
{
    const double sx = double(viewportExtX) / windowExtX;
    const double sy = double(viewportExtY) / windowExtY;
    return QTransform(sx, 0, 0, sy, -windowOrgX * sx, -windowOrgY * sy);
}

QPoint ZRMapping::toDevice(QPoint p) const
{
    return QPoint(mulDivRound(std::int64_t(p.x()) - windowOrgX, viewportExtX, windowExtX),
                  mulDivRound(std::int64_t(p.y()) - windowOrgY, viewportExtY, windowExtY));
}

QPoint ZRMapping::toLogical(QPoint p) const
{
    return QPoint(ZRTruncToInt(double(mulDivRound(p.x(), windowExtX, viewportExtX)) + windowOrgX),
                  ZRTruncToInt(double(mulDivRound(p.y(), windowExtY, viewportExtY)) + windowOrgY));
}

void ZRMapping::apply(QPainter* painter) const
{
    painter->setWindow(windowOrgX, windowOrgY, windowExtX, windowExtY);
    painter->setViewport(0, 0, viewportExtX, viewportExtY);
}

int ZRMakeMapping(float x, float y, float w, float h, float cw, float ch, ZRMapping& m, const char* source, int line)
{
    const int wx = ZRTruncToInt(double(w * 10.0f));
    const int wy = ZRTruncToInt(double(h * 10.0f));
    if (wx < 1 || wy < 1) {
        ZRRecordError(ZR_ERR_MAPPING, source, line, "SetWindowExt");
        return -1;
    }
    const int vx = ZRTruncToInt(double(cw));
    const int vy = ZRTruncToInt(double(ch));
    if (vx < 1 || vy < 1) {
        ZRRecordError(ZR_ERR_MAPPING, source, line, "SetViewportExt");
        return -1;
    }
    // The device's coordinates are 32-bit: a window that reaches beyond
    // them cannot be set.
    const double ox = std::trunc(double(x * 10.0f)), oy = std::trunc(double(y * 10.0f));
    constexpr double kReach = 1073741824.0;   // 2^30
    if (!(std::fabs(ox) + wx < kReach) || !(std::fabs(oy) + wy < kReach) || vx >= kReach || vy >= kReach) {
        ZRRecordError(ZR_ERR_MAPPING, source, line, "SetWindowOrg");
        return -1;
    }
    m.windowExtX = wx;
    m.windowExtY = wy;
    m.viewportExtX = vx;
    m.viewportExtY = vy;
    m.windowOrgX = int(ox);
    m.windowOrgY = int(oy);
    return 0;
}

QRegion ZRVisibleRegion(QPainter* painter, const QWidget* paintedWidget, const QRegion* paintRegion)
{
    QPaintDevice* device = painter->device();
    if (!device)
        return QRegion();
    QRect rect;
    if (device->devType() == QInternal::Widget) {
        rect = static_cast<QWidget*>(device)->rect();
    } else {
        const double ratio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
        rect = QRect(0, 0, int(std::ceil(device->width() / ratio)), int(std::ceil(device->height() / ratio)));
    }
    QRegion visible(rect);
    if (paintRegion && device == paintedWidget)
        visible &= *paintRegion;
    if (painter->hasClipping())
        visible &= painter->combinedTransform().map(painter->clipRegion());
    return visible;
}

namespace {

// A point of the rasteriser's grid: device pixels times 64.
struct GridPoint {
    std::int64_t x, y;
};

std::int64_t gcd64(std::int64_t a, std::int64_t b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b) {
        const std::int64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

std::int64_t floorDiv64(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The grid point of the edge p-q (p and q on either side of the row
// boundary) nearest to the boundary on its outside: p + k (q - p) / g with
// g the greatest common divisor of the edge's steps, so that it lies on the
// edge itself. above: the outside is y < limit, else y >= limit.
GridPoint cut(const GridPoint& p, const GridPoint& q, std::int64_t limit, bool above)
{
    const std::int64_t g = gcd64(q.x - p.x, q.y - p.y);
    const std::int64_t vx = (q.x - p.x) / g, vy = (q.y - p.y) / g;
    const bool pOut = above ? p.y < limit : p.y >= limit;
    std::int64_t k;
    if (above)
        k = pOut ? floorDiv64(limit - 1 - p.y, vy)      // vy > 0: the last k with y < limit
                 : floorDiv64(p.y - limit, -vy) + 1;     // vy < 0: the first k with y < limit
    else
        k = pOut ? floorDiv64(p.y - limit, -vy)          // vy < 0: the last k with y >= limit
                 : -floorDiv64(p.y - limit, vy);         // vy > 0: the first k with y >= limit
    return GridPoint{p.x + k * vx, p.y + k * vy};
}

// One closed outline clipped at a row boundary (Sutherland-Hodgman), cut
// at grid points of its edges.
std::vector<GridPoint> clipRows(const std::vector<GridPoint>& polygon, std::int64_t limit, bool above)
{
    std::vector<GridPoint> out;
    const auto inside = [&](const GridPoint& p) { return above ? p.y >= limit : p.y < limit; };
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const GridPoint& p = polygon[(i + n - 1) % n];
        const GridPoint& q = polygon[i];
        const bool pIn = inside(p), qIn = inside(q);
        if (pIn != qIn)
            out.push_back(cut(p, q, limit, above));
        if (qIn)
            out.push_back(q);
    }
    return out;
}

} // namespace

bool ZRFillWithinRows(QPainter* painter, const QPainterPath& path, const QBrush& brush, ZRRowFill mode)
{
    const QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    QPaintDevice* device = painter ? painter->device() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devType() != QInternal::Image ||
        device->devicePixelRatioF() != 1.0 || !painter->testRenderHint(QPainter::Antialiasing) || path.isEmpty())
        return false;
    const QTransform t = painter->combinedTransform();
    if (t.type() >= QTransform::TxProject)
        return false;
    // The outline as the rasteriser is given it: each point mapped, then
    // rounded to the grid; every figure closed.
    constexpr double kReach = 8192;   // device pixels: well within what it takes unclipped
    std::vector<std::vector<GridPoint>> figures;
    std::int64_t top = 0, bottom = 0;
    bool first = true;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.type != QPainterPath::MoveToElement && e.type != QPainterPath::LineToElement)
            return false;
        if (e.type == QPainterPath::MoveToElement) {
            if (i == count - 1)
                continue;
            figures.emplace_back();
        } else if (figures.empty()) {
            figures.emplace_back();
        }
        const QPointF m = t.map(QPointF(e.x, e.y));
        if (!(std::fabs(m.x()) < kReach && std::fabs(m.y()) < kReach))
            return false;
        const GridPoint p{qRound(m.x() * 64), qRound(m.y() * 64)};
        figures.back().push_back(p);
        top = first ? p.y : std::min(top, p.y);
        bottom = first ? p.y : std::max(bottom, p.y);
        first = false;
    }
    const std::int64_t rows = std::int64_t(device->height()) * 64;
    if (first || (top >= 0 && bottom < rows))
        return false;
    // The part of the outline in rows [first, last) of the device, moved up
    // by first rows (whole pixels: the rasteriser's cells move with them),
    // and the rows the rasteriser walks for it in each of its bands (edges
    // wholly above or below the rows cost nothing).
    struct Part {
        QPainterPath path;
        std::int64_t walked = 0;
    };
    const auto within = [&](int firstRow, int lastRow) {
        Part part;
        part.path.setFillRule(path.fillRule());
        const std::int64_t shift = std::int64_t(firstRow) * 64, limit = std::int64_t(lastRow - firstRow) * 64;
        for (const std::vector<GridPoint>& figure : figures) {
            std::vector<GridPoint> moved = figure;
            for (GridPoint& p : moved)
                p.y -= shift;
            moved = clipRows(clipRows(moved, 0, true), limit, false);
            if (moved.empty())
                continue;
            part.path.moveTo(moved.front().x / 64.0, moved.front().y / 64.0);
            for (std::size_t i = 1; i < moved.size(); ++i)
                part.path.lineTo(moved[i].x / 64.0, moved[i].y / 64.0);
            part.path.closeSubpath();
            for (std::size_t i = 0; i < moved.size(); ++i) {
                const GridPoint& a = moved[i];
                const GridPoint& b = moved[(i + 1) % moved.size()];
                if ((a.y < 0 && b.y < 0) || (a.y >= limit && b.y >= limit))
                    continue;
                part.walked += (a.y > b.y ? a.y - b.y : b.y - a.y) / 64 + 1;
            }
        }
        return part;
    };
    // The rasteriser walks the rows of every edge once for each band of
    // rows it draws (some 40), so that the cost grows with the square of
    // the rows: a plain colour over an image without clipping can be drawn
    // a strip of rows at a time, each strip an image of its own over the
    // same pixels, which pays where the edges could be cut near each strip.
    auto* image = static_cast<QImage*>(device);
    const bool stripsPossible = brush.style() == Qt::SolidPattern && !painter->hasClipping() &&
                                engine->systemClip().isEmpty() && painter->opacity() == 1.0 &&
                                painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                                (image->format() == QImage::Format_RGB32 ||
                                 image->format() == QImage::Format_ARGB32_Premultiplied);
    constexpr int kStrip = 64, kBand = 40, kStripCost = 500;   // a strip's own painter, in rows walked
    const int height = device->height();
    const int from = int(std::max<std::int64_t>(0, floorDiv64(top, 64)));
    const int to = int(std::min<std::int64_t>(height, floorDiv64(bottom, 64) + 1));
    const Part whole = within(0, height);
    std::vector<std::pair<int, Part>> strips;
    bool useStrips = stripsPossible && height > kStrip && mode != ZRRowFill::Whole;
    if (useStrips) {
        std::int64_t cost = 0;
        for (int row = from - from % kStrip; row < to; row += kStrip) {
            strips.emplace_back(row, within(row, std::min(row + kStrip, height)));
            cost += strips.back().second.walked * ((kStrip + kBand - 1) / kBand) + kStripCost;
        }
        const std::int64_t bands = std::max<std::int64_t>(1, (to - from + kBand - 1) / kBand);
        useStrips = mode == ZRRowFill::Strips || cost < whole.walked * bands;
    }
    if (!useStrips) {
        painter->save();
        painter->resetTransform();
        if (!whole.path.isEmpty())
            painter->fillPath(whole.path, brush);
        painter->restore();
        return true;
    }
    // The painter draws into these pixels as they are (constBits: no copy).
    uchar* const pixels = const_cast<uchar*>(image->constBits());
    for (const auto& [row, part] : strips) {
        if (part.path.isEmpty())
            continue;
        const int last = std::min(row + kStrip, height);
        QImage strip(pixels + qsizetype(row) * image->bytesPerLine(), image->width(), last - row,
                     image->bytesPerLine(), image->format());
        QPainter stripPainter(&strip);
        stripPainter.setRenderHint(QPainter::Antialiasing);
        stripPainter.fillPath(part.path, brush);
    }
    return true;
}
