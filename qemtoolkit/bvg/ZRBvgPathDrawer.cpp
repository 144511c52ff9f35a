/*
 * Turns path commands into QPainterPath figures in logical units, ten to a model unit. Draw
 * decodes one command into a list of points and passes it to polylineRun or curveRun; arcs go
 * through arc, which makes cubic curves or a straight line. These either draw the run itself or,
 * when outlines() holds, the closed strip that ZRHitOutline lays around it. The state carries the
 * current point, the subpath start, the open figure and the last control point from one command to
 * the next, so commands must be drawn in path order.
 */
#include "ZRBvgPathDrawer.h"

#include "../framework/ZRToolkit.h"
#include "ZRBvgDisplayData.h"

#include <QPointF>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.28318530718;

// Integer coordinates stay within 32 bits however the data adds up.
int clampInt(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(v);
}

// A model value in logical units: times 10 (in single precision, as the data
// is), truncated toward zero.
int logical(float v) { return ZRTruncToInt(double(v * 10.0f)); }

// n is the origin: (0, 0) for absolute commands, the reference point for relative ones. With x =
// 1.25 and n.x() = 30 the result is 12 + 30 = 42; the sum is made in 64 bits and then clamped.
QPoint offsetPoint(float x, float y, QPoint n)
{
    return QPoint(clampInt(std::int64_t(logical(x)) + n.x()), clampInt(std::int64_t(logical(y)) + n.y()));
}

QPoint reflect(QPoint c, QPoint r)
{
    return QPoint(clampInt(2 * std::int64_t(c.x()) - r.x()), clampInt(2 * std::int64_t(c.y()) - r.y()));
}

QPoint truncPoint(double x, double y) { return QPoint(ZRTruncToInt(x), ZRTruncToInt(y)); }

QPointF unit(QPointF v)
{
    double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF();
}

// The side normal of a unit direction.
QPointF side(QPointF v) { return QPointF(-v.y(), v.x()); }

double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

double angleBetween(QPointF from, QPointF to)
{
    // The difference of two atan2 values can be negative; a full turn is added then. From (0, 1)
    // to (1, 0) it is -pi/2, which becomes 3pi/2.
    double a = std::atan2(to.y(), to.x()) - std::atan2(from.y(), from.x());
    if (a < 0)
        a += 2 * kPi;
    return a;
}

// The offset point of a vertex between an arriving and a leaving direction:
// the mitre of the two offset lines, or the vertex moved along the leaving
// segment's normal where the run doubles back or goes (nearly) straight on.
QPointF joinPoint(QPointF p, QPointF arriving, QPointF leaving, double d)
{
    const QPointF plain = p + d * side(leaving);
    const double turn = angleBetween(leaving, arriving);
    // A turn near 0 is straight on and one near pi doubles back. In both cases the offset lines
    // are almost parallel and their crossing could lie far away, so the mitre is used only outside
    // 0.05 radians of either.
    if (std::fabs(turn - kPi) <= 0.05 || turn < 0.05 || turn > 2 * kPi - 0.05)
        return plain;
    const double denominator = cross(arriving, leaving);
    if (std::fabs(denominator) < 1e-12)
        return plain;
    const QPointF a0 = p + d * side(arriving);
    // Solves a0 + t * arriving = plain + s * leaving for t. At p = (0, 0), arriving (1, 0),
    // leaving (0, 1) and d = 10, a0 is (0, 10), plain is (-10, 0) and t is -10, which gives the
    // corner (-10, 10).
    const double t = cross(plain - a0, leaving) / denominator;
    return a0 + t * arriving;
}

} // namespace

