// The raster overview map: the whole current picture reduced to the map,
// the part that the big canvas shows marked with a hatched rectangle, and a
// right click that asks the big canvas to centre on the clicked point.
#pragma once

#include "SVGCanvas.h"
#include "SVGWidget.h"

#include <QRect>

class IOCAMapView;

class IOCAMapCanvas : public SVGCanvas {
    Q_OBJECT
public:
    explicit IOCAMapCanvas(QWidget* parent);
    ~IOCAMapCanvas() override;

    void postLoad(const QString& file) override;
    QRect modelRect() override { return m_mapRect; }
    // The part of the picture the big canvas shows, in pixels of the
    // bitmap file.
    void setMarkedRect(const QRect& rect);
    const QRect& markedRect() const { return m_marked; }
    double scale() const { return m_scale; }
    IOCAMapView* imageView() const { return m_view; }

    // Map point to picture point and back, at the map's scale.
    QPoint toImage(const QPoint& mapPoint) const;
    QPoint toMap(const QPoint& imagePoint) const;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void wheelEvent(QWheelEvent*) override {}
    void resizeEvent(QResizeEvent*) override {}

private:
    QPoint margins() const;

    QRect m_marked = QRect(0, 0, -1, -1);
    QRect m_mapRect = QRect(0, 0, -1, -1);
    IOCAMapView* m_view = nullptr;
    double m_scale = 1.0;
    bool m_loaded = false;
};

class IOCAMapWidget : public SVGWidget {
    Q_OBJECT
public:
    explicit IOCAMapWidget(QWidget* parent);
    void postLoad(const QString& file) override;
    void setMarkedRect(const QRect& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
