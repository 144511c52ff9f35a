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

#include "DiagramCanvas.h"
#include "IOCAElementList.h"

#include <QPoint>
#include <QRect>
#include <QSet>

class IOCARasterView;

class IOCADiagramCanvas : public DiagramCanvas {
    Q_OBJECT
public:
    ~IOCADiagramCanvas() override;

    QRect modelRect() override;
    void updateScrollBars() override;
    void fitToWindow() override;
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
    double fitScaleValue() const override { return m_fitScaleValue; }
    double zoomStepValue() const override { return m_zoomStepValue; }
    const QVector<IOCAElement*>& selectedAreas() const { return m_selected; }
    IOCAElement* hoverArea() const { return m_hover; }
    int hitAreaCount() const { return m_areas.count(); }

public slots:
    void hScroll(int value) override;
    void vScroll(int value) override;
    void zoomFit() override;
    void mapClick(int x, int y) override;

protected:
    // viewOnly: the view canvas's differences.
    IOCADiagramCanvas(QWidget* parent, bool viewOnly);

    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    bool hasPicture() const override;
    void load(const QString& file, bool byEvent) override;
    bool paintFirst(QPainter& painter) override;
    bool paintPicture(QPainter& painter, const QRect& area) override;
    void markMap() override;
    void paintDone(const QRect& area) override;
    void hover(const QPoint& pos) override;
    void leaveHover() override;
    void refit(bool keepZoom) override;
    void autoScroll(const QPoint& pos) override;
    void startPan() override;
    void panTo(const QPoint& pos) override;
    void leftRelease(const QPoint& release) override;
    void rightRelease(const QPoint& release) override;
    void viewClick() override;
    void releaseStarts() override;
    void releaseEnds() override;

    double scaleValue() const override { return m_scale; }
    double maxScaleValue() const override;
    double unitScale() const override { return 1.0; }
    void setScaleValue(double scale) override;

    void requestRepaint();
    // The canvas region repainted for an area: its rectangle, the left and
    // top edges moved out by g, the right and bottom by 2 g.
    QRect areaRegion(const IOCAElement& area, double g) const;
    void addSelected(IOCAElement* area);
    void removeSelected(IOCAElement* area);
    // Every hit area of the name (of kind 3 or 4 when partsOnly) marked once.
    void selectAreasNamed(const QString& name, bool partsOnly);
    void setBars(int h, int v);

    IOCARasterView* m_view = nullptr;
    IOCAElementList m_areas;
    IOCAElement* m_hover = nullptr;
    QVector<IOCAElement*> m_selected;
    QSet<IOCAElement*> m_selectedSet;
    bool m_repaintEnabled = true;
    QRect m_mapRect = QRect(0, 0, -1, -1);
    QPoint m_panStart;
    int m_panBarH = -1;
    int m_panBarV = -1;
    double m_fitScaleValue = 1.0;
    double m_scale = 1.0;
    double m_zoomStepValue = 0.4;
    bool m_loadResult = false;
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
