// The exploded-diagram canvases and widgets. SVGBunkaizuCanvas is the
// working diagram: a left click selects or deselects a part, a left drag
// selects every part in the rectangle; a right click centres (at 100 percent
// from the fitted view), a right drag zooms into the rectangle or, with
// panning switched on, pans. SVGBunkaizuViewCanvas shows the same diagram
// for viewing: a left click reacts only to figure references. Both show an
// overview map in their top-left corner while zoomed in.
#pragma once

#include <QPoint>

#include "DiagramCanvas.h"
#include "SVGWidget.h"

class SVGBunkaizuCanvas : public DiagramCanvas {
    Q_OBJECT
public:
    static constexpr int kMaxScale = 500;

    explicit SVGBunkaizuCanvas(QWidget* parent) : SVGBunkaizuCanvas(parent, false) {}
    ~SVGBunkaizuCanvas() override;

    QRect modelRect() override;
    void updateScrollBars() override;
    void fitToWindow() override;
    bool canZoomOut() const override;
    void applySelectionMarks() override;
    void setWeight() override;
    void clearView() override;
    int currentScale() const override { return m_currentScale; }

public slots:
    void hScroll(int v) override;
    void vScroll(int v) override;
    void zoomFit() override;
    void mapClick(int x, int y) override;

protected:
    SVGBunkaizuCanvas(QWidget* parent, bool viewOnly);

    void wheelEvent(QWheelEvent* e) override;
    // A zoomed view keeps its scale around the same centre. A picture
    // narrower than the canvas never stays at the old size or offset.
    void refit(bool keepZoom) override;

    bool hasPicture() const override { return hasModelAndView(); }
    void load(const QString& file, bool byEvent) override;
    // The view learns the canvas's window (a scratch drawing).
    void learnWindow();
    bool paintFirst(QPainter& painter) override;
    bool paintPicture(QPainter& painter, const QRect& area) override;
    void markMap() override;
    void hover(const QPoint& pos) override;
    void leaveHover() override;
    void autoScroll(const QPoint& pos) override;
    void startPan() override;
    void panTo(const QPoint& pos) override;
    void leftRelease(const QPoint& release) override;
    void rightRelease(const QPoint& release) override;
    void viewClick() override;

    double scaleValue() const override { return m_currentScale; }
    double fitScaleValue() const override { return m_fitScale; }
    double maxScaleValue() const override { return kMaxScale; }
    double unitScale() const override { return 100; }
    double zoomStepValue() const override { return m_zoomStep; }
    void setScaleValue(double scale) override;

private:
    void selectInRect(const QRect& r);
    void zoomIntoRect(const QRect& r, const QPoint& release);
    void barsToOrigin();
    // The visible window's left (or top) edge becomes v, in model units.
    void scrollTo(bool horizontal, int v);

    QRect m_modelRect{QPoint(0, 0), QPoint(-1, -1)};
    int m_currentScale = 100;
    int m_fitVisibleWidth = 0;
    int m_fitVisibleLeft = 0;
    QPointF m_panOrigin;
    QPoint m_panOffset;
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
