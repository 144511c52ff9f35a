// The raster exploded-diagram canvases: the current picture of the book as
// a bitmap work file, with zoom, scrolling and panning, the callout under
// the mouse highlighted with its text as tooltip, and the overview map in
// the top-left corner.
//
//   IOCABunkaizuCanvas      the working diagram: a left click selects or
//                           deselects a part, a left drag selects every part
//                           in the rectangle
//   IOCABunkaizuViewCanvas  for viewing: a left click answers only figure
//                           references
//
// On both the right button shows the picture at its own size centred on a
// click, and zooms into a dragged rectangle (or pans, with setFlag(true)).
#pragma once

#include "IOCAElementList.h"
#include "SVGCanvas.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSet>

class IOCARasterView;
class QScrollBar;

class IOCADiagramCanvas : public SVGCanvas {
    Q_OBJECT
public:
    ~IOCADiagramCanvas() override;

    void loadFile(const QString& file) override;
    QRect modelRect() override;
    void resetScrollBars() override;
    void updateScrollBars() override;
    void fitToWindow() override;
    void setMapSize(const QSize& size) override;
    void setShowMap(bool show) override;
    bool canZoomIn() const override;
    void applySelectionMarks() override;
    void setWeight() override {}
    void clearView() override;
    // Copies the shown bitmap file to file; false when file exists already.
    bool createBitmap(const QString& file) override;
    void redrawView() override { requestRepaint(); }
    void refreshView() override { requestRepaint(); }
    // The current scale in percent.
    int currentScale() const override;

    IOCARasterView* imageView() const { return m_view; }
    double scale() const { return m_scale; }
    double fitScaleValue() const { return m_fitScaleValue; }
    double zoomStepValue() const { return m_zoomStepValue; }
    bool isZoomed() const { return m_zoomed; }
    bool isMapAllowed() const { return m_mapAllowed; }
    const QVector<IOCAElement*>& selectedAreas() const { return m_selected; }
    IOCAElement* hoverArea() const { return m_hover; }
    int hitAreaCount() const { return m_areas.count(); }

public slots:
    void hScroll(int value) override;
    void vScroll(int value) override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomFit() override;
    void mapClick(int x, int y);

protected:
    // viewOnly: the view canvas's differences.
    IOCADiagramCanvas(QWidget* parent, bool viewOnly);

    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // The release of a left-button gesture on the working diagram.
    virtual void leftRelease(const QRect& band);
    // A click on the view canvas (any button, no drag).
    void viewClick();

    void load(const QString& file, bool byEvent);
    void requestRepaint();
    // The scale of a zoom step; at the fit scale the picture is fitted anew.
    void applyZoom(double scale);
    void hover(const QPoint& pos);
    // The canvas region repainted for an area: its rectangle, the left and
    // top edges moved out by g, the right and bottom by 2 g.
    QRect areaRegion(const IOCAElement& area, double g) const;
    void addSelected(IOCAElement* area);
    void removeSelected(IOCAElement* area);
    // Every hit area of the name (of kind 3 or 4 when partsOnly) marked once.
    void selectAreasNamed(const QString& name, bool partsOnly);
    void showMapFrame();
    void hideMap();
    void setBand(const QRect& band, const QColor& colour);
    void clearBand();
    void rightRelease(const QRect& band, const QPoint& releasePos);
    void autoScroll(const QPoint& pos);
    void pan(const QPoint& pos);
    void reportViewChange();
    QScrollBar* hBar() const;
    QScrollBar* vBar() const;
    void setBars(int h, int v);

    const bool m_viewOnly;
    IOCARasterView* m_view = nullptr;
    IOCAElementList m_areas;
    IOCAElement* m_hover = nullptr;
    QVector<IOCAElement*> m_selected;
    QSet<IOCAElement*> m_selectedSet;
    bool m_repaintEnabled = true;
    QRect m_mapRect = QRect(0, 0, -1, -1);
    bool m_dragging = false;
    bool m_panning = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPoint m_press;
    QPoint m_current;
    QPoint m_panStart;
    int m_panBarH = -1;
    int m_panBarV = -1;
    bool m_zoomed = false;
    double m_fitScaleValue = 1.0;
    double m_scale = 1.0;
    double m_zoomStepValue = 0.4;
    bool m_fileLoaded = false;
    bool m_barsReady = true;
    bool m_mapAllowed = false;
    bool m_loadResult = false;
    // The rubber band drawn over the picture while a button is dragged.
    QRect m_band;
    QColor m_bandColour;
};

class IOCABunkaizuCanvas : public IOCADiagramCanvas {
    Q_OBJECT
public:
    explicit IOCABunkaizuCanvas(QWidget* parent);
    bool canZoomOut() const override;
    // The click on the working diagram: selects or deselects the part under
    // the mouse.
    bool toggleSelection() override;
};

class IOCABunkaizuViewCanvas : public IOCADiagramCanvas {
    Q_OBJECT
public:
    explicit IOCABunkaizuViewCanvas(QWidget* parent);
    bool canZoomOut() const override;
};
