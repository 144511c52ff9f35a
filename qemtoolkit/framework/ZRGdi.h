// The graphics device of the toolkit on Qt: colour values, the anisotropic
// mapping of a view (a window in logical units laid onto the device's
// pixels, QPainter::setWindow / setViewport) and what of a painter's device
// can be seen.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <cstdint>

class QPainter;
class QWidget;

// A colour value 0x00BBGGRR.
inline QColor ZRColorFromRef(std::uint32_t c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Window origin and extent in logical units, viewport extent in device
// pixels, viewport origin (0, 0).
struct ZRMapping {
    int windowOrgX = 0;
    int windowOrgY = 0;
    int windowExtX = 1;
    int windowExtY = 1;
    int viewportExtX = 1;
    int viewportExtY = 1;

    QTransform transform() const;
    // Logical point to device point and back, rounded to the nearest pixel.
    QPoint toDevice(QPoint logical) const;
    QPoint toLogical(QPoint device) const;
    // Sets the mapping on a painter (its state saved by the caller).
    void apply(QPainter* painter) const;
};

// The mapping for a window (x, y, w, h) in model units on a client area of
// cw by ch pixels. An extent below 1 records error 6 (with the source and
// line given) and returns -1; otherwise 0.
int ZRMakeMapping(float x, float y, float w, float h, float cw, float ch, ZRMapping& mapping, const char* source,
                  int line);

// The part of the painter's device that can be seen, in the painter's device
// coordinates before any mapping: the device's rectangle, within the
// painter's own clip, and within the region of the paint event that is
// under way when the painter paints that widget (paintRegion, may be null).
QRegion ZRVisibleRegion(QPainter* painter, const QWidget* paintedWidget, const QRegion* paintRegion);

class QBrush;
class QPainterPath;

// Fills a path of straight lines into an image as QPainter::fillPath does,
// with the same pixels, leaving out what of its outline lies in the rows
// above and below the image: the antialiasing rasteriser walks every edge
// over all its rows once for each band of rows it draws, so that an outline
// reaching far beyond the image costs time along its whole length. An edge
// is cut only at a point of its own that the rasteriser's fixed-point grid
// holds, beyond the image's first or last row, so that the rows of the
// image see the same edges from the same points; the cut-off parts are
// joined beyond those rows. A plain colour over an image without clipping
// may be filled a strip of rows at a time in the same way, so that the work
// grows with the rows and not with their square; it is where that walks
// fewer rows (mode Cheaper; Whole and Strips choose, for the tests).
// Returns false, having drawn nothing, where that does not apply (curves,
// another device, no antialiasing, a projection, or an outline within the
// image's rows).
enum class ZRRowFill { Cheaper, Whole, Strips };
bool ZRFillWithinRows(QPainter* painter, const QPainterPath& path, const QBrush& brush,
                      ZRRowFill mode = ZRRowFill::Cheaper);
