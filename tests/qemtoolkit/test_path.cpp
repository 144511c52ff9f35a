// Path drawing: commands into device paths in logical units, and the hit
// outlines of unfilled paths.
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgPathDrawer.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One path-data record as the reader gives it.
std::unique_ptr<ZRBvgPathDisplayData> record(const QByteArray& bytes)
{
    const QByteArray content = bytes.mid(1);   // behind the datum type
    ZRMemoryStreamBuf buffer(content.constData(), std::size_t(content.size()));
    std::istream in(&buffer);
    auto data = std::make_unique<ZRBvgPathDisplayData>();
    data->Read(in);
    return data;
}

std::unique_ptr<ZRBvgPathDisplayData> command(char c, const QList<float>& values = {})
{
    return record(bvg::Writer().pathData(c, values).data());
}

std::unique_ptr<ZRBvgPathDisplayData> arc(char c, const bvg::Arc& a)
{
    return record(bvg::Writer().arcs(c, {a}).data());
}

// Draws commands from a start point and keeps the path and the state.
struct Drawing {
    QPainterPath path;
    ZRPathState state;
    bool hit = false;
    bool filled = true;
    float strokeWidth = 1;

    explicit Drawing(QPoint start = QPoint()) { state.current = start; }
    Drawing& operator<<(const std::unique_ptr<ZRBvgPathDisplayData>& d)
    {
        ZRBvgPathDrawer(path, state, hit, filled, strokeWidth).Draw(*d);
        return *this;
    }
    std::vector<QPointF> points() const
    {
        std::vector<QPointF> p;
        for (int i = 0; i < path.elementCount(); ++i)
            p.push_back(QPointF(path.elementAt(i).x, path.elementAt(i).y));
        return p;
    }
};

} // namespace

TEST(BvgPath, MovesAndLinesInLogicalUnits)
{
    Drawing a;
    a << command('M', {0, 0}) << command('L', {10, 0});
    ASSERT_EQ(a.path.elementCount(), 2);
    EXPECT_EQ(a.points()[1], QPointF(100, 0));

    Drawing b;
    b << command('m', {5, 5}) << command('l', {10, 0}) << command('l', {0, 10});
    EXPECT_EQ(b.state.current, QPoint(150, 150));
    EXPECT_EQ(b.state.subpathStart, QPoint(50, 50));

    // Further pairs of a relative move are lines, each relative to the one before.
    Drawing c;
    c << command('m', {1, 1, 2, 0, 0, 2});
    EXPECT_EQ(c.state.current, QPoint(30, 30));
    EXPECT_EQ(c.points().back(), QPointF(30, 30));

    // H cuts the y of the current point to a whole model unit; h keeps it.
    Drawing h(QPoint(33, 47));
    h << command('H', {7.5f});
    EXPECT_EQ(h.state.current, QPoint(75, 40));
    Drawing rh(QPoint(33, 47));
    rh << command('h', {7.5f, 1});
    EXPECT_EQ(rh.points()[1], QPointF(108, 47));
    EXPECT_EQ(rh.state.current, QPoint(118, 47));
    Drawing v(QPoint(47, 33));
    v << command('V', {7.5f});
    EXPECT_EQ(v.state.current, QPoint(40, 75));

    // Values are taken in single precision: 2.3 is 23 logical units.
    Drawing f;
    f << command('L', {2.3f, 0.7f});
    EXPECT_EQ(f.state.current, QPoint(23, 7));
}

TEST(BvgPath, CurvesAndTheirControlPoints)
{
    // S right after L: the first control point is the current point.
    Drawing sl;
    sl << command('M', {0, 0}) << command('L', {10, 0}) << command('S', {20, 10, 30, 0});
    std::vector<QPointF> p = sl.points();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[2], QPointF(100, 0));
    EXPECT_EQ(p[4], QPointF(300, 0));

    // S right after C reflects the C's second control point.
    Drawing sc;
    sc << command('M', {0, 0}) << command('C', {0, 10, 10, 10, 10, 0}) << command('S', {20, -10, 20, 0});
    p = sc.points();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[4], QPointF(100, -100)) << "2 * (100, 0) - (100, 100)";

    // Q is drawn as the cubic (Q, E, E); a T after it starts from the
    // current point, and its second control point is halfway.
    Drawing q;
    q << command('M', {0, 0}) << command('Q', {10, 10, 20, 0}) << command('T', {40, 0});
    p = q.points();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[1], QPointF(100, 100));
    EXPECT_EQ(p[2], QPointF(200, 0));
    EXPECT_EQ(p[3], QPointF(200, 0));
    EXPECT_EQ(p[4], QPointF(200, 0)) << "Q1 = 2C - R with R the end point";
    EXPECT_EQ(p[5], QPointF(300, 0));
    EXPECT_EQ(p[6], QPointF(400, 0));

    // A command between them drops the control point: S after M after C.
    Drawing gap;
    gap << command('C', {0, 10, 10, 10, 10, 0}) << command('M', {10, 0}) << command('S', {20, 10, 30, 0});
    p = gap.points();
    EXPECT_EQ(p[p.size() - 3], QPointF(100, 0));

    // Relative curves are relative to the start of each segment.
    Drawing rc;
    rc << command('c', {0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0});
    EXPECT_EQ(rc.state.current, QPoint(20, 0));
}