// Walks along one side of the run and back along the other, extending both ends by d. The result
// has 2n + 2 points, or none when the run is empty or never leaves the start; curveRun depends on
// this order. From (0, 0) to (100, 0) with d = 10 it is (-10, 10), (110, 10), (110, -10), (-10,
// -10).
std::vector<QPoint> ZRHitOutline(QPoint start, const std::vector<QPoint>& run, double d)
{
    std::vector<QPoint> outline;
    const std::size_t n = run.size();
    if (n == 0)
        return outline;
    std::vector<QPointF> pts;
    pts.reserve(n + 1);
    pts.push_back(QPointF(start));
    for (const QPoint& p : run)
        pts.push_back(QPointF(p));

    // The first direction: towards the first point that differs from p0.
    QPointF u;
    for (std::size_t k = 1; k <= n && u.isNull(); ++k)
        u = pts[k] - pts[0];
    if (u.isNull())
        return outline;
    u = unit(u);

    // Segment directions; a zero-length segment takes the one before it
    // (the first one the first direction).
    std::vector<QPointF> dir(n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
        QPointF v = pts[i] - pts[i - 1];
        dir[i] = v.isNull() ? (i == 1 ? u : dir[i - 1]) : unit(v);
    }

    std::vector<QPointF> out;
    out.reserve(2 * n + 2);
    out.push_back(pts[0] - d * u + d * side(u));
    for (std::size_t i = 1; i < n; ++i)
        out.push_back(joinPoint(pts[i], dir[i], dir[i + 1], d));
    const QPointF v = dir[n];
    out.push_back(pts[n] + d * v + d * side(v));
    out.push_back(pts[n] + d * v - d * side(v));
    // On the way back the directions are negated and swapped, so the same side normal now gives
    // the opposite side. With n = 1 there is no inner vertex and the loop does not run.
    for (std::size_t i = n - 1; i >= 1; --i)
        out.push_back(joinPoint(pts[i], -dir[i + 1], -dir[i], d));
    out.push_back(pts[0] - d * u - d * side(u));

    outline.reserve(out.size());
    for (const QPointF& p : out)
        outline.push_back(truncPoint(p.x(), p.y()));
    return outline;
}

ZRBvgPathDrawer::ZRBvgPathDrawer(QPainterPath& path, ZRPathState& state, bool hitRegion, bool filled,
                                 float strokeWidth)
    : m_path(path), m_state(state), m_hitRegion(hitRegion), m_filled(filled)
{
    // The halving is in integers. A width of 10 gives 100, half 50 and distance 25; a width of 3
    // gives 30, 15 and 7.5, which is raised to the minimum of 10.
    const int half = logical(strokeWidth) / 2;
    m_distance = half / 2.0 > 10 ? half / 2.0 : 10.0;
}

void ZRBvgPathDrawer::ensureFigure()
{
    // moveTo only changes the state; the path gets its start point here, when something is really
    // drawn, so a lone move adds no figure.
    if (!m_state.figureOpen) {
        m_path.moveTo(m_state.current);
        m_state.figureOpen = true;
    }
}

void ZRBvgPathDrawer::moveTo(QPoint p)
{
    m_state.current = p;
    m_state.subpathStart = p;
    m_state.figureOpen = false;
}

void ZRBvgPathDrawer::close()
{
    if (m_state.figureOpen)
        m_path.closeSubpath();
    m_state.figureOpen = false;
}

void ZRBvgPathDrawer::polylineRun(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    if (outlines()) {
        // Each run becomes a closed figure of its own. The current point then moves to the end of
        // the run, not of the outline, so the next command starts on the path itself.
        const std::vector<QPoint> o = ZRHitOutline(m_state.current, points, m_distance);
        if (!o.empty()) {
            m_path.moveTo(o[0]);
            for (std::size_t i = 1; i < o.size(); ++i)
                m_path.lineTo(o[i]);
            m_path.closeSubpath();
        } else {
            close();
        }
        m_state.figureOpen = false;
        m_state.current = points.back();
        return;
    }
    ensureFigure();
    for (const QPoint& p : points)
        m_path.lineTo(p);
    m_state.current = points.back();
}

