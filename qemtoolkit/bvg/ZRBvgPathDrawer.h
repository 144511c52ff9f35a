// Path drawing: the commands of a path element's data records turned into
// the moves, lines and cubic curves of a device path, in logical units (ten
// per model unit), and, for the hit regions, the closed outlines that stand
// for the lines and curves of unfilled paths.
#pragma once

#include <QPainterPath>
#include <QPoint>

#include <vector>

class ZRBvgPathDisplayData;

// The pen position and curve memory while one path element is drawn.
struct ZRPathState {
    QPoint current;             // the device's current position
    QPoint subpathStart;        // the point of the last move
    bool hasPrevControl = false;
    QPoint prevControl;         // the last control point of the command before
    bool figureOpen = false;    // the path has an open figure at current
};

class ZRBvgPathDrawer {
public:
    // hitRegion: the path is laid out for its hit region; unfilled paths
    // then get outlines. filled: the element's resolved fill is not none.
    // strokeWidth: the resolved stroke width's value.
    ZRBvgPathDrawer(QPainterPath& path, ZRPathState& state, bool hitRegion, bool filled, float strokeWidth);

    // Adds one command with its operands. Incomplete operand groups are left
    // out; no command fails.
    void Draw(const ZRBvgPathDisplayData& data);

    // Outline distance of the hit outlines, logical units.
    double OutlineDistance() const { return m_distance; }

private:
    void moveTo(QPoint p);
    void close();
    void ensureFigure();
    void polylineRun(const std::vector<QPoint>& points);
    void curveRun(const std::vector<QPoint>& points);
    void arc(double rx, double ry, double rotation, bool largeArc, bool sweep, double x2, double y2);
    bool outlines() const { return m_hitRegion && !m_filled; }

    QPainterPath& m_path;
    ZRPathState& m_state;
    bool m_hitRegion;
    bool m_filled;
    double m_distance;
};

// The closed outline of a run (the current point p0, then the run's points)
// at distance d on either side, with square ends: 2n + 2 points, or none when
// every point of the run equals p0.
std::vector<QPoint> ZRHitOutline(QPoint p0, const std::vector<QPoint>& run, double d);
