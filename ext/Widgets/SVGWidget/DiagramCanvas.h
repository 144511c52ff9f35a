// The base of the exploded-diagram canvases, vector (SVGBunkaizuCanvas) and
// raster (IOCADiagramCanvas). It holds what does not depend on the kind of
// picture: the overview map in the top-left corner, the mouse gestures (a
// left drag draws the yellow rubber band of a rectangle selection, a right
// drag the cyan band of a zoom or, with panning on, pans), the hover
// tooltip, the rectangle selection of parts, the reset of the scroll bars,
// the zoom steps and the paint states ("該当データ無し", white, the first
// fit, the drawn picture, "No illust"). The kind of picture supplies the
// geometry: scale, scroll bars, hit testing, panning and drawing.
//
// The working canvas (viewOnly false) selects parts; the view canvas only
// opens figure references on a click and takes loads by event only.
#pragma once

#include "SVGCanvas.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <functional>

class QScrollBar;

// The rubber band of a drag: a dashed two-pixel rectangle drawn over the
// canvas by a child widget (the picture below is not repainted).
class DiagramRubberBand : public QWidget {
    Q_OBJECT
public:
    explicit DiagramRubberBand(QWidget* canvas);
    void showBand(const QRect& r, const QColor& colour);
    void hideBand();
    const QRect& band() const { return m_rect; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect m_rect;
    QColor m_colour;
};

class DiagramCanvas : public SVGCanvas {
    Q_OBJECT
public:
    static constexpr int kMapExtent = 120;

    // The view shows a drawing: its canvas is an exploded-diagram canvas
    // that loaded a picture and draws it (neither "No illust" nor the
    // no-data text). The keys that need a drawing go by it.
    static bool drawsPicture(const SVGWidget* view);

    void loadFile(const QString& file) override;
    void resetScrollBars() override;
    void setMapSize(const QSize& size) override;
    void setShowMap(bool show) override;
    bool canZoomIn() const override;

    bool isZoomed() const { return m_zoomed; }
    bool isMapAllowed() const { return m_mapAllowed; }
    bool isFileLoaded() const { return m_fileLoaded; }
    // A picture is loaded and shows (a file that did not load shows none).
    bool showsPicture() const { return hasPicture(); }
    bool isViewOnly() const { return m_viewOnly; }
    DiagramRubberBand* rubberBand() const { return m_rubberBand; }

public slots:
    void zoomIn() override;
    void zoomOut() override;
    // A click on the overview map at a point of the picture.
    virtual void mapClick(int x, int y) = 0;

protected:
    // mapType: the registry type of the overview map's widget; textContext:
    // the translation context of the canvas's texts.
    DiagramCanvas(QWidget* parent, bool viewOnly, const char* mapType, const char* textContext);

    void customEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

    // ---- what the kind of picture supplies
    virtual bool hasPicture() const = 0;
    // byEvent: the load came as a load event (not through loadFile).
    virtual void load(const QString& file, bool byEvent) = 0;
    // The first paint after a load: fits the picture and draws what it can;
    // false when nothing could be drawn.
    virtual bool paintFirst(QPainter& painter) = 0;
    // Draws the area of the fitted picture; false when it cannot.
    virtual bool paintPicture(QPainter& painter, const QRect& area) = 0;
    // Gives the map the part of the picture that the canvas shows.
    virtual void markMap() = 0;
    // After a successful paint of the area.
    virtual void paintDone(const QRect& area) { Q_UNUSED(area); }
    virtual void hover(const QPoint& pos) = 0;
    // The pointer left the canvas: the part it was on is no longer
    // highlighted.
    virtual void leaveHover() = 0;
    // A left drag beyond the canvas while zoomed scrolls the view.
    virtual void autoScroll(const QPoint& pos) = 0;
    // A right drag with panning: its start (the press), then each move.
    virtual void startPan() = 0;
    virtual void panTo(const QPoint& pos) = 0;
    // The end of a left drag on the working canvas (a click or a rectangle).
    virtual void leftRelease(const QPoint& release) = 0;
    // The end of a right drag without panning (centre or zoom in).
    virtual void rightRelease(const QPoint& release) = 0;
    // A click on the view canvas.
    virtual void viewClick() = 0;
    // The canvas changed its size: the picture is fitted to it again; a
    // picture zoomed in (keepZoom) keeps its scale around the same centre.
    virtual void refit(bool keepZoom) = 0;
    // Around the handling of a release (the raster canvas holds its repaints).
    virtual void releaseStarts() {}
    virtual void releaseEnds() { update(); }

    // The scale as the kind of picture counts it (percent, or a factor),
    // the fitted and the largest one, the scale of 100 percent and the zoom
    // step used from there on (below it the step is a tenth of it).
    virtual double scaleValue() const = 0;
    virtual double fitScaleValue() const = 0;
    virtual double maxScaleValue() const = 0;
    virtual double unitScale() const = 0;
    virtual double zoomStepValue() const = 0;
    virtual void setScaleValue(double scale) = 0;

    // ---- shared parts
    QScrollBar* hBar() const;
    QScrollBar* vBar() const;
    void hideMap();
    void showMapIfAllowed();
    // Not painted, no map, white.
    void noPicture(QPainter& painter);
    void showTooltip(const QString& key, const QString& text, const QPoint& pos);
    void clearTooltip();
    // The owner hears that the view changed (keys that depend on it).
    void reportViewChange();
    // Selects, in order, the parts among keys that are not selected yet (a
    // part name only when the owner agrees); mark shows each on the picture.
    // The owner hears of the keys selected.
    void selectParts(const QStringList& keys, const std::function<void(const QString&)>& mark);
    // The state of a canvas without picture.
    void resetDiagramState();

    const bool m_viewOnly;
    bool m_fileLoaded = false;
    bool m_zoomed = false;
    bool m_mapAllowed = false;
    bool m_barsReady = true;
    bool m_dragging = false;
    bool m_panning = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPoint m_press;
    QPoint m_current;
    DiagramRubberBand* m_rubberBand = nullptr;

private:
    const char* const m_textContext;
    // The scale after a zoom step, within the fitted and the largest one.
    void stepZoom(double scale);
    double zoomIncrement(double scale) const;
};
