#include "ZRGdi.h"

#include "../qemtoolkit.h"
#include "ZRToolkit.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <cmath>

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