void ZRBvgPathDrawer::curveRun(const std::vector<QPoint>& points)
{
    const std::size_t n = points.size() / 3 * 3;
    if (n == 0)
        return;
    if (outlines()) {
        std::vector<QPoint> run(points.begin(), points.begin() + std::ptrdiff_t(n));
        const std::vector<QPoint> o = ZRHitOutline(m_state.current, run, m_distance);
        if (!o.empty()) {
            m_path.moveTo(o[0]);
            // Control points were offset like vertices, so the indices follow the outline's order.
            // For n = 3 the first side is o[1] to o[3], the line to o[4] crosses the end, and o[5]
            // to o[7] lead back.
            for (std::size_t i = 1; i + 2 <= n; i += 3)
                m_path.cubicTo(o[i], o[i + 1], o[i + 2]);
            m_path.lineTo(o[n + 1]);
            for (std::size_t i = n + 2; i + 2 <= 2 * n + 1; i += 3)
                m_path.cubicTo(o[i], o[i + 1], o[i + 2]);
            m_path.closeSubpath();
        }
        m_state.figureOpen = false;
        m_state.current = points[n - 1];
        return;
    }
    ensureFigure();
    for (std::size_t i = 0; i < n; i += 3)
        m_path.cubicTo(points[i], points[i + 1], points[i + 2]);
    m_state.current = points[n - 1];
}