TEST(BvgPath, IncompleteOperandGroupsAreLeftOut)
{
    struct Case {
        char c;
        QList<float> values;
        int elements;   // in the path, the first move included
    } cases[] = {
        {'C', {1, 1, 2, 2, 3, 3, 4, 4}, 4},
        {'S', {1, 1, 2, 2, 3, 3}, 4},
        {'Q', {1, 1, 2}, 0},
        {'T', {1, 1, 2}, 4},
        {'L', {1, 1, 2}, 2},
        {'M', {1}, 0},
        {'H', {}, 0},
    };
    for (const Case& c : cases) {
        Drawing d;
        d << command(c.c, c.values);
        EXPECT_EQ(d.path.elementCount(), c.elements) << c.c;
    }
}

TEST(BvgPath, Arcs)
{
    // rx 0: a straight line to the end point.
    Drawing line;
    line << command('M', {0, 0}) << arc('A', {0, 5, 30, true, false, 10, 20});
    ASSERT_EQ(line.path.elementCount(), 2);
    EXPECT_EQ(line.points()[1], QPointF(100, 200));

    // The end point is the current point: nothing.
    Drawing none(QPoint(100, 100));
    none << arc('A', {5, 5, 0, false, true, 10, 10});
    EXPECT_EQ(none.path.elementCount(), 0);

    // A half circle of radius 10 from (0, 0) to (20, 0): two quarter turns.
    Drawing half;
    half << command('M', {0, 0}) << arc('A', {10, 10, 0, false, true, 20, 0});
    ASSERT_EQ(half.path.elementCount(), 7);
    EXPECT_EQ(half.state.current, QPoint(200, 0));
    EXPECT_NEAR(half.points()[3].y(), -100, 1) << "through the top of the circle";

    // Radii too small are scaled up: the arc still reaches its end.
    Drawing small;
    small << command('M', {0, 0}) << arc('a', {1, 1, 0, false, false, 30, 0});
    EXPECT_NEAR(small.state.current.x(), 300, 1);

    // Radii so large that the sweep vanishes: no segments, and no point
    // that is not a number.
    Drawing flat;
    flat << command('M', {0, 0}) << arc('A', {1e30f, 1e30f, 0, false, true, 1, 0});
    for (const QPointF& p : flat.points()) {
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}

TEST(BvgPath, HitOutlineOfALine)
{
    // A horizontal line of stroke width 1: 10 logical units on each side and
    // beyond both ends (h = 5, half of it 2.5, the minimum 10 applies).
    std::vector<QPoint> o = ZRHitOutline(QPoint(0, 0), {QPoint(100, 0)}, 10);
    ASSERT_EQ(o.size(), 4u);
    EXPECT_EQ(o[0], QPoint(-10, 10));
    EXPECT_EQ(o[1], QPoint(110, 10));
    EXPECT_EQ(o[2], QPoint(110, -10));
    EXPECT_EQ(o[3], QPoint(-10, -10));

    Drawing thin;
    thin.hit = true;
    thin.filled = false;
    thin << command('M', {0, 0}) << command('L', {10, 0});
    EXPECT_DOUBLE_EQ(ZRBvgPathDrawer(thin.path, thin.state, true, false, 1).OutlineDistance(), 10);
    EXPECT_EQ(thin.path.boundingRect(), QRectF(-10, -10, 120, 20));
    EXPECT_EQ(thin.state.current, QPoint(100, 0));

    // Stroke width 8: h = 40, the distance 20.
    Drawing wide;
    wide.hit = true;
    wide.filled = false;
    wide.strokeWidth = 8;
    wide << command('M', {0, 0}) << command('L', {10, 0});
    EXPECT_EQ(wide.path.boundingRect(), QRectF(-20, -20, 140, 40));

    // A filled path keeps its own outline in hit-region mode.
    Drawing filled;
    filled.hit = true;
    filled << command('M', {0, 0}) << command('L', {10, 0, 10, 10}) << command('Z');
    EXPECT_EQ(filled.path.boundingRect(), QRectF(0, 0, 100, 100));
}

TEST(BvgPath, HitOutlineCorners)
{
    // A right angle: the mitre lies at (90, 10) inside and (110, -10) outside.
    std::vector<QPoint> o = ZRHitOutline(QPoint(0, 0), {QPoint(100, 0), QPoint(100, 100)}, 10);
    ASSERT_EQ(o.size(), 6u);
    EXPECT_EQ(o[1], QPoint(90, 10));
    EXPECT_EQ(o[4], QPoint(110, -10));

    // Doubling back takes the plain offset point instead of a far mitre.
    o = ZRHitOutline(QPoint(0, 0), {QPoint(100, 0), QPoint(0, 0)}, 10);
    ASSERT_EQ(o.size(), 6u);
    EXPECT_LE(std::abs(o[1].x() - 100), 10);

    // Nothing but the start point: no outline; a curve whose first control
    // point is the start still gets one.
    EXPECT_TRUE(ZRHitOutline(QPoint(5, 5), {QPoint(5, 5), QPoint(5, 5), QPoint(5, 5)}, 10).empty());
    EXPECT_EQ(ZRHitOutline(QPoint(0, 0), {QPoint(0, 0), QPoint(100, 0), QPoint(100, 0)}, 10).size(), 8u);

    // Z of an unfilled path outlines the closing segment and moves to the
    // subpath start.
    Drawing z;
    z.hit = true;
    z.filled = false;
    z << command('M', {0, 0}) << command('L', {10, 0}) << command('Z');
    EXPECT_EQ(z.state.current, QPoint(0, 0));
    EXPECT_EQ(z.path.toSubpathPolygons().size(), 2);
}
