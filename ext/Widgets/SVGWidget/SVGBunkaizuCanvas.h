// The exploded-diagram canvases and widgets. SVGBunkaizuCanvas is the
// working diagram: a left click selects or deselects a part, a left drag
// selects every part in the rectangle; a right click centres (at 100 percent
// from the fitted view), a right drag zooms into the rectangle or, with
// panning switched on, pans. SVGBunkaizuViewCanvas shows the same diagram
// for viewing: a left click reacts only to figure references. Both show an
// overview map in their top-left corner while zoomed in.
#pragma once

#include <QPoint>

#include "SVGCanvas.h"
#include "SVGWidget.h"

class QFrame;
class SVGRubberBand;

class SVGBunkaizuCanvas : public SVGCanvas {
    Q_OBJECT
public:
    static constexpr int kMaxScale = 500;
    static constexpr int kMapExtent = 120;

    explicit SVGBunkaizuCanvas(QWidget* parent) : SVGBunkaizuCanvas(parent, false) {}
    ~SVGBunkaizuCanvas() override;

    void loadFile(const QString& file) override;
    QRect modelRect() override;
    void resetScrollBars() override;
    void updateScrollBars() override;
    void fitToWindow() override;
    void setMapSize(const QSize& size) override;
    void setShowMap(bool show) override;
    bool canZoomIn() const override;
    bool canZoomOut() const override;
    void applySelectionMarks() override;
    void setWeight() override;
    void clearView() override;
    int currentScale() const override { return m_currentScale; }

    bool isZoomed() const { return m_zoomed; }
    bool isMapAllowed() const { return m_mapAllowed; }
    bool isFileLoaded() const { return m_fileLoaded; }
    bool isViewOnly() const { return m_viewOnly; }
    SVGRubberBand* rubberBand() const { return m_band; }

public slots:
    void hScroll(int v) override;
    void vScroll(int v) override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomFit() override;
    void mapClick(int x, int y);

protected:
    SVGBunkaizuCanvas(QWidget* parent, bool viewOnly);

    void customEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void load(const QString& file);
    void hideMap();
    void showMapIfAllowed();
    void noPicture(QPainter& painter);
    void hover(const QPoint& pos);
    void clearTooltip();
    void autoScroll(const QPoint& pos);
    void selectInRect(const QRect& r);
    void zoomIntoRect(const QRect& r, const QPoint& release);
    void barsToOrigin();
    // The visible window's left (or top) edge becomes v, in model units.
    void scrollTo(bool horizontal, int v);
    void resetState();

    bool m_viewOnly;
    QRect m_modelRect{QPoint(0, 0), QPoint(-1, -1)};
    bool m_dragging = false;
    bool m_panning = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPoint m_pressPoint;
    QPoint m_currentPoint;
    int m_currentScale = 100;
    bool m_zoomed = false;
    bool m_fileLoaded = false;
    int m_fitVisibleWidth = 0;
    int m_fitVisibleLeft = 0;
    bool m_scrollBarsReady = true;
    bool m_mapAllowed = false;
    QPointF m_panOrigin;
    QPoint m_panOffset;
    QFrame* m_frame = nullptr;
    SVGRubberBand* m_band = nullptr;
};

class SVGBunkaizuViewCanvas : public SVGBunkaizuCanvas {
    Q_OBJECT
public:
    explicit SVGBunkaizuViewCanvas(QWidget* parent) : SVGBunkaizuCanvas(parent, true) {}
};

// The widget with its two scroll bars.
class SVGBunkaizuWidget : public SVGWidget {
    Q_OBJECT
public:
    explicit SVGBunkaizuWidget(QWidget* parent) : SVGBunkaizuWidget(parent, false) {}

    void loadFile(const QString& file) override;
    void scrollStep(int kind, int direction) override;
    void setMapSize(const QSize& size) override;
    void setShowMap(bool show) override;
    bool isShowMap() const override;
    SVGBunkaizuCanvas* diagram() const;

public slots:
    void hScroll(int v) override;
    void vScroll(int v) override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomFit() override;
    void onChangeShowMap() override;

protected:
    SVGBunkaizuWidget(QWidget* parent, bool viewOnly);
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_viewOnly;
};

class SVGBunkaizuViewWidget : public SVGBunkaizuWidget {
    Q_OBJECT
public:
    explicit SVGBunkaizuViewWidget(QWidget* parent) : SVGBunkaizuWidget(parent, true) {}
};

// The rubber band of a drag: a dashed two-pixel rectangle drawn over the
// canvas by a child widget (the picture below is not repainted).
class SVGRubberBand : public QWidget {
    Q_OBJECT
public:
    explicit SVGRubberBand(QWidget* canvas);
    void showBand(const QRect& r, const QColor& colour);
    void hideBand();
    const QRect& band() const { return m_rect; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect m_rect;
    QColor m_colour;
};
