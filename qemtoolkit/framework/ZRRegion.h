// Owner of one region (in place of a region handle of the graphics device
// interface): union, rectangle test and bounding box behave as the region
// operations of that interface, on integer rectangles whose right and bottom
// edges are exclusive.
//
// Unions are kept as parts until the whole region is needed: the rectangle
// test and the bounding box work on the parts, so that a layer of thousands
// of leaves costs no union of thousands of regions.
#pragma once

#include <QRegion>

#include <utility>
#include <vector>

// Combination modes of Combine (the toolkit uses ZR_RGN_OR).
enum { ZR_RGN_AND = 1, ZR_RGN_OR = 2, ZR_RGN_XOR = 3, ZR_RGN_DIFF = 4, ZR_RGN_COPY = 5 };
// Results of GetBox and Combine.
enum { ZR_RGN_ERROR = 0, ZR_RGN_NULLREGION = 1, ZR_RGN_SIMPLEREGION = 2, ZR_RGN_COMPLEXREGION = 3 };

struct ZRRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// QRect::intersects of two rectangles of positive size, inline: the search
// tests boxes and region rectangles with it.
inline bool ZRRectsMeet(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The region of a closed polygon under the winding rule: the pixels that
// QRegion's polygon constructor gives, laid out row by row in time that
// grows with the rows and the edge crossings only (QRegion's own grows with
// the square of the region's bands, so that a tall slanted outline takes
// seconds). A polygon of very many crossings is laid out at a coarser
// scale, a power of two, and its rectangles scaled back. Coordinates are
// taken within +-2^29.
QRegion ZRPolygonRegion(const QPolygon& polygon);

// The pixels of row y of that region, as spans [first, second) from left to
// right (within the row of the coarser scale that holds y); false when the
// row holds none. Costs the polygon's points, not its rows.
bool ZRPolygonRegionRow(const QPolygon& polygon, int y, std::vector<std::pair<int, int>>& spans);

class ZRRegion {
public:
    ZRRegion() = default;
    ZRRegion(const ZRRegion&) = delete;
    ZRRegion& operator=(const ZRRegion&) = delete;
    ~ZRRegion() = default;

    void CreateEmpty();
    void CreateRect(int left, int top, int right, int bottom);
    void SetHandle(const QRegion& region);
    // The region; an empty one when none has been created.
    const QRegion& GetHandle() const;
    bool HasHandle() const { return m_valid; }
    // this := this (mode) other; returns the kind of the result.
    int Combine(const QRegion& other, int mode);
    // 1 when any part of the rectangle lies in the region.
    int ContainsRect(const ZRRect& rect) const;
    // 1 when the point lies in the region.
    int ContainsPoint(int x, int y) const { return ContainsRect(ZRRect{x, y, x + 1, y + 1}); }
    // The bounding box (all 0 for an empty region); returns the region kind.
    int GetBox(ZRRect& rect) const;
    // Gives the region up; 1 when there was one.
    int Delete();

private:
    int kind() const;
    void flush() const;

    // A region still to be united into m_region, with its bounding box and
    // its rectangles (those of the region's own data, which the part keeps
    // alive and which no one changes while it is shared), so that the
    // rectangle test reads them without going through the region.
    struct Part {
        explicit Part(const QRegion& r)
            : region(r), box(region.boundingRect()), rects(region.begin()), count(region.rectCount())
        {
        }
        QRegion region;
        QRect box;
        const QRect* rects;
        int count;
    };

    mutable QRegion m_region;
    mutable std::vector<Part> m_parts;
    mutable QRect m_partsBox;
    bool m_valid = false;
};
