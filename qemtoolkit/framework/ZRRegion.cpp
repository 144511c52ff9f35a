#include "ZRRegion.h"

#include <QPolygon>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Coordinates are held within +-1e9, so that every width and height of a
// rectangle stays representable.
int bounded(int v) { return v < -1000000000 ? -1000000000 : v > 1000000000 ? 1000000000 : v; }

QRect toQRect(int left, int top, int right, int bottom)
{
    left = bounded(left);
    top = bounded(top);
    right = bounded(right);
    bottom = bounded(bottom);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

// A polygon edge that is not horizontal, from its upper end down; dir is
// +1 for an edge drawn downwards, -1 for one drawn upwards.
struct ScanEdge {
    std::int64_t yTop, yBottom, xTop, xBottom;
    int dir;
};

// Coordinates are taken within this, so that a span scaled back stays an int.
constexpr std::int64_t kScanLimit = std::int64_t(1) << 29;

// ceil(a / b) and floor(a / b) for b > 0.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::vector<ScanEdge> scanEdges(const QPolygon& polygon, std::int64_t scale, std::int64_t* crossings)
{
    const auto clamp = [](std::int64_t v) { return std::max(-kScanLimit, std::min(kScanLimit, v)); };
    std::vector<ScanEdge> edges;
    edges.reserve(std::size_t(polygon.size()));
    *crossings = 0;
    const int n = int(polygon.size());
    for (int i = 0; i < n; ++i) {
        const QPoint& a = polygon[i];
        const QPoint& b = polygon[(i + 1) % n];
        std::int64_t ax = floorDiv(clamp(a.x()), scale), ay = floorDiv(clamp(a.y()), scale);
        std::int64_t bx = floorDiv(clamp(b.x()), scale), by = floorDiv(clamp(b.y()), scale);
        if (ay == by)
            continue;
        int dir = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            dir = -1;
        }
        edges.push_back(ScanEdge{ay, by, ax, bx, dir});
        *crossings += by - ay;
    }
    return edges;
}

} // namespace

namespace {

// The scan edges of a polygon at the scale that its region is laid out at:
// the crossings (an edge's rows) bound the work and the rectangles, and at
// the last scale every edge crosses one row at most, so that the work stays
// that of the polygon's points.
std::vector<ScanEdge> scaledEdges(const QPolygon& polygon, std::int64_t* scale)
{
    constexpr std::int64_t kMaxCrossings = std::int64_t(1) << 18;
    std::int64_t crossings = 0;
    *scale = 1;
    std::vector<ScanEdge> edges = scanEdges(polygon, *scale, &crossings);
    while (crossings > kMaxCrossings && *scale < kScanLimit) {
        *scale *= 2;
        edges = scanEdges(polygon, *scale, &crossings);
    }
    return edges;
}

// The spans of row y (scaled units) from the crossings of the edges that
// cross it, sorted by x: row y holds the pixels from a crossing to the next
// while the winding between them is not 0; an edge crosses the rows from
// its upper end to the one above its lower end, at the x of the row's top
// rounded up.
void rowSpans(std::vector<std::pair<std::int64_t, int>>& cross,
              std::vector<std::pair<std::int64_t, std::int64_t>>& spans)
{
    std::sort(cross.begin(), cross.end());
    spans.clear();
    int winding = 0;
    for (const auto& c : cross) {
        const int before = winding;
        winding += c.second;
        if (before == 0 && winding != 0) {
            if (!spans.empty() && spans.back().second >= c.first)
                continue;   // joins the span before, which it touches
            spans.emplace_back(c.first, c.first);
        } else if (before != 0 && winding == 0) {
            spans.back().second = c.first;
            if (spans.back().second <= spans.back().first)
                spans.pop_back();
        }
    }
}

std::int64_t crossingAt(const ScanEdge& e, std::int64_t y)
{
    return e.xTop + ceilDiv((y - e.yTop) * (e.xBottom - e.xTop), e.yBottom - e.yTop);
}

} // namespace