void ZRBvgPathDrawer::Draw(const ZRBvgPathDisplayData& data)
{
    const char command = data.GetCommand();
    const bool relative = command >= 'a' && command <= 'z';
    const float* v = data.GetValues();
    const std::uint32_t values = v ? data.GetFloatCount() : 0;
    const QPoint p = m_state.current;
    QPoint n = relative ? p : QPoint();

    // Only the command right before can hand on a control point.
    const bool hadControl = m_state.hasPrevControl;
    const QPoint prevControl = m_state.prevControl;
    // Cleared before the switch so that the early returns leave it off too; the curve commands set
    // it again at the end.
    m_state.hasPrevControl = false;

    std::vector<QPoint> points;
    switch (command) {
    case 'M':
    case 'm': {
        const std::uint32_t pairs = values / 2;
        if (pairs == 0)
            return;
        const QPoint target = offsetPoint(v[0], v[1], n);
        moveTo(target);
        if (relative)
            n = target;
        // Further pairs are lines, each relative to the pair before it for 'm'. From (50, 50), m 1
        // 1 2 0 moves to (60, 60) and draws to (80, 60).
        for (std::uint32_t k = 1; k < pairs; ++k) {
            QPoint t = offsetPoint(v[2 * k], v[2 * k + 1], n);
            points.push_back(t);
            if (relative)
                n = t;
        }
        polylineRun(points);
        return;
    }
    case 'L':
    case 'l':
        // An incomplete pair at the end is ignored. The addition stands on the left because values
        // is unsigned and values - 1 would wrap at 0.
        for (std::uint32_t k = 0; k + 1 < values; k += 2) {
            QPoint t = offsetPoint(v[k], v[k + 1], n);
            points.push_back(t);
            if (relative)
                n = t;
        }
        polylineRun(points);
        return;
    case 'H':
    case 'h': {
        // The absolute form cuts the kept coordinate to a whole model unit, 127 to 120; the
        // relative form keeps 127.
        const int y = relative ? p.y() : p.y() / 10 * 10;
        for (std::uint32_t k = 0; k < values; ++k) {
            QPoint t(clampInt(std::int64_t(logical(v[k])) + n.x()), y);
            points.push_back(t);
            if (relative)
                n = t;
        }
        polylineRun(points);
        return;
    }
    case 'V':
    case 'v': {
        const int x = relative ? p.x() : p.x() / 10 * 10;
        for (std::uint32_t k = 0; k < values; ++k) {
            QPoint t(x, clampInt(std::int64_t(logical(v[k])) + n.y()));
            points.push_back(t);
            if (relative)
                n = t;
        }
        polylineRun(points);
        return;
    }
    case 'C':
    case 'c':
        for (std::uint32_t k = 0; k + 5 < values; k += 6) {
            QPoint c1 = offsetPoint(v[k], v[k + 1], n);
            QPoint c2 = offsetPoint(v[k + 2], v[k + 3], n);
            QPoint e = offsetPoint(v[k + 4], v[k + 5], n);
            points.insert(points.end(), {c1, c2, e});
            if (relative)
                n = e;
        }
        break;
    case 'S':
    case 's': {
        QPoint start = p;
        // Without a control point handed on, r equals start and the reflection gives the start
        // itself.
        QPoint r = hadControl ? prevControl : start;
        for (std::uint32_t k = 0; k + 3 < values; k += 4) {
            QPoint c1 = reflect(start, r);
            QPoint c2 = offsetPoint(v[k], v[k + 1], n);
            QPoint e = offsetPoint(v[k + 2], v[k + 3], n);
            points.insert(points.end(), {c1, c2, e});
            r = c2;
            start = e;
            if (relative)
                n = e;
        }
        break;
    }
    case 'Q':
    case 'q':
        // Drawn as the cubic curve (Q, E, E), the look stored pictures rely on.
        for (std::uint32_t k = 0; k + 3 < values; k += 4) {
            QPoint q = offsetPoint(v[k], v[k + 1], n);
            QPoint e = offsetPoint(v[k + 2], v[k + 3], n);
            points.insert(points.end(), {q, e, e});
            if (relative)
                n = e;
        }
        break;
    case 'T':
    case 't': {
        QPoint start = p;
        QPoint r = hadControl ? prevControl : start;
        for (std::uint32_t k = 0; k + 1 < values; k += 2) {
            QPoint q1 = reflect(start, r);
            QPoint x = reflect(q1, start);
            QPoint e = offsetPoint(v[k], v[k + 1], n);
            // x lies as far beyond q1 as start lies before it, and c2 is midway between x and e.
            // With start (0, 0), r (-10, -10) and e (40, 0), q1 is (10, 10), x is (20, 20) and c2
            // is (30, 10).
            QPoint c2(clampInt((std::int64_t(x.x()) + e.x()) / 2), clampInt((std::int64_t(x.y()) + e.y()) / 2));
            points.insert(points.end(), {q1, c2, e});
            r = c2;
            start = e;
            if (relative)
                n = e;
        }
        break;
    }
    case 'A':
    case 'a': {
        const _bvg_arc* arcs = data.GetArcs();
        for (std::uint32_t k = 0; arcs && k < data.GetArcCount(); ++k) {
            const _bvg_arc& a = arcs[k];
            // arc moves the current point, so a relative arc takes its origin afresh each time.
            if (relative)
                n = m_state.current;
            const double x2 = double(a.arc_end.x * 10.0f) + n.x();
            const double y2 = double(a.arc_end.y * 10.0f) + n.y();
            arc(double(a.rx * 10.0f), double(a.ry * 10.0f), a.x_axis_rotaition, a.large_arc_flag != 0,
                a.sweep_flag != 0, x2, y2);
        }
        return;
    }
    case 'Z':
    case 'z':
        if (outlines()) {
            const QPoint to = m_state.subpathStart;
            // The closing segment needs a strip of its own here, as closing a figure would add
            // none.
            polylineRun({to});
            m_state.current = to;
        } else {
            close();
        }
        return;
    default:
        return;
    }

    // C, S, Q and T: one run of cubic curves; the last segment's second
    // control point is handed on.
    if (points.empty())
        return;
    curveRun(points);
    m_state.hasPrevControl = true;
    // After Q this is the end point itself, so a following S or T reflects it onto its own start.
    m_state.prevControl = points[points.size() - 2];
}

void ZRBvgPathDrawer::arc(double rx, double ry, double rotation, bool largeArc, bool sweep, double x2, double y2)
{
    const double x1 = m_state.current.x();
    const double y1 = m_state.current.y();
    // Besides drawing nothing, this keeps the divisor under the square root below from being zero.
    if (x2 == x1 && y2 == y1)
        return;
    if (rx == 0 || ry == 0) {
        polylineRun({truncPoint(x2, y2)});
        return;
    }
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double phi = rotation * 0.017453292519944444;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double x1p = cp * (x1 - x2) / 2 + sp * (y1 - y2) / 2;
    const double y1p = -sp * (x1 - x2) / 2 + cp * (y1 - y2) / 2;
    double rx2 = rx * rx, ry2 = ry * ry;
    const double rad = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
    double k = 0;
    if (rad >= 0) {
        k = std::sqrt(rad / (rx2 * y1p * y1p + ry2 * x1p * x1p));
        // Two ellipses of these radii pass through both ends; the sign of k picks the centre that
        // fits the two flags.
        if (largeArc == sweep)
            k = -k;
    } else {
        // A negative rad means the radii are too small to span the ends, so both grow just enough.
        // With radii 10 and ends 40 apart, rad is -30000, s is sqrt(1 + 3) = 2, and k stays 0 with
        // the centre midway.
        const float s = std::sqrt(float(1 - rad / (rx2 * ry2)));
        rx *= s;
        ry *= s;
    }
    const double cxp = k * rx * y1p / ry;
    const double cyp = -k * ry * x1p / rx;
    const double cx = cp * cxp - sp * cyp + (x1 + x2) / 2;
    const double cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
    const QPointF u((x1p - cxp) / rx, (y1p - cyp) / ry);
    const QPointF w((-x1p - cxp) / rx, (-y1p - cyp) / ry);
    const double theta1 = angleBetween(QPointF(1, 0), u);
    double dtheta = angleBetween(u, w);
    // angleBetween gives no negative angle, so the other direction takes a full turn off: pi/2
    // becomes -3pi/2.
    if (!sweep && dtheta > 0)
        dtheta -= kTwoPi;
    else if (sweep && dtheta < 0)
        dtheta += kTwoPi;
    // A zero (or undefined) sweep makes no segments.
    const double turns = std::ceil(std::fabs(dtheta) / 1.570796326795);
    // Written as a negation so that NaN is caught too. The divisor above is a quarter turn: a
    // sweep of 2 radians makes 2 segments of 1 radian each.
    if (!(turns >= 1) || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    const int segments = turns > 8 ? 8 : int(turns);
    const double delta = dtheta / segments;
    // Equals 4/3 * tan(delta / 4), the tangent length of a cubic that follows an arc, about 0.552
    // for a quarter turn. Its sign follows delta, so backward sweeps need no case of their own.
    const double t = (8.0 / 3.0) * std::pow(std::sin(delta / 4), 2) / std::sin(delta / 2);
    std::vector<QPoint> points;
    points.reserve(std::size_t(segments) * 3);
    double x0 = x1, y0 = y1;
    for (int i = 0; i < segments; ++i) {
        const double theta = theta1 + i * delta;
        const double theta2 = theta + delta;
        const double c1x = x0 + t * (-cp * rx * std::sin(theta) - sp * ry * std::cos(theta));
        const double c1y = y0 + t * (-sp * rx * std::sin(theta) + cp * ry * std::cos(theta));
        const double ex = cp * rx * std::cos(theta2) - sp * ry * std::sin(theta2) + cx;
        const double ey = sp * rx * std::cos(theta2) + cp * ry * std::sin(theta2) + cy;
        const double c2x = ex + t * (cp * rx * std::sin(theta2) + sp * ry * std::cos(theta2));
        const double c2y = ey + t * (sp * rx * std::sin(theta2) - cp * ry * std::cos(theta2));
        points.push_back(truncPoint(c1x, c1y));
        points.push_back(truncPoint(c2x, c2y));
        points.push_back(truncPoint(ex, ey));
        // The untruncated end starts the next segment, so rounding does not add up along the arc.
        x0 = ex;
        y0 = ey;
    }
    curveRun(points);
}