QRegion ZRPolygonRegion(const QPolygon& polygon)
{
    std::int64_t scale = 1;
    std::vector<ScanEdge> edges = scaledEdges(polygon, &scale);
    std::sort(edges.begin(), edges.end(), [](const ScanEdge& l, const ScanEdge& r) { return l.yTop < r.yTop; });

    // Rows with the same spans as the row above join its band.
    std::vector<QRect> rects;
    std::vector<std::pair<std::int64_t, int>> cross;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans, above;
    std::vector<std::size_t> active;
    std::size_t next = 0, band = 0;
    std::int64_t aboveRow = 0;
    std::int64_t y = edges.empty() ? 0 : edges.front().yTop;
    while (next < edges.size() || !active.empty()) {
        if (active.empty() && edges[next].yTop > y)
            y = edges[next].yTop;
        while (next < edges.size() && edges[next].yTop == y)
            active.push_back(next++);
        cross.clear();
        for (std::size_t k = 0; k < active.size();) {
            const ScanEdge& e = edges[active[k]];
            if (e.yBottom <= y) {
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            cross.emplace_back(crossingAt(e, y), e.dir);
            ++k;
        }
        if (cross.empty())
            continue;   // the edges of this row all ended above it
        rowSpans(cross, spans);
        if (!spans.empty() && spans == above && aboveRow == y - 1 && band < rects.size()) {
            for (std::size_t k = band; k < rects.size(); ++k)
                rects[k].setBottom(int(y * scale + scale - 1));
        } else if (!spans.empty()) {
            band = rects.size();
            for (const auto& s : spans)
                rects.emplace_back(int(s.first * scale), int(y * scale), int((s.second - s.first) * scale),
                                   int(scale));
        }
        above.swap(spans);
        aboveRow = y;
        ++y;
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

bool ZRPolygonRegionRow(const QPolygon& polygon, int y, std::vector<std::pair<int, int>>& spans)
{
    spans.clear();
    std::int64_t scale = 1;
    const std::vector<ScanEdge> edges = scaledEdges(polygon, &scale);
    const std::int64_t row = floorDiv(y, scale);
    std::vector<std::pair<std::int64_t, int>> cross;
    for (const ScanEdge& e : edges)
        if (e.yTop <= row && row < e.yBottom)
            cross.emplace_back(crossingAt(e, row), e.dir);
    std::vector<std::pair<std::int64_t, std::int64_t>> scaled;
    rowSpans(cross, scaled);
    for (const auto& s : scaled)
        spans.emplace_back(int(s.first * scale), int(s.second * scale));
    return !spans.empty();
}

void ZRRegion::CreateEmpty()
{
    m_region = QRegion();
    m_parts.clear();
    m_valid = true;
}

void ZRRegion::CreateRect(int left, int top, int right, int bottom)
{
    m_region = QRegion(toQRect(left, top, right, bottom));
    m_parts.clear();
    m_valid = true;
}

void ZRRegion::SetHandle(const QRegion& region)
{
    m_region = region;
    m_parts.clear();
    m_valid = true;
}

const QRegion& ZRRegion::GetHandle() const
{
    flush();
    return m_region;
}

// Unites the parts pairwise, so that n parts cost about n log n.
void ZRRegion::flush() const
{
    if (m_parts.empty())
        return;
    std::vector<QRegion> regions;
    regions.reserve(m_parts.size() + 1);
    for (const Part& part : m_parts)
        regions.push_back(part.region);
    regions.push_back(m_region);
    m_parts.clear();
    while (regions.size() > 1) {
        std::vector<QRegion> next;
        next.reserve(regions.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < regions.size(); i += 2)
            next.push_back(regions[i].united(regions[i + 1]));
        if (regions.size() % 2)
            next.push_back(regions.back());
        regions.swap(next);
    }
    m_region = regions.front();
}

int ZRRegion::kind() const
{
    if (!m_valid)
        return ZR_RGN_ERROR;
    flush();
    if (m_region.isEmpty())
        return ZR_RGN_NULLREGION;
    return m_region.rectCount() == 1 ? ZR_RGN_SIMPLEREGION : ZR_RGN_COMPLEXREGION;
}

int ZRRegion::Combine(const QRegion& other, int mode)
{
    if (!m_valid)
        return ZR_RGN_ERROR;
    if (mode == ZR_RGN_OR) {
        if (!other.isEmpty()) {
            if (m_parts.empty())
                m_partsBox = QRect();
            m_parts.emplace_back(other);
            m_partsBox |= m_parts.back().box;
        }
        return m_region.isEmpty() && m_parts.empty() ? ZR_RGN_NULLREGION : ZR_RGN_COMPLEXREGION;
    }
    flush();
    switch (mode) {
    case ZR_RGN_AND: m_region = m_region.intersected(other); break;
    case ZR_RGN_XOR: m_region = m_region.xored(other); break;
    case ZR_RGN_DIFF: m_region = m_region.subtracted(other); break;
    case ZR_RGN_COPY: m_region = other; break;
    default: return ZR_RGN_ERROR;
    }
    return kind();
}

int ZRRegion::ContainsRect(const ZRRect& rect) const
{
    QRect r = toQRect(rect.left, rect.top, rect.right, rect.bottom);
    if (!m_valid || r.isEmpty())
        return 0;
    if (m_region.intersects(r))
        return 1;
    if (m_parts.empty() || !m_partsBox.intersects(r))
        return 0;
    // As QRegion::intersects tests each part: its box, then (for a part of
    // more than one rectangle) its rectangles.
    const auto meets = [&r](const QRect& a) { return ZRRectsMeet(a, r); };
    for (const Part& part : m_parts) {
        if (!meets(part.box))
            continue;
        if (part.count == 1)
            return 1;
        for (const QRect* a = part.rects; a != part.rects + part.count; ++a)
            if (meets(*a))
                return 1;
    }
    return 0;
}

int ZRRegion::GetBox(ZRRect& rect) const
{
    rect = ZRRect{};
    if (!m_valid)
        return ZR_RGN_ERROR;
    QRect box = m_region.boundingRect();
    if (!m_parts.empty())
        box |= m_partsBox;
    if (!box.isEmpty()) {
        rect.left = box.left();
        rect.top = box.top();
        rect.right = box.left() + box.width();
        rect.bottom = box.top() + box.height();
    }
    return m_region.isEmpty() && m_parts.empty() ? ZR_RGN_NULLREGION
           : m_parts.empty() && m_region.rectCount() == 1 ? ZR_RGN_SIMPLEREGION
                                                           : ZR_RGN_COMPLEXREGION;
}

int ZRRegion::Delete()
{
    if (!m_valid)
        return 0;
    m_region = QRegion();
    m_parts.clear();
    m_valid = false;
    return 1;
}
